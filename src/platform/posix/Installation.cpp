#include "platform/Installation.h"

#include <dlfcn.h>
#include <filesystem>
#include <glob.h>
#include <link.h>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace platform {

std::optional<std::string> systemClientLibrary() {
    // The wildcard stands for the multiarch folder, such as x86_64-linux-gnu. globfree() runs
    // whether or not anything matched, so the path is copied out first.
    glob_t found{};
    std::string path;
    if (::glob("/usr/lib/*/libfbclient.so.2", 0, nullptr, &found) == 0 && found.gl_pathc > 0)
        path = found.gl_pathv[0];
    ::globfree(&found);
    for (const char* candidate : {"/usr/lib64/libfbclient.so.2", "/usr/lib/libfbclient.so.2",
                                  "/usr/local/lib/libfbclient.so.2"})
        if (path.empty() && fs::exists(candidate))
            path = candidate;
    if (path.empty()) {
        // Anywhere else the dynamic linker knows it.
        if (void* handle = ::dlopen("libfbclient.so.2", RTLD_LAZY | RTLD_LOCAL)) {
            // The link map holds the path the linker loaded the library from; it is copied before
            // dlclose() can free it.
            link_map* map = nullptr;
            if (::dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name)
                path = map->l_name;
            ::dlclose(handle);
        }
    }
    if (path.empty())
        return std::nullopt;
    return path;
}

std::string requireSystemClientLibrary() {
    if (std::optional<std::string> path = systemClientLibrary())
        return *path;
    throw std::runtime_error("Firebird klijentska biblioteka (libfbclient.so.2) nije "
                             "instalirana. Instalirajte pakete libfbclient2 i "
                             "firebird3.0-server-core.");
}

std::optional<std::string> programClientLibrary() {
    return std::nullopt;
}

void preparePrivateLockFolder() {
    // The system's Firebird keeps its lock files where its package set it up.
}

std::string executableFolder() {
    // With the error code, a failed read gives an empty string instead of an exception.
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.parent_path().string();
}

InstallMethod installMethod() {
    return InstallMethod::PrepareFolder;
}

} // namespace platform
