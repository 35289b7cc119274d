#include "platform/Locale.h"

#include <windows.h>

namespace platform {

// Windows hands file names to the program as UTF-16 whatever the locale; only the
// console must show the program's UTF-8 output as such.
void useUtf8Locale() {
    ::SetConsoleOutputCP(CP_UTF8);
}

} // namespace platform
