#include "problems.h"

#include <algorithm>

std::string FormatProblem(const std::string& file, const Problem& problem)
{
    const std::string where = problem.line == 0 ? file : file + ":" + std::to_string(problem.line);
    return where + (problem.severity == Severity::Error ? ": error: " : ": warning: ") + problem.text;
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
