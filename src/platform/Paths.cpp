#include "platform/Paths.h"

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

std::string inCurrentDirectory(std::string_view name) {
    std::string path = currentDirectory();
    path.push_back(pathSeparator());
    path.append(name);
    return path;
}

std::filesystem::path fileSystemPath(std::string_view utf8) {
    return {std::u8string(utf8.begin(), utf8.end())};
}

std::string utf8Path(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

} // namespace platform
