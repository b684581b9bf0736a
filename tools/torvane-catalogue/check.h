// Everything wrong with a quiz folder, as the quiz would meet it: its cars.txt read
// line by line by the quiz's own reader, every picture decoded by the quiz's own
// decoder, and what would make a dull or short quiz.
#pragma once

#include "problems.h"

#include <cstddef>
#include <string>

struct CheckReport {
    Problems problems; // lines of cars.txt; 0 for the catalogue as a whole
    std::size_t cars = 0;
    std::size_t withPictures = 0;
};

// The folder's cars.txt and pics/, decoding pictures on `threads` threads (0: one per core).
CheckReport CheckFolder(const std::string& folder, unsigned threads);

// Prints the problems to standard error, the file named `shownFile`, and the summary to
// standard output; returns the exit status: 1 when there was an error.
int PrintCheckReport(const CheckReport& report, const std::string& shownFile);
