// The lines of a cars.txt as the quiz's reader cuts them, for the tool's own look at
// the columns. A stand-in with the shared reader's interface until its line cutter is
// in the catalogue library; then this file only names it.
#pragma once

#include "catalogue.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

struct CatalogueLine {
    std::size_t number;     // 1-based, every line counted, empty ones included
    std::string_view bytes; // the line's first 98 bytes at most: all the reader uses
    std::size_t length;     // the line's whole length in bytes
};

// Calls onLine for every line of the file, as the quiz reads it: LF, CR LF and CR end a
// line, a byte 26 ends the file. Throws CatalogueError (line 0) when the file cannot be read.
void ReadCatalogueLines(const std::string& path, const std::function<void(const CatalogueLine&)>& onLine);
