#include "cartable.h"

#include <cctype>
#include <fstream>
#include <regex>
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

// Checked further by the model, which knows what each one takes.
const std::set<std::string> DrawKeys = {
    "body",   "view",      "shape", "plan", "belt", "arches", "wheels", "windows",  "pillar",
    "screen", "backlight", "mark",  "dot",  "ring", "seam",   "crease", "archtrim", "part",
    "fender", "cut",       "door",  "tube", "ball", "scoop",  "bulge",  "disc",
};

constexpr double MillimetresPerInch = 25.4;

double ParseNumber(const std::string& text, const std::string& where, int line)
{
    std::istringstream number(text);
    number.imbue(std::locale::classic());
    double v = 0;
    if (!(number >> v) || !number.eof())
        Fail(where, line, "\"" + text + "\" is not a number");
    return v;
}

std::vector<double> Numbers(const std::string& value, size_t count, const std::string& where, int line)
{
    std::istringstream words(value);
    std::vector<double> out;
    std::string word;
    while (words >> word)
        out.push_back(ParseNumber(word, where, line));
    if (out.size() != count && !(count == 2 && out.size() == 1))
        Fail(where, line, "needs " + std::to_string(count) + " numbers");
    if (out.size() == 1 && count == 2)
        out.push_back(out[0]);
    return out;
}

void CheckField(const CarDef& car, const std::string& name, const std::string& value, size_t width,
                const std::string& where)
{
    if (value.empty())
        Fail(where, car.line, "car " + car.pic + ": " + name + " is missing");
    if (value.size() > width)
        Fail(where, car.line,
             "car " + car.pic + ": " + name + " \"" + value + "\" is " + std::to_string(value.size()) +
                 " bytes, the column holds " + std::to_string(width));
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
    {
        const Dimensions& d = car.dims;
        auto need = [&](bool ok, const std::string& what) {
            if (!ok)
                Fail(where, car.line, "car " + car.pic + ": " + what);
        };
        need(d.length > 1500 && d.length < 7000 && d.width > 1000 && d.width < 2600 && d.height > 800 &&
                 d.height < 2600,
             "size must be length, width and height in millimetres");
        need(d.wheelbase > 0.4 * d.length && d.wheelbase < d.length, "wheelbase is missing or longer than the car");
        need(d.frontOverhang > 0 && d.frontOverhang + d.wheelbase < d.length,
             "front overhang is missing or leaves no rear overhang");
        // A bubble car's rear wheels can sit close together, so only a third is asked.
        need(d.frontTrack > 0.3 * d.width && d.frontTrack < d.width && d.rearTrack > 0.3 * d.width &&
                 d.rearTrack < d.width,
             "track is missing or wider than the car");
        need(d.front.diameter > 0 && d.rear.diameter > 0, "tyres are missing");
    }
    if (car.colour.empty())
        Fail(where, car.line, "car " + car.pic + ": colour is missing");
    int bodies = 0;
    for (const auto& op : car.ops)
        bodies += op.key == "body";
    if (bodies != 1)
        Fail(where, car.line, "car " + car.pic + ": needs exactly one body outline");
}

// The published dimensions; false if key is not one of them.
bool ReadFigure(CarDef& car, const std::string& key, const std::string& value, const std::string& path, int lineNo)
{
    if (key == "size") {
        const auto v = Numbers(value, 3, path, lineNo);
        car.dims.length = v[0];
        car.dims.width = v[1];
        car.dims.height = v[2];
    } else if (key == "wheelbase") {
        car.dims.wheelbase = Numbers(value, 1, path, lineNo)[0];
    } else if (key == "overhang") {
        car.dims.frontOverhang = Numbers(value, 1, path, lineNo)[0];
    } else if (key == "track") {
        const auto v = Numbers(value, 2, path, lineNo);
        car.dims.frontTrack = v[0];
        car.dims.rearTrack = v[1];
    } else if (key == "tyres") {
        std::istringstream words(value);
        std::string front, rear;
        words >> front >> rear;
        car.dims.front = ParseTyre(front);
        car.dims.rear = rear.empty() ? car.dims.front : ParseTyre(rear);
        if (car.dims.front.diameter <= 0 || car.dims.rear.diameter <= 0)
            Fail(path, lineNo,
                 "tyre sizes are written like 185/70R13, 145SR10, 5.20-13, 165x400, 265/680ZR500A or 30x3.5");
    } else {
        return false;
    }
    return true;
}

