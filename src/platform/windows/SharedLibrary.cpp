#include "platform/SharedLibrary.h"

#include "platform/Errors.h"
#include "platform/windows/Text.h"

#include <windows.h>

namespace platform {

void* loadLibrarySymbol(const std::string& path, const char* symbol, std::string& error) {
    // A relative path names a file in the current directory, as everywhere in the program.
    const std::wstring wide = windows::widen(path);
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (n == 0) {
            error = windowsErrorText(::GetLastError());
            return nullptr;
        }
        const bool fits = n < full.size();
        full.resize(n);
        if (fits)
            break;
    }
    // The libraries it needs come from its own folder and the system's, never from the
    // program's search path or the current directory.
    const HMODULE library = ::LoadLibraryExW(
        full.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!library) {
        error = windowsErrorText(::GetLastError());
        return nullptr;
    }
    const FARPROC address = ::GetProcAddress(library, symbol);
    if (!address) {
        error = std::string("nema ") + symbol;
        return nullptr;
    }
    return reinterpret_cast<void*>(address);
}

void keepLoadedUntilExit(const char* fileName) {
    HMODULE module = nullptr;
    ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN, windows::widen(fileName).c_str(), &module);
}

} // namespace platform
