// A spreadsheet of cars (CSV with a header row naming its columns, apart by commas,
// semicolons or tabs) turned into the lines of a cars.txt: fields cut to their columns at
// a character boundary, no answer left empty, years checked as the quiz reads them, a
// unique three-byte picture name for every car. Plain C++.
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

// A photo a row names, where the row's columns can be trusted, even when the row has other
// errors: all of them are checked in one run.
struct SheetPhoto {
    std::size_t row;
    std::size_t line;
    std::string photo;
};

struct Sheet {
    std::vector<SheetCar> cars; // only when there is no error; one for each photo then
    std::vector<SheetPhoto> photos;
    Problems problems; // lines of the spreadsheet file
    bool Failed() const { return CountOf(problems, Severity::Error) > 0; }
};

Sheet ReadSheet(std::string_view bytes);

// The text cut to at most `width` bytes, never inside a UTF-8 character.
std::string_view CutAtCharacter(std::string_view text, std::size_t width);
