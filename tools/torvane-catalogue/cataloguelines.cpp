#include "cataloguelines.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

std::string ErrnoText(int error)
{
    switch (error) {
    case ENOENT:
        return "File not found";
    case ENOTDIR:
        return "Path not found";
    case EACCES:
    case EPERM:
    case EISDIR:
        return "Access denied";
    default:
        return "Disk read error";
    }
}

} // namespace

void ReadCatalogueLines(const std::string& path, const std::function<void(const CatalogueLine&)>& onLine)
{
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        throw CatalogueError(ErrnoText(EISDIR), 0);
    errno = 0;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        throw CatalogueError(ErrnoText(errno), 0);
    std::string line;
    std::size_t number = 1, length = 0;
    bool afterCR = false, started = false;
    const auto endLine = [&] {
        onLine({number++, line, length});
        line.clear();
        length = 0;
        started = false;
    };
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file.get());
        if (got == 0) {
            if (std::ferror(file.get()))
                throw CatalogueError(ErrnoText(errno == 0 ? EIO : errno), 0);
            break;
        }
        for (std::size_t i = 0; i < got; ++i) {
            const char c = buffer[i];
            if (c == 26) {
                if (started)
                    endLine();
                return;
            }
            if (c == '\n' && afterCR) {
                afterCR = false;
                continue;
            }
            afterCR = c == '\r';
            if (c == '\n' || c == '\r') {
                endLine();
                continue;
            }
            if (line.size() < 98)
                line += c;
            ++length;
            started = true;
        }
    }
    if (started)
        endLine();
}
