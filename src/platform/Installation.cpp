/*
 * Looks for a shipped folder in the installed layout first, then in the source tree, and returns
 * the first that exists.
 */
#include "platform/Installation.h"

#include "platform/Paths.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

std::string shippedFolder(const std::string& name) {
    std::vector<fs::path> candidates;
    if (const std::string exe = executableFolder(); !exe.empty())
        candidates.push_back(fileSystemPath(exe) / ".." / "share" / "talupex" /
                             fileSystemPath(name));
    candidates.push_back(fileSystemPath(TALUPEX_SOURCE_ROOT) / fileSystemPath(name));
    for (const fs::path& c : candidates) {
        std::error_code ec;
        // With ec given, a candidate that cannot be examined counts as absent instead of throwing.
        if (fs::is_directory(c, ec))
            return utf8Path(c.lexically_normal());
    }
    return {};
}

} // namespace platform
