// Fuzzes torvane-catalogue's spreadsheet reader with raw bytes taken as a CSV file and
// checks its promises: a failure names a place inside the file, and a bad byte is
// reported exactly when the runtime finds the file not UTF-8; what is read is UTF-8,
// written back and read again gives the same fields; a sheet's cars become lines the
// quiz's reader reads back, each with a picture name of its own and no empty answer.
#include "catalogue.h"
#include "csv.h"
#include "promises.h"
#include "runtime.h"
#include "sheet.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

const char* const kFuzzed = "spreadsheet reader";

namespace {

std::size_t Lines(std::string_view bytes)
{
    std::size_t lines = 1;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')))
            ++lines;
    return lines;
}

// The records as CSV again, as export writes them: after a byte-order mark, or a first
// field that begins with one would lose it to the reader. A record of one empty field
// needs its quotes to stay a record.
std::string Written(const std::vector<CsvRecord>& records)
{
    std::string text = "\xEF\xBB\xBF";
    for (const CsvRecord& record : records) {
        if (record.fields.size() == 1 && record.fields[0].empty()) {
            text += "\"\"\r\n";
            continue;
        }
        for (std::size_t i = 0; i < record.fields.size(); ++i)
            text += (i > 0 ? "," : "") + CsvField(record.fields[i]);
        text += "\r\n";
    }
    return text;
}

void CheckRecords(const std::vector<CsvRecord>& records, std::string_view bytes)
{
    std::size_t row = 0, line = 0;
    for (const CsvRecord& record : records) {
        Expect(record.row > row && record.line > line, "rows and lines go forward");
        Expect(record.line <= Lines(bytes) && record.row <= record.line, "a row starts on a line of the file");
        Expect(!record.fields.empty(), "a record has a field");
        for (const std::string& field : record.fields)
            Expect(runtime::IsValidUtf8(field), "every field is UTF-8");
        row = record.row;
        line = record.line;
    }
    const std::string again = Written(records);
    std::vector<CsvRecord> reread;
    try {
        reread = ReadCsv(again);
    } catch (const CsvError& error) {
        Broken("what was written back reads again", error.what());
    }
    Expect(reread.size() == records.size(), "written back, as many records");
    for (std::size_t i = 0; i < records.size(); ++i)
        Expect(reread[i].fields == records[i].fields, "written back, the same fields", std::to_string(i));
}

void CheckSheet(std::string_view bytes)
{
    const Sheet sheet = ReadSheet(bytes);
    Expect(sheet.Failed() == (CountOf(sheet.problems, Severity::Error) > 0), "failed exactly with an error");
    Expect(!sheet.Failed() || sheet.cars.empty(), "a failed sheet has no cars");
    Expect(sheet.Failed() || sheet.photos.size() == sheet.cars.size(), "a photo for each car");
    std::set<std::string> names;
    for (const SheetCar& car : sheet.cars) {
        Expect(car.catalogueLine.size() == 98, "a catalogue line of 98 bytes");
        Expect(car.catalogueLine.find_first_of(std::string("\r\n\x1a", 3)) == std::string::npos,
               "no line break in a catalogue line");
        Expect(car.picName.size() == 3 && names.insert(car.picName).second, "a picture name of its own");
        Expect(!car.photo.empty(), "every car has a photo");
        try {
            const TCar read = ParseLine(car.catalogueLine);
            Expect(read.PicName == car.picName, "the quiz reads the picture name back");
            Expect(runtime::IsValidUtf8(read.Make) && runtime::IsValidUtf8(read.Model) &&
                       runtime::IsValidUtf8(read.Manufacturer),
                   "no field cut inside a character");
            Expect(!read.Make.empty() && !read.Model.empty() && !read.Manufacturer.empty(),
                   "no empty answer in any quiz");
        } catch (const runtime::IntegerSyntaxError& error) {
            Broken("the quiz reads the year", error.Text());
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t invalid = FirstInvalidUtf8(bytes);
    Expect((invalid == std::string_view::npos) == runtime::IsValidUtf8(bytes), "UTF-8 as IsValidUtf8 judges it");
    Expect(invalid == std::string_view::npos || runtime::IsValidUtf8(bytes.substr(0, invalid)),
           "all before the first bad byte is UTF-8");
    try {
        CheckRecords(ReadCsv(bytes), bytes);
        Expect(invalid == std::string_view::npos, "a file that is not UTF-8 fails");
    } catch (const CsvError& error) {
        Expect(error.Line() >= 1 && error.Line() <= Lines(bytes) && error.Row() >= 1 && error.ByteInRow() >= 1,
               "a failure names a place in the file", error.what());
        const bool badByte = std::string_view(error.what()).find("is not UTF-8") != std::string_view::npos;
        Expect(!badByte || invalid != std::string_view::npos, "a bad byte is reported only when there is one");
        if (invalid != std::string_view::npos && badByte)
            Expect(error.ByteInRow() <= invalid + 1, "the bad byte reported is the first");
    }
    CheckSheet(bytes);
    return 0;
}
