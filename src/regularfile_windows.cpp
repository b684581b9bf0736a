// Windows only; the POSIX twin is regularfile.cpp.
#include "regularfile.h"

#include <cerrno>
#include <cwctype>
#include <string_view>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace runtime {

namespace {

// The errno a POSIX system gives for the same failure: callers word them alike.
int ErrnoOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return ENOENT;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    default:
        return EIO;
    }
}

std::wstring Wide(const std::string& path)
{
    const auto convert = [&](UINT page, DWORD flags) {
        const int size = static_cast<int>(path.size());
        const int wide = MultiByteToWideChar(page, flags, path.data(), size, nullptr, 0);
        std::wstring result(static_cast<std::size_t>(wide), L'\0');
        if (wide > 0)
            MultiByteToWideChar(page, flags, path.data(), size, result.data(), wide);
        return result;
    };
    std::wstring result = convert(CP_UTF8, MB_ERR_INVALID_CHARS);
    return result.empty() && !path.empty() ? convert(CP_ACP, 0) : result;
}

// CON, PRN, AUX, NUL, COM0-COM9, LPT0-LPT9 (with or without an extension, with blanks
// after the name), CONIN$ and CONOUT$ name devices in every folder; \\.\ names the
// device namespace, where pipes live too.
FileKind KindOfName(const std::wstring& path)
{
    if (path.rfind(L"\\\\.\\", 0) == 0 || path.rfind(L"//./", 0) == 0) {
        const std::wstring_view rest = std::wstring_view(path).substr(4);
        return rest.size() >= 5 && _wcsnicmp(rest.data(), L"pipe", 4) == 0 && (rest[4] == L'\\' || rest[4] == L'/')
                   ? FileKind::Pipe
                   : FileKind::Device;
    }
    std::wstring_view name = path;
    if (const std::size_t slash = name.find_last_of(L"\\/:"); slash != std::wstring_view::npos)
        name.remove_prefix(slash + 1);
    name = name.substr(0, name.find(L'.'));
    while (!name.empty() && name.back() == L' ')
        name.remove_suffix(1);
    std::wstring upper(name);
    for (wchar_t& c : upper)
        c = static_cast<wchar_t>(std::towupper(c));
    for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"})
        if (upper == device)
            return FileKind::Device;
    if (upper.size() == 4 && (upper.rfind(L"COM", 0) == 0 || upper.rfind(L"LPT", 0) == 0) &&
        ((upper[3] >= L'0' && upper[3] <= L'9') || upper[3] == L'\u00b9' || upper[3] == L'\u00b2' ||
         upper[3] == L'\u00b3'))
        return FileKind::Device;
    return FileKind::Regular;
}

FileKind KindOfHandle(HANDLE handle)
{
    switch (GetFileType(handle)) {
    case FILE_TYPE_DISK: {
        BY_HANDLE_FILE_INFORMATION information;
        if (!GetFileInformationByHandle(handle, &information))
            return FileKind::Other;
        return information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? FileKind::Folder : FileKind::Regular;
    }
    case FILE_TYPE_PIPE:
        return FileKind::Pipe;
    case FILE_TYPE_CHAR:
        return FileKind::Device;
    default:
        return FileKind::Other;
    }
}

} // namespace

RegularFile::RegularFile(const std::string& path)
{
    if (path.find('\0') != std::string::npos) { // the system would see only the bytes before it
        error_ = ENOENT;
        return;
    }
    const std::wstring name = Wide(path);
    if ((kind_ = KindOfName(name)) != FileKind::Regular)
        return;
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        error_ = ErrnoOf(GetLastError());
        return;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        kind_ = FileKind::Folder;
        return;
    }
    // Others may read, write, rename and delete it meanwhile, as on POSIX.
    const HANDLE handle =
        CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A folder put in its place meanwhile cannot be opened so.
        const DWORD now = GetFileAttributesW(name.c_str());
        if (now != INVALID_FILE_ATTRIBUTES && (now & FILE_ATTRIBUTE_DIRECTORY))
            kind_ = FileKind::Folder;
        else
            error_ = ErrnoOf(error);
        return;
    }
    LARGE_INTEGER size;
    if ((kind_ = KindOfHandle(handle)) != FileKind::Regular || !GetFileSizeEx(handle, &size)) {
        CloseHandle(handle);
        return;
    }
    fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd_ < 0) {
        error_ = EMFILE;
        CloseHandle(handle);
        return;
    }
    size_ = size.QuadPart;
}

long long RegularFile::Read(char* buffer, std::size_t bytes) const
{
    const unsigned most = bytes > (1u << 30) ? 1u << 30 : static_cast<unsigned>(bytes);
    return _read(fd_, buffer, most);
}

RegularFile::~RegularFile()
{
    if (fd_ >= 0)
        _close(fd_);
}

int RegularFile::Release()
{
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

} // namespace runtime
