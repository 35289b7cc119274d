#include "platform/FileAccess.h"

#include "platform/Paths.h"

#include <filesystem>

namespace platform {

bool onlyOwnerCanRead(const std::string& path) {
    using std::filesystem::perms;
    std::error_code ec;
    const perms mode = std::filesystem::status(fileSystemPath(path), ec).permissions();
    return !ec && (mode & (perms::group_all | perms::others_all)) == perms::none;
}

std::string ownerOnlyInstruction(std::string_view fileName) {
    return "chmod 600 " + std::string(fileName);
}

} // namespace platform
