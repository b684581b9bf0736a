// A cars.txt line built from its fields, for the tests that write catalogues.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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

// Joined by appending. GCC 12 at -O3 reports an overlap in "text" + std::string that
// cannot happen (its bug 105329); appending never inserts in front, so it stays quiet.
template <typename... Parts>
std::string Concat(const Parts&... parts)
{
    std::string text;
    (text.append(std::string_view(parts)), ...);
    return text;
}

// 0 to 99 as two digits, "00" to "99", for names that sort as numbers.
inline std::string TwoDigits(int number)
{
    return Concat(number < 10 ? "0" : "", std::to_string(number));
}
