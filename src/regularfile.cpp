// POSIX only; the Windows twin is regularfile_windows.cpp.
#include "regularfile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace runtime {

namespace {

FileKind KindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return FileKind::Regular;
    if (S_ISDIR(mode))
        return FileKind::Folder;
    if (S_ISFIFO(mode))
        return FileKind::Pipe;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return FileKind::Device;
    if (S_ISSOCK(mode))
        return FileKind::Socket;
    return FileKind::Other;
}

} // namespace

RegularFile::RegularFile(const std::string& path)
{
    if (path.find('\0') != std::string::npos) { // the system would see only the bytes before it
        error_ = ENOENT;
        return;
    }
    struct stat status;
    if (::stat(path.c_str(), &status) != 0) {
        error_ = errno;
        return;
    }
    kind_ = KindOf(status.st_mode);
    if (kind_ != FileKind::Regular)
        return;
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    if (::fstat(fd_, &status) != 0 || (kind_ = KindOf(status.st_mode)) != FileKind::Regular) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    size_ = status.st_size;
}

long long RegularFile::Read(char* buffer, std::size_t bytes) const
{
    for (;;) {
        const ssize_t got = ::read(fd_, buffer, bytes);
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

RegularFile::~RegularFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

int RegularFile::Release()
{
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

} // namespace runtime
