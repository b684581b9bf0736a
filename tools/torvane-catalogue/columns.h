// Writing a cars.txt line in the reader's byte columns. Every line the tool writes is
// read back with the quiz's own reader.
#pragma once

#include "catalogue.h"

#include <string>
#include <string_view>

// A line of the fields, each padded to its column and the year right-aligned; every
// field must fit its column.
std::string CatalogueLineOf(std::string_view picName, std::string_view make, std::string_view model,
                            std::string_view manufacturer, std::string_view year);