std::string Padded(const std::string& s, size_t width)
{
    return s + std::string(width - s.size(), ' ');
}

} // namespace

Tyre ParseTyre(const std::string& text)
{
    std::smatch m;
    auto num = [&](int i) { return std::stod(m[i].str()); };
    Tyre t;
    // Modern metric: section width / profile, speed letters, rim in inches.
    static const std::regex metric(R"(^(\d{3})/(\d{2})[A-Z]*[-R]?(\d+(?:\.\d+)?)$)");
    // Older radials name no profile: it was 82 per cent.
    static const std::regex radial(R"(^(\d{3})[A-Z]*R(\d+)$)");
    // Cross-ply in inches: section width - rim; such tyres were about as tall as wide.
    static const std::regex crossPly(R"(^(\d{1,2}\.\d{2})[-x](\d+)$)");
    // PAX run-flat sizes: section / outer diameter R rim, all in millimetres.
    static const std::regex pax(R"(^(\d{3})/(\d{3})[A-Z]*R(\d{3})A?$)");
    // Michelin's millimetre sizes: section x rim, both in millimetres.
    static const std::regex millimetric(R"(^(\d{3})x(\d{3})$)");
    // Outer diameter x section [R rim], inches: veteran and off-road sizes.
    static const std::regex flotation(R"(^(\d{2}(?:\.\d+)?)x(\d+(?:\.\d+)?)(?:R(\d+(?:\.\d+)?))?$)");
    if (std::regex_match(text, m, metric)) {
        t.width = num(1);
        t.rim = num(3) * MillimetresPerInch;
        t.diameter = t.rim + 2 * t.width * num(2) / 100;
    } else if (std::regex_match(text, m, radial)) {
        t.width = num(1);
        t.rim = num(2) * MillimetresPerInch;
        t.diameter = t.rim + 2 * t.width * 0.82;
    } else if (std::regex_match(text, m, crossPly)) {
        t.width = num(1) * MillimetresPerInch;
        t.rim = num(2) * MillimetresPerInch;
        t.diameter = t.rim + 2 * t.width * 0.92;
    } else if (std::regex_match(text, m, pax)) {
        t.width = num(1);
        t.diameter = num(2);
        t.rim = num(3);
    } else if (std::regex_match(text, m, millimetric)) {
        t.width = num(1);
        t.rim = num(2);
        t.diameter = t.rim + 2 * t.width * 0.9;
    } else if (std::regex_match(text, m, flotation) && num(1) >= 20) {
        t.diameter = num(1) * MillimetresPerInch;
        t.width = num(2) * MillimetresPerInch;
        t.rim = m[3].matched ? num(3) * MillimetresPerInch : t.diameter - 2 * t.width;
    }
    // Written right but no tyre: no section, no rim, or no sidewall around the rim.
    if (!(t.width > 0 && t.rim > 0 && t.diameter > t.rim))
        return {};
    return t;
}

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
        if (key == "make")
            car.make = value;
        else if (key == "model")
            car.model = value;
        else if (key == "maker")
            car.manufacturer = value;
        else if (key == "year")
            car.year = value;
        else if (key == "about")
            car.about += (car.about.empty() ? "" : " ") + value;
        else if (key == "colour")
            car.colour = value;
        else if (key == "roof")
            car.roof = value;
        else if (DrawKeys.count(key))
            car.ops.push_back({key, value, lineNo});
        else if (!ReadFigure(car, key, value, path, lineNo))
            Fail(path, lineNo, "unknown key \"" + key + "\"");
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
        std::string row = car.pic + " " + Padded(car.make, MakeBytes) + Padded(car.model, ModelBytes) +
                          Padded(car.manufacturer, ManufacturerBytes) + car.year;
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
