// The car table (cars.def): the facts of each car and the drawing instructions
// for its picture, plus the writer of the fixed-column catalogue cars.txt.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

// One drawing instruction, kept in table order because later ones paint over earlier ones.
struct DrawOp {
    std::string key;
    std::string args;
    int line = 0;
};

struct CarDef {
    std::string pic;          // three-byte picture base name
    std::string make;
    std::string model;
    std::string manufacturer;
    std::string year;
    std::string about;        // what the drawing shows, in words
    double lengthMetres = 0;  // real length, so small cars are drawn smaller
    std::string colour;
    std::string roof;         // second colour of two-tone cars; empty if one colour
    std::vector<DrawOp> ops;
    int line = 0;             // where the car starts in the table, for messages
};

// Carries "file:line: text" so a bad table entry is easy to find.
class TableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::vector<CarDef> ReadTable(const std::string& path);

// Checks every field against its column width and writes the catalogue with LF line ends.
void WriteCatalogue(const std::vector<CarDef>& cars, const std::string& path);
