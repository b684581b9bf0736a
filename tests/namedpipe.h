// A Windows named pipe held open for the length of a test: what stands where a file
// should be, as a FIFO does on Linux.
#pragma once

#ifdef _WIN32
#include <string>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN // no "byte" of its own, which tests use as a name
#endif
#include <windows.h>

class NamedPipe {
public:
    // \\.\pipe\<name>-<process id>, so that tests running at once do not meet.
    explicit NamedPipe(const std::string& name)
        : path_("\\\\.\\pipe\\" + name + "-" + std::to_string(GetCurrentProcessId())),
          handle_(CreateNamedPipeA(path_.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0,
                                   nullptr))
    {
    }
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;
    ~NamedPipe()
    {
        if (IsOpen())
            CloseHandle(handle_);
    }
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    HANDLE handle_;
};
#endif
