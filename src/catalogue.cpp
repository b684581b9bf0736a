#include "catalogue.h"

#include "modelorder.h"
#include "regularfile.h"
#include "runtime.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <limits>
#include <memory>
#include <new>
#include <utility>

namespace {

constexpr std::size_t kReadBytes = 1 << 16;

// "Group (Brand)" gives the brand; an unclosed or reversed pair gives nothing.
std::string_view ParenthesisRule(std::string_view text)
{
    const std::size_t open = text.find('(');
    if (open == std::string_view::npos)
        return text;
    const std::size_t close = text.find(')');
    if (close == std::string_view::npos || close < open)
        return {};
    return text.substr(open + 1, close - open - 1);
}

const std::string kDecades[] = {"before 1950",           "between 1950 and 1959", "between 1960 and 1969",
                                "between 1970 and 1979", "between 1980 and 1989", "between 1990 and 1999",
                                "2000, and later"};

std::size_t DecadeIndex(int year)
{
    if (year <= 1949)
        return 0;
    if (year >= 2000)
        return 6;
    return static_cast<std::size_t>(year - 1950) / 10 + 1;
}

// The columns of a non-empty line, the year converted (or a conversion error thrown).
struct Fields {
    std::string_view picName, make, model, manufacturer;
    std::size_t decade;
};

Fields CutFields(std::string_view line)
{
    const int year = runtime::ParseInteger(ColumnBytes(line, kYearColumn));
    return {ColumnBytes(line, kPicNameColumn), TrimBlanks(ColumnBytes(line, kMakeColumn)),
            TrimBlanks(ColumnBytes(line, kModelColumn)),
            ParenthesisRule(TrimBlanks(ColumnBytes(line, kManufacturerColumn))), DecadeIndex(year)};
}

// Asks the memory for bytes needed soon: a hint, which compilers without it skip.
void Prefetch(const void* address)
{
#if defined(__GNUC__)
    __builtin_prefetch(address);
#else
    static_cast<void>(address);
#endif
}

// A model as four big-endian words, so that comparing the words compares the bytes,
// unsigned. A trimmed model has at most 30 bytes and never ends in a zero byte, so the
// zero padding sorts a proper prefix first, equal words are equal models, and the
// padding tells the length.
struct ModelKey {
    std::uint64_t words[4];
    std::uint32_t car;      // file position, which orders equal models
    std::uint32_t packedAt; // where the car's fields are

    bool SameModel(const ModelKey& other) const { return std::equal(words, words + 4, other.words); }
    bool operator<(const ModelKey& other) const
    {
        for (std::size_t i = 0; i < 4; ++i)
            if (words[i] != other.words[i])
                return words[i] < other.words[i];
        return car < other.car;
    }
};

ModelKey KeyOf(std::string_view model, std::size_t car, std::size_t packedAt)
{
    unsigned char bytes[32] = {};
    std::memcpy(bytes, model.data(), std::min(model.size(), sizeof bytes));
    ModelKey key{{}, static_cast<std::uint32_t>(car), static_cast<std::uint32_t>(packedAt)};
    for (std::size_t w = 0; w < 4; ++w)
        for (std::size_t i = 0; i < 8; ++i)
            key.words[w] = key.words[w] << 8 | bytes[w * 8 + i];
    return key;
}

// The cars as their lines come, each line parsed once: the model as its sort key, the
// fields packed one after another. The cars are built once, in their final order.
class CarsBeingRead {
    // The decade, then picture name, make, model and manufacturer, each after its length.
    static constexpr std::size_t kMostPacked = 1 + 4 + 21 + 31 + 41;
    static constexpr int kPackedFields = 4;

public:
    // Room for a file of this size (a car's line has at least 95 bytes); room that is
    // never used is never touched, so it costs no memory.
    void Reserve(std::size_t fileBytes)
    {
        const std::size_t most = fileBytes / 95 + 1;
        try {
            keys_.reserve(most);
            packed_.reserve(most * kMostPacked);
        } catch (const std::exception&) {
            // Only a hint: without the room the file is read all the same.
        }
    }

