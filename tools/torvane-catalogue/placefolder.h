// The last step of a build: the finished folder goes where it was asked to, and nothing
// the build was not told to replace is ever removed or replaced.
#pragma once

#include <filesystem>

// Whether `path` is a folder of its own (no link to one) that holds a cars.txt, as a
// quiz folder does: the only kind that a build with --force may replace the inside of.
bool IsQuizFolder(const std::filesystem::path& path);

// Moves `built` (holding cars.txt and pics/) to `output`, which must not exist. With
// `replace`, `output` must be a quiz folder instead: its cars.txt and pics/ are replaced
// and the old pics/ goes into `built`, so that it is removed with it. Throws
// std::filesystem::filesystem_error (std::errc::file_exists when `output` appeared, or is
// no quiz folder); nothing at `output` is changed then.
void PlaceFolder(const std::filesystem::path& built, const std::filesystem::path& output, bool replace);
