#include "platform/Paths.h"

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
    return std::filesystem::current_path().string();
}

std::string inCurrentDirectory(std::string_view name) {
    std::string path = currentDirectory();
    path.push_back(pathSeparator());
    path.append(name);
    return path;
}

} // namespace platform