    void Add(const CatalogueLine& line)
    {
        if (line.length == 0)
            return;
        Fields fields;
        try {
            fields = CutFields(line.bytes);
        } catch (const runtime::IntegerSyntaxError& error) {
            throw CatalogueError(error.Text(), line.number);
        }
        // Places are kept in 32 bits: a catalogue that needs more would not fit in
        // memory as cars anyway.
        if (packed_.size() > std::numeric_limits<std::uint32_t>::max() - kMostPacked)
            throw std::bad_alloc();
        keys_.push_back(KeyOf(fields.model, keys_.size(), packed_.size()));
        packed_ += static_cast<char>(fields.decade);
        for (const std::string_view field : {fields.picName, fields.make, fields.model, fields.manufacturer}) {
            packed_ += static_cast<char>(field.size());
            packed_ += field;
        }
    }

    TCars SortedCars()
    {
        std::sort(keys_.begin(), keys_.end());
        // The fields put in the cars' order first: building the cars then reads them in
        // turn, and the keys are no longer needed.
        packed_ = PackedInOrder(Order());
        TCars cars;
        cars.reserve(keys_.size());
        keys_ = std::vector<ModelKey>(); // its memory back before the cars take theirs
        for (const char* packed = packed_.data(); packed != packed_.data() + packed_.size();) {
            TCar& car = cars.emplace_back();
            car.Decade = kDecades[static_cast<unsigned char>(*packed++)];
            for (std::string* field : {&car.PicName, &car.Make, &car.Model, &car.Manufacturer}) {
                const auto size = static_cast<unsigned char>(*packed++);
                field->assign(packed, size);
                packed += size;
            }
        }
        return cars;
    }

private:
    // For each place in the catalogue, the place in keys_ (sorted) of the car that goes there.
    std::vector<std::uint32_t> Order() const
    {
        std::vector<std::uint32_t> byModel(keys_.size());
        std::transform(keys_.begin(), keys_.end(), byModel.begin(), [](const ModelKey& key) { return key.car; });
        return ExchangeOrder(byModel, [&](std::size_t i) { return keys_[i].SameModel(keys_[i - 1]); });
    }

    std::string PackedInOrder(const std::vector<std::uint32_t>& order) const
    {
        std::string inOrder;
        inOrder.reserve(packed_.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            // The cars come from all over the file: asking for one a few places ahead
            // lets the memory fetch it meanwhile.
            if (i + 12 < order.size())
                Prefetch(packed_.data() + keys_[order[i + 12]].packedAt);
            const char* first = packed_.data() + keys_[order[i]].packedAt;
            const char* end = first + 1;
            for (int field = 0; field < kPackedFields; ++field)
                end += 1 + static_cast<unsigned char>(*end);
            inOrder.append(first, end);
        }
        return inOrder;
    }

    std::vector<ModelKey> keys_;
    std::string packed_;
};

// Where the run of ordinary bytes at the start of bytes ends: at the first LF, CR or
// byte 26, or at the end.
std::size_t RunEnd(std::string_view bytes)
{
    // memchr is fast: look for the LF first, then for the rarer two before it.
    std::size_t end = bytes.size();
    for (const int c : {int('\n'), int('\r'), 26})
        if (const void* found = std::memchr(bytes.data(), c, end))
            end = static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
    return end;
}

std::string ErrnoText(int error)
{
    switch (error) {
    case ENOENT:
        return "File not found";
    case ENOTDIR:
        return "Path not found";
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
        return "Access denied";
    case EMFILE:
    case ENFILE:
        return "Too many open files";
    default:
        return "Disk read error";
    }
}

// A FIFO would block the opening, a device could be read forever: anything but a
// regular file is refused as a file that may not be read.
[[noreturn]] void NotARegularFile()
{
    throw CatalogueError("Access denied", 0);
}

// Over five million cars, each line at least the 98 bytes to its year: more than a
// player can page through, and memory the quiz would take for nothing.
[[noreturn]] void TooLarge()
{
    throw CatalogueError("File too large (over " + std::to_string(kMostCatalogueBytes >> 20) + " MB)", 0);
}

} // namespace

std::string_view ColumnBytes(std::string_view line, Column column)
{
    if (column.first >= line.size())
        return {};
    return line.substr(column.first, column.width);
}

