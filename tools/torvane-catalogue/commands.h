// The tool's three commands; each prints what it finds and returns the exit status
// (0 all well, 1 a problem found).
#pragma once

#include "photo.h"

#include <QString>

// Every problem of FOLDER/cars.txt and FOLDER/pics, then a one-line summary.
int CheckCommand(const QString& folder, unsigned threads);

struct BuildOptions {
    QString sheet;  // a CSV file
    QString photos; // the folder the sheet's photo names are in
    QString output; // the quiz folder to make
    bool force = false;
    PictureStyle style;
    unsigned threads = 0;
};

// A new quiz folder from a spreadsheet and photos, made beside OUTPUT and moved there
// only when whole and checked: a failed build leaves nothing.
int BuildCommand(const BuildOptions& options);

// FOLDER's catalogue as a spreadsheet for build, on standard output.
int ExportCommand(const QString& folder);

// "cars.txt", or "FOLDER/cars.txt", as messages name it.
std::string ShownCatalogue(const QString& folder);
