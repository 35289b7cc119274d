/*
 * Supplies the platform's file naming and builds paths from the current directory, which is asked
 * for on every call and not cached. Text is converted between UTF-8 and the standard library's
 * path type at this border.
 */
#include "platform/Paths.h"

#ifdef _WIN32
#include "platform/Errors.h"
#include "platform/windows/Text.h"

#include <windows.h>
#else
#include <filesystem>
#endif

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

std::filesystem::path fileSystemPath(std::string_view utf8) {
    // The char8_t string tells the path constructor that the bytes are UTF-8.
    return {std::u8string(utf8.begin(), utf8.end())};
}

std::string utf8Path(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

} // namespace platform