std::string_view TrimBlanks(std::string_view text)
{
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

CatalogueError::CatalogueError(const std::string& causeText, std::size_t line)
    : runtime::Error(line == 0 ? "cars.txt: " + causeText
                               : "cars.txt, line " + std::to_string(line) + ": " + causeText),
      causeText_(causeText), line_(line)
{
}

LineCutter::LineCutter(OnLine onLine) : onLine_(std::move(onLine))
{
}

bool LineCutter::Ended() const
{
    return ended_;
}

// Bytes of the current line that go on past this piece.
void LineCutter::Keep(std::string_view run)
{
    if (start_.size() < kLineBytesRead)
        start_.append(run.substr(0, kLineBytesRead - start_.size()));
    length_ += run.size();
    afterCR_ = afterCR_ && run.empty();
}

void LineCutter::EndLine(std::string_view run)
{
    const std::size_t number = number_++;
    if (length_ == 0) { // the whole line is in this piece
        onLine_({number, run.substr(0, kLineBytesRead), run.size()});
        return;
    }
    Keep(run);
    const std::size_t length = std::exchange(length_, 0);
    onLine_({number, start_, length});
    start_.clear();
}

void LineCutter::Feed(std::string_view bytes)
{
    while (!bytes.empty() && !ended_) {
        const std::size_t end = RunEnd(bytes);
        const std::string_view run = bytes.substr(0, end);
        if (end == bytes.size()) {
            Keep(run);
            return;
        }
        const char c = bytes[end];
        bytes.remove_prefix(end + 1);
        if (c == 26) {
            ended_ = true; // the bytes before it still form a line, which End() ends
            Keep(run);
        } else if (c == '\n' && run.empty() && afterCR_) {
            afterCR_ = false;
        } else {
            EndLine(run);
            afterCR_ = c == '\r';
        }
    }
}

void LineCutter::End()
{
    if (finished_)
        return;
    finished_ = true;
    if (length_ > 0)
        EndLine({});
}

void ReadCatalogueFile(const std::string& path, LineCutter& cutter)
{
    const runtime::RegularFile file(path);
    if (file.Error() != 0)
        throw CatalogueError(ErrnoText(file.Error()), 0);
    if (!file.IsOpen())
        NotARegularFile();
    if (static_cast<std::uint64_t>(file.Size()) > kMostCatalogueBytes)
        TooLarge();
    const auto buffer = std::make_unique_for_overwrite<char[]>(kReadBytes);
    std::uint64_t total = 0;
    while (!cutter.Ended()) {
        const long long got = file.Read(buffer.get(), kReadBytes);
        if (got < 0)
            throw CatalogueError(ErrnoText(errno), 0);
        if (got == 0)
            break;
        if ((total += static_cast<std::uint64_t>(got)) > kMostCatalogueBytes) // it grew while read
            TooLarge();
        cutter.Feed(std::string_view(buffer.get(), static_cast<std::size_t>(got)));
    }
    cutter.End();
}

const std::string& DecadeText(int year)
{
    return kDecades[DecadeIndex(year)];
}

TCar ParseLine(std::string_view line)
{
    const Fields fields = CutFields(line);
    return {std::string(fields.picName), std::string(fields.make), std::string(fields.model),
            std::string(fields.manufacturer), kDecades[fields.decade]};
}

TCars ParseCars(std::string_view bytes)
{
    CarsBeingRead cars;
    cars.Reserve(bytes.size());
    LineCutter cutter([&](const CatalogueLine& line) { cars.Add(line); });
    cutter.Feed(bytes);
    cutter.End();
    return cars.SortedCars();
}

void ReadCars(TCars& cars)
{
    cars = TCars();
    CarsBeingRead read;
    // The size only reserves room; ReadCatalogueFile checks the file itself.
    std::error_code error; // a folder, a device or no file at all has no size
    const std::uintmax_t size = std::filesystem::file_size("cars.txt", error);
    if (!error && size <= kMostCatalogueBytes) // a larger one is refused before any line
        read.Reserve(static_cast<std::size_t>(size));
    LineCutter cutter([&](const CatalogueLine& line) { read.Add(line); });
    ReadCatalogueFile("cars.txt", cutter);
    cars = read.SortedCars();
}

std::string PicturePath(const TCar& car)
{
    return runtime::WithNativeSeparators("./pics/" + runtime::DisplayText(car.PicName) + ".jpg");
}
