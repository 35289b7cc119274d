#include "platform/Locale.h"

#include <cstdio>
#include <cstdlib>
#include <windows.h>

namespace platform {

namespace {

// The console's code page before the program changed it: the console outlives the
// program, and the shell and the programs run after it write in their own.
UINT previousOutputCodePage = 0;

void restoreOutputCodePage() {
    std::fflush(nullptr);
    ::SetConsoleOutputCP(previousOutputCodePage);
}

} // namespace

// Windows hands file names to the program as UTF-16 whatever the locale; only the
// console must show the program's UTF-8 output as such, until the program ends.
void useUtf8Locale() {
    const UINT current = ::GetConsoleOutputCP(); // 0 without a console
    if (previousOutputCodePage != 0 || current == 0 || current == CP_UTF8 ||
        !::SetConsoleOutputCP(CP_UTF8))
        return;
    previousOutputCodePage = current;
    std::atexit(restoreOutputCodePage);
}

} // namespace platform
