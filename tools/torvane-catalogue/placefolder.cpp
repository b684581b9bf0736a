// POSIX only (renameat2 with RENAME_NOREPLACE, Linux 3.15 and later).
#include "placefolder.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Renames, failing with std::errc::file_exists where anything is at `to` already.
void RenameNew(const fs::path& from, const fs::path& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
        throw fs::filesystem_error("cannot move the new folder into place", from, to,
                                   std::error_code(errno, std::generic_category()));
}

} // namespace

bool IsQuizFolder(const fs::path& path)
{
    std::error_code error;
    return fs::symlink_status(path, error).type() == fs::file_type::directory &&
           fs::symlink_status(path / "cars.txt", error).type() == fs::file_type::regular;
}

void PlaceFolder(const fs::path& built, const fs::path& output, bool replace)
{
    if (!replace) {
        RenameNew(built, output);
        return;
    }
    if (!IsQuizFolder(output))
        throw fs::filesystem_error("no quiz folder to replace", output, std::make_error_code(std::errc::file_exists));
    const fs::path oldPics = built / "pics.old";
    std::error_code error;
    const bool hadPics = fs::symlink_status(output / "pics", error).type() != fs::file_type::not_found;
    if (hadPics)
        RenameNew(output / "pics", oldPics);
    try {
        RenameNew(built / "pics", output / "pics");
        try {
            fs::rename(built / "cars.txt", output / "cars.txt");
        } catch (const fs::filesystem_error&) {
            fs::rename(output / "pics", built / "pics");
            throw;
        }
    } catch (const fs::filesystem_error&) {
        if (hadPics)
            RenameNew(oldPics, output / "pics");
        throw;
    }
}
