// What the tool finds wrong, reported as a compiler reports: FILE:LINE: error: text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum class Severity { Warning, Error };

struct Problem {
    std::size_t line; // 1-based; 0 for the file as a whole
    Severity severity;
    std::string text;
};

using Problems = std::vector<Problem>;

// Bytes a reader cannot see shown as they are: NUL as \0, other control bytes as \xNN,
// a byte-order mark as \uFEFF.
std::string Visible(std::string_view text);

// FILE:LINE: error: text, as a compiler writes it, every byte visible.
std::string FormatProblem(const std::string& file, const Problem& problem);
std::size_t CountOf(const Problems& problems, Severity severity);
// "1 error", "2 warnings"
std::string Counted(std::size_t count, const std::string& singular, const std::string& plural);
