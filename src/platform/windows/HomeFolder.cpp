#include "platform/HomeFolder.h"

#include <cstdlib>

namespace platform::detail {

std::filesystem::path homeFolder() {
    const wchar_t* home = ::_wgetenv(L"USERPROFILE");
    return home != nullptr && *home != L'\0' ? std::filesystem::path(home)
                                             : std::filesystem::path();
}

} // namespace platform::detail
