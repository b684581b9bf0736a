// Opening a file to read that must be a regular file. Any file may change between two
// calls: a FIFO put in its place would block the open, a device could be read forever.
// So the kind is checked before opening (no device is ever opened) and again on the
// descriptor opened (nothing slips in between), and opening never waits.
#pragma once

#include <string>

namespace runtime {

// What stands at a path, where it is no regular file.
enum class FileKind { Regular, Folder, Pipe, Device, Socket, Other };

// "a folder", "a named pipe (FIFO)", ...
const char* FileKindText(FileKind kind);

// An open descriptor of a regular file, closed with the object.
class RegularFile {
public:
    // Opens `path` for reading. Where it cannot be opened, Descriptor() is -1 and Error()
    // the errno; where it is no regular file, Error() is 0 and Kind() says what it is.
    explicit RegularFile(const std::string& path);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    int Descriptor() const { return fd_; }
    int Error() const { return error_; }
    FileKind Kind() const { return kind_; }
    long long Size() const { return size_; }
    // Hands the descriptor over, to be closed by its new owner.
    int Release();

private:
    int fd_ = -1;
    int error_ = 0;
    FileKind kind_ = FileKind::Regular;
    long long size_ = 0;
};

} // namespace runtime
