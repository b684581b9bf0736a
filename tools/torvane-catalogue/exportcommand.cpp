#include "commands.h"

#include "catalogue.h"
#include "columns.h"
#include "csv.h"
#include "problems.h"
#include "runtime.h"

#include <cstdio>

int ExportCommand(const QString& folder)
{
    const std::string shown = ShownCatalogue(folder);
    // The header names every column, so that build needs no guessing.
    std::string csv = "\xEF\xBB\xBFname,photo,make,model,manufacturer,year\r\n";
    Problems problems;
    try {
        LineCutter cutter([&](const CatalogueLine& line) {
            if (line.length == 0)
                return;
            try {
                ParseLine(line.bytes);
            } catch (const runtime::IntegerSyntaxError& error) {
                problems.push_back({line.number, Severity::Error, error.Text()});
                return;
            }
            // The columns as the file holds them (the manufacturer before its parenthesis
            // rule), so that building the sheet again gives the same line.
            const std::string_view name = ColumnBytes(line.bytes, kPicNameColumn);
            std::string row = CsvField(name) + "," + CsvField("pics/" + std::string(name) + ".jpg");
            for (const Column column : {kPicNameColumn, kMakeColumn, kModelColumn, kManufacturerColumn, kYearColumn}) {
                const std::string_view text =
                    column.first == kPicNameColumn.first ? name : TrimBlanks(ColumnBytes(line.bytes, column));
                if (!runtime::IsValidUtf8(text)) {
                    problems.push_back({line.number, Severity::Error,
                                        std::string("the ") + column.name +
                                            " holds bytes that are not UTF-8, which a spreadsheet cannot keep"});
                    return;
                }
                if (column.first != kPicNameColumn.first) {
                    row += ',';
                    row += CsvField(text);
                }
            }
            csv += row + "\r\n";
        });
        ReadCatalogueFile(folder.toStdString() + "/cars.txt", cutter);
    } catch (const CatalogueError& error) {
        problems.push_back({0, Severity::Error, error.RuntimeText()});
    }
    for (const Problem& problem : problems)
        std::fprintf(stderr, "%s\n", FormatProblem(shown, problem).c_str());
    if (!problems.empty())
        return 1;
    std::fwrite(csv.data(), 1, csv.size(), stdout); // a failure is reported as the command ends
    return 0;
}
