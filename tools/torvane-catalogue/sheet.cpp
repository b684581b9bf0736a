#include "sheet.h"

#include "catalogue.h"
#include "columns.h"
#include "csv.h"
#include "runtime.h"

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace {

std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

std::string Quoted(std::string_view text)
{
    std::string quoted = "\"";
    quoted += text;
    return quoted + '"';
}

bool ControlByte(char c)
{
    return static_cast<unsigned char>(c) < 32 || c == 127;
}

// Trimmed as the reader trims, and every run of control bytes inside (a line break of
// a spreadsheet cell, a tab) turned into one space, since a line break would end the
// catalogue's line. `replaced` says whether there was any.
std::string Cleaned(std::string_view field, bool& replaced)
{
    std::string text;
    replaced = false;
    bool inRun = false;
    for (const char c : TrimBlanks(field)) {
        if (ControlByte(c)) {
            replaced = true;
            if (!inRun)
                text += ' ';
            inRun = true;
        } else {
            text += c;
            inRun = false;
        }
    }
    return std::string(TrimBlanks(text));
}

// Names Windows keeps for its devices: no file there may have one.
bool ReservedName(std::string_view name)
{
    return name == "con" || name == "prn" || name == "aux" || name == "nul";
}

constexpr std::string_view kNameSymbols = "0123456789abcdefghijklmnopqrstuvwxyz";
// Every name of three such symbols but those Windows keeps.
constexpr std::size_t kMostNames = kNameSymbols.size() * kNameSymbols.size() * kNameSymbols.size() - 4;

// A lower-case name from the row's own letters and digits (the model's first), else the
// first free one of a fixed sequence; empty when every name is taken. Names are only
// ever added, so the sequence is searched on from where the last search ended, `next`.
template <class Taken>
std::string MadeName(std::string base, Taken taken, std::size_t& next)
{
    static constexpr std::string_view symbols = kNameSymbols;
    base += "car";
    const auto free = [&](const std::string& name) { return !taken(name) && !ReservedName(name); };
    if (const std::string name = base.substr(0, 3); free(name))
        return name;
    for (const char last : base.substr(3) + std::string(symbols))
        if (const std::string name = base.substr(0, 2) + last; free(name))
            return name;
    const std::size_t count = symbols.size();
    for (; next < count * count * count; ++next)
        if (const std::string name{symbols[next / (count * count)], symbols[next / count % count],
                                   symbols[next % count]};
            free(name))
            return name;
    return {};
}

std::string LettersAndDigits(std::string_view text)
{
    std::string kept;
    for (const char c : Lower(text))
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            kept += c;
    return kept;
}

enum Field { kPhoto, kMake, kModel, kManufacturer, kYear, kName, kFields };
constexpr std::array<std::string_view, kFields> kColumnNames = {"photo",        "make", "model",
                                                                "manufacturer", "year", "name"};

std::size_t KnownColumns(const CsvRecord& header)
{
    return static_cast<std::size_t>(std::count_if(header.fields.begin(), header.fields.end(), [](const auto& f) {
        return std::find(kColumnNames.begin(), kColumnNames.end(), Lower(TrimBlanks(f))) != kColumnNames.end();
    }));
}

// The separator that makes the most of the header row's fields name columns: a comma, or
// the semicolon or tab that spreadsheets write where a comma is the decimal sign.
char SeparatorOf(std::string_view bytes)
{
    char best = ',';
    std::size_t most = 0;
    for (const char separator : {',', ';', '\t'}) {
        try {
            const std::vector<CsvRecord> header = ReadCsv(bytes, separator, 1);
            if (const std::size_t known = header.empty() ? 0 : KnownColumns(header.front()); known > most) {
                best = separator;
                most = known;
            }
        } catch (const CsvError&) {
            // Read again with the separator chosen, and reported then.
        }
    }
    return best;
}

const char* SeparatorName(char separator)
{
    return separator == ';' ? "semicolon" : separator == '\t' ? "tab" : "comma";
}

// A year as spreadsheets export a whole number, "1955.0" or "1955,0", is that year.
std::string_view WithoutZeroDecimals(std::string_view year)
{
    const std::size_t point = year.find_first_of(".,");
    if (point == std::string_view::npos || point == 0 || point + 1 == year.size())
        return year;
    const std::string_view whole = year.substr(0, point), decimals = year.substr(point + 1);
    const bool digits = std::all_of(whole.begin() + (whole[0] == '-' ? 1 : 0), whole.end(),
                                    [](char c) { return c >= '0' && c <= '9'; });
    const bool zeros = std::all_of(decimals.begin(), decimals.end(), [](char c) { return c == '0'; });
    return digits && zeros && whole != "-" ? whole : year;
}

// How the quiz shows a manufacturer that fits its column.
std::string ShownManufacturer(std::string_view text)
{
    return ParseLine(CatalogueLineOf("", "", "", text, "0")).Manufacturer;
}

// The longest text of at most `width` bytes that the quiz shows as the brand of "Group
// (Brand)" in `text`: the group cut, the brand kept. Empty when there is none.
std::string FittingManufacturer(std::string_view text, std::size_t width)
{
    const std::size_t open = text.find('('), close = text.find(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open + 2)
        return {};
    const std::string_view brand = text.substr(open + 1, close - open - 1);
    const std::string_view tail = text.substr(open, close - open + 1);
    std::string fitting;
    if (tail.size() <= width) {
        const std::string_view group = TrimBlanks(text.substr(0, open));
        const std::string_view gap = group.size() < open ? " " : "";
        const std::string_view cut = tail.size() + gap.size() < width
                                         ? TrimBlanks(CutAtCharacter(group, width - tail.size() - gap.size()))
                                         : std::string_view();
        fitting = cut.empty() ? std::string(tail) : std::string(cut) + std::string(gap) + std::string(tail);
    } else if (brand.size() <= width) {
        fitting = std::string(TrimBlanks(brand));
    }
    // The quiz's own reader has the last word.
    return !fitting.empty() && ShownManufacturer(fitting) == brand ? fitting : std::string();
}

class SheetReader {
public:
    Sheet Read(std::string_view bytes)
    {
        std::vector<CsvRecord> records;
        try {
            separator_ = SeparatorOf(bytes);
            records = ReadCsv(bytes, separator_);
        } catch (const CsvError& error) {
            Error(error.Line(), error.Row(), error.what());
            return std::move(sheet_);
        }
        if (records.empty()) {
            sheet_.problems.push_back({0, Severity::Error,
                                       "the spreadsheet is empty: its first row names the columns photo, make, "
                                       "model, manufacturer and year"});
            return std::move(sheet_);
        }
        if (!ReadHeader(records.front()))
            return std::move(sheet_);
        if (records.size() - 1 > kMostNames) {
            Error(records[1].line, records[1].row,
                  "the spreadsheet has " + std::to_string(records.size() - 1) + " rows, more than the " +
                      std::to_string(kMostNames) + " picture names there are");
            return std::move(sheet_);
        }
        for (auto record = records.begin() + 1; record != records.end(); ++record)
            ReadRow(*record);
        if (sheet_.cars.empty() && !sheet_.Failed())
            sheet_.problems.push_back({0, Severity::Error, "the spreadsheet has no cars, only its header row"});
        NameCars();
        return std::move(sheet_);
    }

private:
    struct Row {
        std::size_t index; // into sheet_.cars
        std::string make, model, manufacturer, year, givenName;
    };

    void Error(std::size_t line, std::size_t row, const std::string& text)
    {
        sheet_.problems.push_back({line, Severity::Error, "row " + std::to_string(row) + ": " + text});
    }
    void Warning(std::size_t line, std::size_t row, const std::string& text)
    {
        sheet_.problems.push_back({line, Severity::Warning, "row " + std::to_string(row) + ": " + text});
    }

    bool ReadHeader(const CsvRecord& header)
    {
        const auto& names = kColumnNames;
        headerFields_ = header.fields.size();
        std::string shown;
        for (std::size_t i = 0; i < header.fields.size(); ++i) {
            const std::string name = Lower(TrimBlanks(header.fields[i]));
            shown += (i > 0 ? ", " : "") + Quoted(header.fields[i]);
            const auto known = std::find(names.begin(), names.end(), name);
            if (known == names.end())
                continue;
            std::optional<std::size_t>& column = columns_[static_cast<std::size_t>(known - names.begin())];
            if (column)
                Error(header.line, header.row, "the column " + Quoted(name) + " is there twice");
            column = i;
        }
        for (std::size_t field = 0; field < kName; ++field) {
            if (columns_[field])
                continue;
            Error(header.line, header.row, "no column " + Quoted(names[field]) + ": the header row names " + shown);
        }
        return !sheet_.Failed();
    }

    std::string_view FieldOf(const CsvRecord& record, Field field) const
    {
        const std::optional<std::size_t>& column = columns_[field];
        return column && *column < record.fields.size() ? std::string_view(record.fields[*column]) : std::string_view();
    }

    void ReadRow(const CsvRecord& record)
    {
        const auto count = static_cast<std::size_t>(std::count_if(
            record.fields.begin(), record.fields.end(), [](const std::string& f) { return !TrimBlanks(f).empty(); }));
        if (count == 0)
            return; // a spreadsheet's empty row
        const std::size_t errorsBefore = CountOf(sheet_.problems, Severity::Error);
        const auto error = [&](const std::string& text) { Error(record.line, record.row, text); };
        bool shifted = false; // the columns cannot be trusted
        for (std::size_t i = headerFields_; i < record.fields.size() && !shifted; ++i)
            if (!TrimBlanks(record.fields[i]).empty()) {
                error("text after the last column (" + Quoted(TrimBlanks(record.fields[i])) + "): a field with a " +
                      SeparatorName(separator_) + " needs double quotes around it");
                shifted = true;
            }

        Row row{sheet_.cars.size(), {}, {}, {}, {}, {}};
        SheetCar car{record.row, record.line, std::string(TrimBlanks(FieldOf(record, kPhoto))), {}, {}};
        if (car.photo.empty())
            error("no photo");
        else if (!shifted)
            sheet_.photos.push_back({car.row, car.line, car.photo});
        row.make = TextField(record, kMake, kMakeColumn, "make");
        row.model = TextField(record, kModel, kModelColumn, "model");
        row.manufacturer = TextField(record, kManufacturer, kManufacturerColumn, "manufacturer");
        const std::string_view year = TrimBlanks(FieldOf(record, kYear)); // as the sheet writes it
        row.year = std::string(WithoutZeroDecimals(year));
        if (row.year.empty())
            error("the year is empty");
        else if (row.year.find_first_of(".,") != std::string::npos)
            error("the year " + Quoted(year) + " is no whole number");
        else if (row.year.size() > kYearColumn.width)
            error("the year " + Quoted(year) + " is longer than its 4 bytes");
        else
            try {
                runtime::ParseInteger(std::string(kYearColumn.width - row.year.size(), ' ') + row.year);
            } catch (const runtime::IntegerSyntaxError&) {
                error("the year " + Quoted(year) + " is no whole number");
            }
        const std::string_view name = FieldOf(record, kName);
        if (!TrimBlanks(name).empty()) {
            row.givenName = std::string(name);
            if (name.size() != kPicNameColumn.width)
                error("the picture name " + Quoted(name) + " is not three bytes");
            else if (std::any_of(name.begin(), name.end(),
                                 [](char c) { return ControlByte(c) || c == '/' || c == '\\'; }))
                error("the picture name " + Quoted(name) + " cannot name a file");
        }
        if (CountOf(sheet_.problems, Severity::Error) > errorsBefore)
            return;
        sheet_.cars.push_back(std::move(car));
        rows_.push_back(std::move(row));
    }

    // A make, model or manufacturer, cleaned and cut to its column. It is the answer to
    // the car in its quiz, so it must not be empty as the quiz shows it.
    std::string TextField(const CsvRecord& record, Field field, Column column, const char* quiz)
    {
        bool replaced = false;
        const std::string text = Cleaned(FieldOf(record, field), replaced);
        const std::string name = std::string("the ") + column.name;
        const std::string emptyAnswer = std::string("an empty answer in the ") + quiz + " quiz";
        if (replaced)
            Warning(record.line, record.row, name + " holds line breaks or control bytes: each run is now a space");
        if (text.empty()) {
            Error(record.line, record.row, name + " is empty: it would be " + emptyAnswer);
            return text;
        }
        const bool cut = text.size() > column.width;
        const std::string kept = cut ? std::string(TrimBlanks(CutAtCharacter(text, column.width))) : text;
        const std::string cutText = name + " " + Quoted(text) + " is " + std::to_string(text.size()) +
                                    " bytes, longer than its " + std::to_string(column.width) + ": cut to " +
                                    Quoted(kept);
        const std::string shown = field == kManufacturer ? ShownManufacturer(kept) : kept;
        if (shown.empty()) {
            const std::string fitting = FittingManufacturer(text, column.width);
            Error(record.line, record.row,
                  (cut ? cutText + ", which the quiz shows as \"\"" : name + " " + Quoted(text) + " shows as nothing") +
                      ", " + emptyAnswer +
                      (!fitting.empty() ? "; the longest text that fits and shows " +
                                              Quoted(ShownManufacturer(fitting)) + " is " + Quoted(fitting)
                       : cut
                           ? ": shorten it to " + std::to_string(column.width) + " bytes"
                           : ": \"Group (Brand)\" shows as \"Brand\", and a \"(\" with no \")\" after it as nothing"));
            return kept;
        }
        if (cut)
            Warning(record.line, record.row,
                    cutText + (field == kManufacturer && text.find('(') != std::string::npos
                                   ? ", which the quiz shows as " + Quoted(shown)
                                   : std::string()));
        return kept;
    }

    // Given names first, so that a made name never takes one; then the made ones in row order.
    void NameCars()
    {
        std::unordered_set<std::string> taken;                // lower case
        std::unordered_map<std::string, std::size_t> givenBy; // the row that gave the name first
        for (const Row& row : rows_) {
            if (row.givenName.empty())
                continue;
            SheetCar& car = sheet_.cars[row.index];
            if (const auto [same, first] = givenBy.try_emplace(row.givenName, car.row); !first) {
                Error(car.line, car.row,
                      "the picture name " + Quoted(row.givenName) + " is row " + std::to_string(same->second) +
                          "'s too");
                continue;
            }
            taken.insert(Lower(row.givenName));
            car.picName = row.givenName;
        }
        std::size_t next = 0;
        for (const Row& row : rows_) {
            SheetCar& car = sheet_.cars[row.index];
            if (!row.givenName.empty())
                continue;
            car.picName = MadeName(
                LettersAndDigits(row.model + row.make + row.manufacturer),
                [&](const std::string& name) { return taken.count(name) > 0; }, next);
            if (car.picName.empty()) {
                Error(car.line, car.row, "every three-letter picture name is taken");
                continue;
            }
            taken.insert(car.picName);
        }
        for (const Row& row : rows_) {
            SheetCar& car = sheet_.cars[row.index];
            if (car.picName.size() != kPicNameColumn.width)
                continue;
            car.catalogueLine = CatalogueLineOf(car.picName, row.make, row.model, row.manufacturer, row.year);
            // The quiz's own reader must read back what was meant.
            const TCar read = ParseLine(car.catalogueLine);
            if (read.PicName != car.picName || read.Make != row.make || read.Model != row.model)
                throw std::logic_error("a catalogue line does not read back: " + car.catalogueLine);
        }
        if (sheet_.Failed())
            sheet_.cars.clear();
    }

    Sheet sheet_;
    std::array<std::optional<std::size_t>, kFields> columns_;
    std::vector<Row> rows_;
    std::size_t headerFields_ = 0;
    char separator_ = ',';
};

} // namespace

Sheet ReadSheet(std::string_view bytes)
{
    Sheet sheet = SheetReader().Read(bytes);
    std::stable_sort(sheet.problems.begin(), sheet.problems.end(),
                     [](const Problem& a, const Problem& b) { return a.line < b.line; });
    return sheet;
}

std::string_view CutAtCharacter(std::string_view text, std::size_t width)
{
    if (text.size() <= width)
        return text;
    std::size_t cut = width;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut);
}
