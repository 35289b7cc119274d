#include "platform/Paths.h"

namespace platform {

std::string currentDirectory() {
    return std::filesystem::current_path().string();
}

} // namespace platform
