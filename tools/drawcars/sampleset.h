// The sample data drawn from the car table: the catalogue, a picture of every car and
// the application icon.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

struct SampleSet {
    std::size_t cars = 0;
    std::map<std::string, int> decades; // cars of each decade, in the quiz's own texts
    std::vector<std::string> strays;    // pictures in pics/ of no car in the table
};

// Writes <data>/cars.txt and <data>/pics/<name>.jpg for every car of the table and, if
// icons is not empty, the icon files there. The pictures are drawn on `threads` threads
// (0: one per core), and the files are the same byte for byte however many. Throws
// TableError for a bad table, std::runtime_error for a file it cannot write.
SampleSet WriteSampleSet(const std::string& table, const std::string& data, const std::string& icons,
                         unsigned threads = 0);

// Draws only the named cars' pictures into dir, for working on the table.
void DrawPictures(const std::string& table, const std::string& dir, const std::vector<std::string>& names,
                  unsigned threads = 0);
