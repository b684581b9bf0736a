// The car table (cars.def): the facts of each car, its published dimensions and the
// drawing instructions for its picture, plus the writer of the fixed-column catalogue
// cars.txt.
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

// A tyre as its size is written on the sidewall, in millimetres.
struct Tyre {
    double diameter = 0;
    double width = 0;
    double rim = 0; // diameter of the wheel rim
};

// The published figures the drawing is built from, in millimetres.
struct Dimensions {
    double length = 0, width = 0, height = 0;
    double wheelbase = 0;
    double frontOverhang = 0; // front bumper to the front axle
    double frontTrack = 0, rearTrack = 0;
    Tyre front, rear;
};

// Reads "185/70R13", "145SR10", "5.20-13", "6.00x16" or "30x3.5" (veteran: outer
// diameter x section, inches); empty Tyre if the text is none of these, or gives no
// width, no rim or no sidewall.
Tyre ParseTyre(const std::string& text);

struct CarDef {
    std::string pic; // three-byte picture base name
    std::string make;
    std::string model;
    std::string manufacturer;
    std::string year;
    std::string about; // what the drawing shows, in words
    Dimensions dims;
    std::string colour;
    std::string roof; // second colour of two-tone cars; empty if one colour
    std::vector<DrawOp> ops;
    int line = 0; // where the car starts in the table, for messages
};

// Carries "file:line: text" so a bad table entry is easy to find.
class TableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::vector<CarDef> ReadTable(const std::string& path);

// Checks every field against its column width and writes the catalogue with LF line ends.
void WriteCatalogue(const std::vector<CarDef>& cars, const std::string& path);
