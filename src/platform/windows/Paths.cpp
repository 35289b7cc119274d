#include "platform/Paths.h"

#include "platform/Errors.h"
#include "platform/windows/Text.h"

#include <windows.h>

namespace platform {

std::string currentDirectory() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetCurrentDirectoryW(static_cast<DWORD>(path.size()), path.data());
        if (n == 0)
            throw IoError("Tekući folder nije poznat: " + windowsErrorText(::GetLastError()));
        // Too small a buffer: n is the size it needs, the terminating zero included.
        const bool fits = n < path.size();
        path.resize(n);
        if (fits)
            return windows::narrow(path);
    }
}

PathKind pathKind(std::string_view utf8) {
    // Opened for no access at all, which reads nothing and waits for nothing; a folder
    // opens only with backup semantics.
    const HANDLE handle = ::CreateFileW(
        windows::widen(utf8).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        switch (::GetLastError()) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
            return PathKind::Missing;
        case ERROR_PIPE_BUSY: // a pipe whose every instance is taken
            return PathKind::Other;
        default:
            return PathKind::Unknown;
        }
    }
    PathKind kind = PathKind::Other;
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(handle) == FILE_TYPE_DISK && ::GetFileInformationByHandle(handle, &info))
        kind = info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? PathKind::Folder
                                                                : PathKind::RegularFile;
    ::CloseHandle(handle);
    return kind;
}

} // namespace platform
