#include "platform/Locale.h"

#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <strings.h>

namespace platform {

void useUtf8Locale() {
    std::setlocale(LC_ALL, "");
    const char* codeset = ::nl_langinfo(CODESET);
    if (codeset != nullptr &&
        (::strcasecmp(codeset, "UTF-8") == 0 || ::strcasecmp(codeset, "UTF8") == 0))
        return;
    // Only the character set changes; messages, collation and the like stay the user's.
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr)
        std::setlocale(LC_CTYPE, "en_US.UTF-8");
}

} // namespace platform
