// A cars.txt line built from its fields, for the tests that write catalogues.
#pragma once

#include <cstddef>
#include <string>

inline std::string Pad(std::string text, std::size_t width)
{
    text.resize(width, ' ');
    return text;
}

// One catalogue line in its byte columns (no line break).
inline std::string Line(const std::string& pic, const std::string& make, const std::string& model,
                        const std::string& manufacturer, const std::string& year)
{
    return Pad(pic, 3) + " " + Pad(make, 20) + Pad(model, 30) + Pad(manufacturer, 40) + year;
}
