// Fuzzes the catalogue reader with raw bytes taken as a cars.txt and checks the reader's
// own promises on every input: a failure is the conversion error for the year of the
// first bad line, a success keeps every field inside its column, drops no line and adds
// none, sorts by model exactly as the exchange sort does, knows only the seven decade
// texts; the line cutter fed in pieces of any size gives the lines as the rules cut
// them, and the same bytes read from a file give what ParseCars gives.
#include "../sortcars.h"
#include "catalogue.h"
#include "promises.h"
#include "runtime.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

const char* const kFuzzed = "catalogue reader";

namespace {

// A file in memory that holds each input in turn: a regular file that the reader opens
// by its /proc path as it would open cars.txt, and that leaves nothing behind.
const std::string& InputFile(std::string_view bytes)
{
    static const int fd = ::memfd_create("cars.txt", MFD_CLOEXEC);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
        std::perror("fuzz_catalogue: input file");
        std::abort();
    }
    return path;
}

// The lines of the file as the rules cut them, written plainly so that it can be
// trusted: LF, CR LF or a lone CR end a line, byte 26 ends the file.
std::vector<std::string_view> Lines(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    for (; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == 26)
            break;
        if (c == '\n' || c == '\r') {
            lines.push_back(bytes.substr(start, i - start));
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < i) // text after the last line break is a line; a break at the end adds none
        lines.push_back(bytes.substr(start, i - start));
    return lines;
}

bool Blank(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

bool Trimmed(const std::string& text)
{
    return text.empty() || (!Blank(text.front()) && !Blank(text.back()));
}

bool HoldsLineEnd(const std::string& text)
{
    return text.find_first_of(std::string("\r\n\x1a", 3)) != std::string::npos;
}

void ReferenceSort(TCars& cars)
{
    for (std::size_t i = 0; i + 1 < cars.size(); ++i)
        for (std::size_t j = i + 1; j < cars.size(); ++j)
            if (cars[i].Model > cars[j].Model)
                std::swap(cars[i], cars[j]);
}

bool Same(const TCar& a, const TCar& b)
{
    return a.PicName == b.PicName && a.Make == b.Make && a.Model == b.Model && a.Manufacturer == b.Manufacturer &&
           a.Decade == b.Decade;
}

bool Same(const TCars& a, const TCars& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!Same(a[i], b[i]))
            return false;
    return true;
}

struct Outcome {
    TCars cars;
    std::optional<CatalogueError> error;
};

// The car of a non-empty line, in file order; the error as ReadCars reports it.
void AddCar(Outcome& outcome, const CatalogueLine& line)
{
    if (line.length == 0)
        return;
    try {
        outcome.cars.push_back(ParseLine(line.bytes));
    } catch (const runtime::IntegerSyntaxError& error) {
        throw CatalogueError(error.Text(), line.number);
    }
}

// The bytes fed to the line cutter in pieces whose sizes come from the input itself (so
// a finding replays), each line checked against the plain cut and parsed on its own,
// then sorted by SortCars.
Outcome InPieces(std::string_view bytes, const std::vector<std::string_view>& lines)
{
    std::uint64_t state = 0x9e3779b97f4a7c15ull ^ bytes.size();
    for (unsigned char c : bytes)
        state = (state ^ c) * 0x100000001b3ull;
    Outcome outcome;
    std::size_t delivered = 0;
    LineCutter cutter([&](const CatalogueLine& line) {
        Expect(line.number == ++delivered && line.number <= lines.size(), "lines come in turn, as many as there are",
               std::to_string(line.number));
        const std::string_view expected = lines[line.number - 1];
        Expect(line.length == expected.size() && line.bytes == expected.substr(0, 98),
               "a line's length and first 98 bytes", std::to_string(line.number));
        AddCar(outcome, line);
    });
    try {
        std::size_t at = 0;
        while (at < bytes.size()) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            // Mostly tiny pieces (they split CR LF and columns), now and then a large one.
            const std::size_t size = state % 8 == 0 ? state % 4096 : state % 5;
            cutter.Feed(bytes.substr(at, size));
            at += std::min(size, bytes.size() - at);
        }
        cutter.Feed({});
        cutter.End();
        Expect(delivered == lines.size(), "every line is delivered");
        SortCars(outcome.cars);
    } catch (const CatalogueError& error) {
        outcome.cars.clear();
        outcome.error = error;
    }
    return outcome;
}

