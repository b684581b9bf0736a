// A spreadsheet of cars (CSV with a header row naming its columns) turned into the lines
// of a cars.txt: fields cut to their columns at a character boundary, years checked as
// the quiz reads them, a unique three-byte picture name for every car. Plain C++.
#pragma once

#include "problems.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct SheetCar {
    std::size_t row;
    std::size_t line;          // where the row starts in the file
    std::string photo;         // as the sheet names it
    std::string picName;       // three bytes
    std::string catalogueLine; // no line break
};

struct Sheet {
    std::vector<SheetCar> cars;
    Problems problems; // lines of the spreadsheet file
    bool Failed() const { return CountOf(problems, Severity::Error) > 0; }
};

Sheet ReadSheet(std::string_view bytes);

// The text cut to at most `width` bytes, never inside a UTF-8 character.
std::string_view CutAtCharacter(std::string_view text, std::size_t width);
