// The car catalogue: reading "cars.txt" (fixed byte columns, one car per line) and
// keeping it sorted by model. Plain C++, no Qt.
#pragma once

#include "runtime.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct TCar {
    std::string PicName;
    std::string Make;
    std::string Model;
    std::string Manufacturer;
    std::string Decade;
};

using TCars = std::vector<TCar>;

// A failed load: the runtime's text, and where it happened (line 0: the file itself).
class CatalogueError : public runtime::Error {
public:
    CatalogueError(const std::string& runtimeText, std::size_t line);
    const std::string& RuntimeText() const { return runtimeText_; }
    std::size_t Line() const { return line_; }

private:
    std::string runtimeText_;
    std::size_t line_;
};

struct ModelKey;

// Cuts the catalogue into lines as it arrives, in pieces of any size, and checks each
// non-empty line's year at once. A line keeps only its first 98 bytes, so a line of any
// length costs no memory, and the cars are built once, in their final order.
class CatalogueParser {
public:
    CatalogueParser();
    ~CatalogueParser();
    CatalogueParser& operator=(CatalogueParser&&) noexcept;
    // Room for a catalogue of this many bytes, so that reading it copies nothing twice;
    // untouched room costs no memory.
    void Reserve(std::size_t fileBytes);
    void Feed(std::string_view bytes);
    // Ends the last line; the cars in file order, or sorted as SortCars sorts.
    TCars Finish();
    TCars FinishSorted();
    // The same with the cars of `later`, which read the part of the file after this
    // one's (this one's input ended at a line break), after this one's cars.
    TCars FinishSorted(CatalogueParser&& later);
    bool Ended() const { return ended_; }
    // The number the next line would have.
    std::size_t NextLine() const { return lineNumber_; }
    // Ends the last line, which may have no line break; throws for its year.
    void EndInput();

private:
    void EndLine();
    // Fills cars (as many as order) with this parser's cars and then later's, in order.
    void Take(const std::vector<std::size_t>& order, CatalogueParser& later, TCars& cars);

    std::string records_; // the 94 bytes of a car's text columns
    std::vector<int> years_;
    std::vector<ModelKey> keys_;
    std::string line_;
    bool lineStarted_ = false;
    bool afterCR_ = false;
    bool ended_ = false; // byte 26 seen
    std::size_t lineNumber_ = 1;
};

// The decade text of a production-start year.
const std::string& DecadeText(int year);

// The car of one non-empty line; throws runtime::IntegerSyntaxError for a bad year.
TCar ParseLine(std::string_view line);

// Sorts by model into exactly the order of the exchange sort (for i < j, swap when
// Cars[i].Model > Cars[j].Model), including the order among equal models, in O(n log n).
void SortCars(TCars& cars);

// Catalogue from the bytes of a cars.txt, sorted; throws CatalogueError.
TCars ParseCars(std::string_view bytes);

// Replaces cars with the sorted catalogue read from "cars.txt" in the working directory;
// throws CatalogueError (cars is then empty).
void ReadCars(TCars& cars);

// "./pics/" + PicName + ".jpg" as the platform spells it; the name as it shows on screen.
std::string PicturePath(const TCar& car);
