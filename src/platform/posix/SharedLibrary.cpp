#include "platform/SharedLibrary.h"

#include <dlfcn.h>

namespace platform {

void* loadLibrarySymbol(const std::string& path, const char* symbol, std::string& error) {
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        error = why ? why : "nepoznat razlog";
        return nullptr;
    }
    void* address = ::dlsym(handle, symbol);
    if (!address)
        error = std::string("nema ") + symbol;
    return address;
}

void keepLoadedUntilExit(const char* /*fileName*/) {
    // Firebird's engine on Linux waits for its threads before it is unloaded.
}

} // namespace platform
