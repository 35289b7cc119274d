#include "platform/Paths.h"

namespace platform {

std::string currentDirectory() {
    return std::filesystem::current_path().string();
}

PathKind pathKind(std::string_view utf8) {
    namespace fs = std::filesystem;
    std::error_code ec;
    switch (fs::status(fileSystemPath(utf8), ec).type()) {
    case fs::file_type::not_found:
        return PathKind::Missing;
    case fs::file_type::regular:
        return PathKind::RegularFile;
    case fs::file_type::directory:
        return PathKind::Folder;
    default:
        return ec ? PathKind::Unknown : PathKind::Other;
    }
}

} // namespace platform
