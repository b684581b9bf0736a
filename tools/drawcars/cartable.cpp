#include "cartable.h"

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

namespace {

// Byte widths of the catalogue columns (PicName, separator, Make, Model, Manufacturer, year).
constexpr size_t PicBytes = 3;
constexpr size_t MakeBytes = 20;
constexpr size_t ModelBytes = 30;
constexpr size_t ManufacturerBytes = 40;
constexpr size_t YearBytes = 4;

std::string Trim(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

[[noreturn]] void Fail(const std::string& where, int line, const std::string& what)
{
    throw TableError(where + ":" + std::to_string(line) + ": " + what);
}

const std::set<std::string> DrawKeys = {
    "body", "glass", "pillar", "window", "wheel", "wheels", "paint", "part", "fender", "back",
    "line", "crease", "bar", "lamp", "ellipse", "strakes", "face",
};

void CheckField(const CarDef& car, const std::string& name, const std::string& value,
                size_t width, const std::string& where)
{
    if (value.empty())
        Fail(where, car.line, "car " + car.pic + ": " + name + " is missing");
    if (value.size() > width)
        Fail(where, car.line, "car " + car.pic + ": " + name + " \"" + value + "\" is "
             + std::to_string(value.size()) + " bytes, the column holds " + std::to_string(width));
    for (unsigned char c : value)
        if (c < 0x20 || c == 0x7f)
            Fail(where, car.line, "car " + car.pic + ": " + name + " has a control character");
}

void CheckCar(const CarDef& car, const std::string& where)
{
    if (car.pic.size() != PicBytes)
        Fail(where, car.line, "picture name \"" + car.pic + "\" must be exactly 3 bytes");
    for (unsigned char c : car.pic)
        if (!std::islower(c) && !std::isdigit(c))
            Fail(where, car.line, "picture name \"" + car.pic + "\" must be lowercase letters or digits");
    CheckField(car, "make", car.make, MakeBytes, where);
    CheckField(car, "model", car.model, ModelBytes, where);
    CheckField(car, "maker", car.manufacturer, ManufacturerBytes, where);
    // The reader keeps the text between "(" and ")", so a lone "(" would lose the name.
    const auto open = car.manufacturer.find('(');
    if (open != std::string::npos) {
        const auto close = car.manufacturer.find(')', open);
        if (close == std::string::npos || close == open + 1)
            Fail(where, car.line, "car " + car.pic + ": maker has \"(\" without a name and \")\" after it");
    }
    if (car.year.size() != YearBytes)
        Fail(where, car.line, "car " + car.pic + ": year must be 4 digits");
    for (unsigned char c : car.year)
        if (!std::isdigit(c))
            Fail(where, car.line, "car " + car.pic + ": year must be 4 digits");
    if (car.about.empty())
        Fail(where, car.line, "car " + car.pic + ": the drawing needs an \"about\" description");
    if (car.lengthMetres < 1.5 || car.lengthMetres > 7.0)
        Fail(where, car.line, "car " + car.pic + ": length must be given in metres (1.5 to 7)");
    if (car.colour.empty())
        Fail(where, car.line, "car " + car.pic + ": colour is missing");
    int bodies = 0;
    for (const auto& op : car.ops)
        bodies += op.key == "body";
    if (bodies != 1)
        Fail(where, car.line, "car " + car.pic + ": needs exactly one body outline");
}

std::string Padded(const std::string& s, size_t width)
{
    return s + std::string(width - s.size(), ' ');
}

} // namespace

std::vector<CarDef> ReadTable(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw TableError(path + ": cannot open");
    std::vector<CarDef> cars;
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        const std::string line = Trim(raw);
        // Comments only at the start of a line, because colours are written "#rrggbb".
        if (line.empty() || line[0] == '#')
            continue;
        const auto space = line.find_first_of(" \t");
        const std::string key = line.substr(0, space);
        const std::string value = space == std::string::npos ? std::string() : Trim(line.substr(space));
        if (key == "car") {
            CarDef car;
            car.pic = value;
            car.line = lineNo;
            cars.push_back(car);
            continue;
        }
        if (cars.empty())
            Fail(path, lineNo, "\"" + key + "\" before the first \"car\" line");
        CarDef& car = cars.back();
        if (key == "make") car.make = value;
        else if (key == "model") car.model = value;
        else if (key == "maker") car.manufacturer = value;
        else if (key == "year") car.year = value;
        else if (key == "about") car.about += (car.about.empty() ? "" : " ") + value;
        else if (key == "colour") car.colour = value;
        else if (key == "roof") car.roof = value;
        else if (key == "length") {
            std::istringstream number(value);
            number.imbue(std::locale::classic());
            if (!(number >> car.lengthMetres))
                Fail(path, lineNo, "length is not a number");
        } else if (DrawKeys.count(key)) {
            car.ops.push_back({key, value, lineNo});
        } else {
            Fail(path, lineNo, "unknown key \"" + key + "\"");
        }
    }
    std::set<std::string> pics;
    for (const auto& car : cars) {
        CheckCar(car, path);
        if (!pics.insert(car.pic).second)
            Fail(path, car.line, "picture name \"" + car.pic + "\" is used twice");
    }
    if (cars.empty())
        throw TableError(path + ": no cars");
    return cars;
}

void WriteCatalogue(const std::vector<CarDef>& cars, const std::string& path)
{
    std::string text;
    for (const auto& car : cars) {
        std::string row = car.pic + " " + Padded(car.make, MakeBytes) + Padded(car.model, ModelBytes)
                        + Padded(car.manufacturer, ManufacturerBytes) + car.year;
        // Guards the column arithmetic itself, not just the field checks above.
        if (row.size() != PicBytes + 1 + MakeBytes + ModelBytes + ManufacturerBytes + YearBytes)
            throw TableError(path + ": row for " + car.pic + " has the wrong width");
        text += row + "\n";
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out)
        throw TableError(path + ": cannot write");
}
