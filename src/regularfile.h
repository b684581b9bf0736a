// Opening a file to read that must be a regular file. Any file may change between two
// calls: a FIFO put in its place would block the open, a device could be read forever.
// So the kind is checked before opening (no device is ever opened) and again on the
// descriptor opened (nothing slips in between), and opening never waits. The file is
// read as bytes, in binary mode where the system has another.
// regularfile.cpp is the POSIX side, regularfile_windows.cpp the Windows one.
#pragma once

#include <cstddef>
#include <string>

namespace runtime {

// What stands at a path, where it is no regular file.
enum class FileKind { Regular, Folder, Pipe, Device, Socket, Other };

// "a folder", "a named pipe (FIFO)", ...
constexpr const char* FileKindText(FileKind kind)
{
    switch (kind) {
    case FileKind::Regular:
        return "a file";
    case FileKind::Folder:
        return "a folder";
    case FileKind::Pipe:
        return "a named pipe (FIFO)";
    case FileKind::Device:
        return "a device";
    case FileKind::Socket:
        return "a socket";
    case FileKind::Other:
        break;
    }
    return "no file";
}

// An open descriptor of a regular file, closed with the object.
class RegularFile {
public:
    // Opens `path` for reading. Where it cannot be opened, Descriptor() is -1 and Error()
    // the errno; where it is no regular file, Error() is 0 and Kind() says what it is.
    // On Windows the path is UTF-8 (bytes that are not are read in the ANSI code page,
    // as QFile::encodeName writes them there), and a device name (CON, NUL, COM1, ...)
    // is a device in any folder.
    explicit RegularFile(const std::string& path);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    int Descriptor() const { return fd_; }
    int Error() const { return error_; }
    FileKind Kind() const { return kind_; }
    long long Size() const { return size_; }
    // Reads up to `bytes` into `buffer`: how many it read, 0 at the end, -1 with errno set.
    long long Read(char* buffer, std::size_t bytes) const;
    // Hands the descriptor over (a C runtime one on Windows, as QFile::open takes), to be
    // closed by its new owner.
    int Release();

private:
    int fd_ = -1;
    int error_ = 0;
    FileKind kind_ = FileKind::Regular;
    long long size_ = 0;
};

} // namespace runtime