// The bytes read from a file as ReadCars reads cars.txt (the checks and the opening,
// the reads, the cutter), each line parsed, then sorted.
Outcome FromFile(std::string_view bytes)
{
    Outcome outcome;
    LineCutter cutter([&](const CatalogueLine& line) { AddCar(outcome, line); });
    try {
        ReadCatalogueFile(InputFile(bytes), cutter);
        SortCars(outcome.cars);
    } catch (const CatalogueError& error) {
        outcome.cars.clear();
        outcome.error = error;
    }
    return outcome;
}

void CheckFailure(const CatalogueError& error, const std::vector<std::string_view>& lines)
{
    Expect(error.Line() >= 1 && error.Line() <= lines.size(), "the error names a line of the file",
           std::to_string(error.Line()));
    for (std::size_t n = 0; n + 1 < error.Line(); ++n) {
        if (lines[n].empty())
            continue;
        try {
            ParseLine(lines[n]);
        } catch (const runtime::IntegerSyntaxError&) {
            Broken("the error names the first bad line", std::to_string(n + 1));
        }
    }
    const std::string_view line = lines[error.Line() - 1];
    Expect(!line.empty(), "an empty line never fails");
    const std::string year(line.size() > 94 ? line.substr(94, 4) : std::string_view());
    Expect(error.RuntimeText() == "\"" + year + "\" is an invalid integer", "the conversion error's text",
           error.RuntimeText());
    bool threw = false;
    try {
        ParseLine(line);
    } catch (const runtime::IntegerSyntaxError&) {
        threw = true;
    }
    Expect(threw, "the line alone fails as well");
}

void CheckSuccess(const TCars& cars, const std::vector<std::string_view>& lines)
{
    static const std::array<std::string, 7> decades = {
        "before 1950",           "between 1950 and 1959", "between 1960 and 1969", "between 1970 and 1979",
        "between 1980 and 1989", "between 1990 and 1999", "2000, and later"};
    TCars inFileOrder;
    for (std::string_view line : lines)
        if (!line.empty())
            inFileOrder.push_back(ParseLine(line));
    Expect(cars.size() == inFileOrder.size(), "one car per non-empty line",
           std::to_string(cars.size()) + " cars, " + std::to_string(inFileOrder.size()) + " lines");
    for (std::size_t i = 0; i < cars.size(); ++i) {
        const TCar& car = cars[i];
        Expect(car.PicName.size() <= 3 && car.Make.size() <= 20 && car.Model.size() <= 30 &&
                   car.Manufacturer.size() <= 40,
               "every field inside its column");
        Expect(Trimmed(car.Make) && Trimmed(car.Model), "make and model trimmed");
        Expect(!HoldsLineEnd(car.PicName) && !HoldsLineEnd(car.Make) && !HoldsLineEnd(car.Model) &&
                   !HoldsLineEnd(car.Manufacturer),
               "no line break or byte 26 in a field");
        bool known = false;
        for (const std::string& decade : decades)
            known = known || car.Decade == decade;
        Expect(known, "one of the seven decade texts", car.Decade);
        if (i > 0)
            Expect(!(car.Model < cars[i - 1].Model), "sorted by model");
    }
    // The exchange sort costs n squared; small catalogues are compared with it in full.
    if (inFileOrder.size() <= 300) {
        ReferenceSort(inFileOrder);
        Expect(Same(cars, inFileOrder), "the exchange sort's order, equal models included");
    }
}

void SameOutcome(const Outcome& other, const Outcome& whole, const std::string& how)
{
    Expect(other.error.has_value() == whole.error.has_value(), "fails exactly when ParseCars fails", how);
    if (whole.error)
        Expect(other.error->Line() == whole.error->Line() && other.error->Text() == whole.error->Text(),
               "fails on the same line with the same text", how);
    else
        Expect(Same(other.cars, whole.cars), "gives the same catalogue", how);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string_view> lines = Lines(bytes);
    Outcome whole;
    try {
        whole.cars = ParseCars(bytes);
    } catch (const CatalogueError& error) {
        whole.error = error;
    }
    if (whole.error)
        CheckFailure(*whole.error, lines);
    else
        CheckSuccess(whole.cars, lines);

    SameOutcome(InPieces(bytes, lines), whole, "the cutter fed in pieces");
    SameOutcome(FromFile(bytes), whole, "the bytes read from a file");
    return 0;
}
