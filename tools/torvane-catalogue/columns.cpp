#include "columns.h"

#include <stdexcept>

std::string CatalogueLineOf(std::string_view picName, std::string_view make, std::string_view model,
                            std::string_view manufacturer, std::string_view year)
{
    std::string line(kLineBytesRead, ' ');
    const auto put = [&](Column column, std::string_view text, bool right) {
        if (text.size() > column.width)
            throw std::logic_error(std::string("a field longer than its column: ") + column.name);
        line.replace(column.first + (right ? column.width - text.size() : 0), text.size(), text);
    };
    put(kPicNameColumn, picName, false);
    put(kMakeColumn, make, false);
    put(kModelColumn, model, false);
    put(kManufacturerColumn, manufacturer, false);
    put(kYearColumn, year, true);
    return line;
}
