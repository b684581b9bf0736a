// The car catalogue: reading "cars.txt" (fixed byte columns, one car per line) into
// the cars sorted by model. Plain C++, no Qt.
#pragma once

#include "runtime.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct TCar {
    std::string PicName;
    std::string Make;
    std::string Model;
    std::string Manufacturer;
    std::string Decade;
};

using TCars = std::vector<TCar>;

// A failed load: its cause ("File not found", a year's conversion error) and where it
// happened (line 0: the file itself). Text() puts both in one sentence for the report.
class CatalogueError : public runtime::Error {
public:
    CatalogueError(const std::string& causeText, std::size_t line);
    const std::string& RuntimeText() const { return causeText_; } // the cause alone
    std::size_t Line() const { return line_; }

private:
    std::string causeText_;
    std::size_t line_;
};

// A byte column of a cars.txt line, named as messages name it.
struct Column {
    std::size_t first; // 0-based
    std::size_t width;
    const char* name;
};

inline constexpr Column kPicNameColumn{0, 3, "picture name"};
inline constexpr Column kSeparatorColumn{3, 1, "separator"};
inline constexpr Column kMakeColumn{4, 20, "make"};
inline constexpr Column kModelColumn{24, 30, "model"};
inline constexpr Column kManufacturerColumn{54, 40, "manufacturer"};
inline constexpr Column kYearColumn{94, 4, "year"};
inline constexpr std::size_t kLineBytesRead = 98; // all the reader uses of a line
// The largest cars.txt read: a larger one is refused at once.
inline constexpr std::uint64_t kMostCatalogueBytes = std::uint64_t(512) << 20;

// The bytes of the column that the line holds (fewer, or none, when it ends early).
std::string_view ColumnBytes(std::string_view line, Column column);

// One line of cars.txt as the reader cuts it.
struct CatalogueLine {
    std::size_t number;     // 1-based, every line counted, empty ones included
    std::string_view bytes; // the line's first 98 bytes at most: all the reader uses
    std::size_t length;     // the line's whole length in bytes
};

// Cuts bytes into lines as they arrive, in pieces of any size: LF, CR LF or a lone CR ends a line; a byte 26 ends the
// input.
class LineCutter {
public:
    using OnLine = std::function<void(const CatalogueLine&)>;
    explicit LineCutter(OnLine onLine);
    void Feed(std::string_view bytes); // bytes after a byte 26 are ignored
    void End();                        // ends the last line, which needs no line break
    bool Ended() const;                // a byte 26 was seen

private:
    void Keep(std::string_view run);
    void EndLine(std::string_view run);

    OnLine onLine_;
    std::string start_;      // the first bytes of a line that began in an earlier piece
    std::size_t length_ = 0; // bytes of the current line so far
    std::size_t number_ = 1;
    bool afterCR_ = false; // so the LF of a CR LF ends no second line
    bool ended_ = false;
    bool finished_ = false;
};

// Reads the file at path through the cutter as ReadCars does (regular files only; a link to one is fine), then calls
// End(); throws CatalogueError (line 0) for a file that cannot be opened or read.
void ReadCatalogueFile(const std::string& path, LineCutter& cutter);

// The decade text of a production-start year.
const std::string& DecadeText(int year);

// Without its leading and trailing bytes of value 32 or less (blanks and control bytes).
std::string_view TrimBlanks(std::string_view text);

// The car of one non-empty line (bytes as CatalogueLine::bytes gives them); throws runtime::IntegerSyntaxError ("\"%s\"
// is an invalid integer") for a bad year.
TCar ParseLine(std::string_view line);

// The catalogue from the bytes of a cars.txt, sorted as ReadCars sorts; throws
// CatalogueError.
TCars ParseCars(std::string_view bytes);

// Replaces cars with the catalogue read from "cars.txt" in the working directory,
// sorted by model into exactly the exchange sort's order; throws CatalogueError
// (cars is then empty).
void ReadCars(TCars& cars);

// "./pics/" + PicName + ".jpg" as the platform spells it; the name as it shows on screen.
std::string PicturePath(const TCar& car);
