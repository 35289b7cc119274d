#include "SystemFacts.h"

#include "FileSizeLimit.h"

#include <filesystem>
#include <iterator>
#include <unistd.h>

namespace testsupport {

bool underWine() {
    return false;
}

std::size_t openHandles() {
    namespace fs = std::filesystem;
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

bool writesThroughReadOnlyMode() {
    return ::geteuid() == 0;
}

void restrictToOwner(const std::string& path) {
    namespace fs = std::filesystem;
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
}

void openToOthers(const std::string& path) {
    namespace fs = std::filesystem;
    fs::permissions(path, fs::perms::group_read, fs::perm_options::add);
}

namespace {

class LimitedFileSize : public FullDisk {
public:
    explicit LimitedFileSize(std::uintmax_t bytes) : m_limit(static_cast<rlim_t>(bytes)) {}

private:
    FileSizeLimit m_limit;
};

} // namespace

std::unique_ptr<FullDisk> FullDisk::at(std::uintmax_t bytes) {
    return std::make_unique<LimitedFileSize>(bytes);
}

} // namespace testsupport
