// A rename that never replaces: renameat2 with RENAME_NOREPLACE (Linux 3.15 and later),
// or MoveFileExW without MOVEFILE_REPLACE_EXISTING on Windows.
#include "placefolder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#endif

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Renames, failing with std::errc::file_exists where anything is at `to` already.
void RenameNew(const fs::path& from, const fs::path& to)
{
#ifdef _WIN32
    if (!MoveFileExW(from.c_str(), to.c_str(), 0)) {
        const DWORD error = GetLastError();
        const std::error_code code = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS
                                         ? std::make_error_code(std::errc::file_exists)
                                         : std::error_code(static_cast<int>(error), std::system_category());
        throw fs::filesystem_error("cannot move the new folder into place", from, to, code);
    }
#else
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
        throw fs::filesystem_error("cannot move the new folder into place", from, to,
                                   std::error_code(errno, std::generic_category()));
#endif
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
