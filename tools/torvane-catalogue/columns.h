// The byte columns of a cars.txt line, for writing lines and reading them back whole
// (the reader keeps only what the quiz shows; the tool also needs the raw columns).
// Every line the tool writes is read back with the quiz's own reader, so a column here
// that disagreed with it would fail at once.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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
inline constexpr std::size_t kLineBytesRead = 98;

// The bytes of the column that the line holds (fewer, or none, when it ends early).
std::string_view ColumnBytes(std::string_view line, Column column);

// A line of the fields, each padded to its column and the year right-aligned; every
// field must fit its column.
std::string CatalogueLineOf(std::string_view picName, std::string_view make, std::string_view model,
                            std::string_view manufacturer, std::string_view year);
