// Spreadsheets saved as CSV (RFC 4180): fields apart by commas (or the semicolons or tabs
// some spreadsheets write), records by line breaks; a field in double quotes may hold
// separators, line breaks and doubled quotes. Plain C++, no Qt, so that it can be fuzzed
// alone.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct CsvRecord {
    std::size_t row;  // 1-based, as a spreadsheet numbers it: empty records count
    std::size_t line; // the file's line it starts on, 1-based
    std::vector<std::string> fields;
};

// Why a file is no CSV we read, and where: the line and the row of the byte at fault,
// and that byte's place in its row (1-based).
class CsvError : public std::runtime_error {
public:
    CsvError(const std::string& text, std::size_t line, std::size_t row, std::size_t byteInRow);
    std::size_t Line() const { return line_; }
    std::size_t Row() const { return row_; }
    std::size_t ByteInRow() const { return byteInRow_; }

private:
    std::size_t line_, row_, byteInRow_;
};

// The records of a UTF-8 CSV file, a byte-order mark at its start skipped, its fields apart
// by `separator`. A line ends at CR LF, LF or CR; records with no text at all (an empty
// line) are left out. A quote inside an unquoted field is text. Throws CsvError for bytes
// that are not UTF-8, text after a closing quote, and a quoted field that never ends, in
// the records read: at most `mostRecords`.
std::vector<CsvRecord> ReadCsv(std::string_view bytes, char separator = ',',
                               std::size_t mostRecords = static_cast<std::size_t>(-1));

// The offset of the first byte that is not part of valid UTF-8, or npos.
std::size_t FirstInvalidUtf8(std::string_view bytes);

// The field as a CSV file holds it: in quotes, its quotes doubled, when it has to be.
std::string CsvField(std::string_view text);
