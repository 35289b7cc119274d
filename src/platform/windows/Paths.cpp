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

} // namespace platform
