#include "platform/HomeFolder.h"

#include <cstdlib>

namespace platform::detail {

std::filesystem::path homeFolder() {
    const char* home = std::getenv("HOME");
    return home != nullptr && *home != '\0' ? std::filesystem::path(home) : std::filesystem::path();
}

} // namespace platform::detail
