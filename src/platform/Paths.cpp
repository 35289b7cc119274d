#include "platform/Paths.h"

#ifdef _WIN32
#include "platform/Errors.h"
#include "platform/windows/Text.h"

#include <windows.h>
#endif
#include <filesystem>

namespace platform {

char pathSeparator() {
#ifdef _WIN32
    return '\\';
#else
    return '/';
#endif
}

std::string_view clientLibraryName() {
#if defined(_WIN32)
    return "fbclient.dll";
#elif defined(__APPLE__)
    return "libfbclient.dylib";
#else
    return "libfbclient.so";
#endif
}

std::string currentDirectory() {
#ifdef _WIN32
    std::wstring path(MAX_PATH, L'\0');
    // Repeats because the folder can change to one with a longer path between two calls.
    for (;;) {
        const DWORD n = ::GetCurrentDirectoryW(static_cast<DWORD>(path.size()), path.data());
        if (n == 0)
            throw IoError("Tekući folder nije poznat: " + windowsErrorText(::GetLastError()));
        // Too small a buffer: n is the size it needs, the terminating zero included.
        const bool fits = n < path.size();
        // Cuts the buffer to the text on success, or enlarges it for the next try.
        path.resize(n);
        if (fits)
            return windows::narrow(path);
    }
#else
    return std::filesystem::current_path().string();
#endif
}

std::string inCurrentDirectory(std::string_view name) {
    std::string path = currentDirectory();
    path.push_back(pathSeparator());
    path.append(name);
    return path;
}

PathKind pathKind(std::string_view utf8) {
#ifdef _WIN32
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
#else
    namespace fs = std::filesystem;
    std::error_code ec;
    switch (fs::status(fileSystemPath(utf8), ec).type()) {
    case fs::file_type::not_found:
        return PathKind::Missing;
    case fs::file_type::regular:
        return PathKind::RegularFile;
    case fs::file_type::directory:
        return PathKind::Folder;
    default:
        return ec ? PathKind::Unknown : PathKind::Other;
    }
#endif
}

std::filesystem::path fileSystemPath(std::string_view utf8) {
    // The char8_t string tells the path constructor that the bytes are UTF-8.
    return {std::u8string(utf8.begin(), utf8.end())};
}

std::string utf8Path(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

} // namespace platform
