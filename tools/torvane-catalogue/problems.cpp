#include "problems.h"

#include <algorithm>

std::string Visible(std::string_view text)
{
    static constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    static constexpr char digits[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (text.substr(i, byteOrderMark.size()) == byteOrderMark) {
            shown += "\\uFEFF";
            i += byteOrderMark.size() - 1;
        } else if (byte == 0) {
            shown += "\\0";
        } else if (byte < 32 || byte == 127) {
            shown += "\\x";
            shown += digits[byte >> 4];
            shown += digits[byte & 15];
        } else {
            shown += text[i];
        }
    }
    return shown;
}

std::string FormatProblem(const std::string& file, const Problem& problem)
{
    const std::string where = problem.line == 0 ? file : file + ":" + std::to_string(problem.line);
    return Visible(where + (problem.severity == Severity::Error ? ": error: " : ": warning: ") + problem.text);
}

std::size_t CountOf(const Problems& problems, Severity severity)
{
    return static_cast<std::size_t>(
        std::count_if(problems.begin(), problems.end(), [&](const Problem& p) { return p.severity == severity; }));
}

std::string Counted(std::size_t count, const std::string& singular, const std::string& plural)
{
    return std::to_string(count) + " " + (count == 1 ? singular : plural);
}
