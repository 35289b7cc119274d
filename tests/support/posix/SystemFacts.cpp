/*
 * Answers the tests' questions about a POSIX system and prepares what they need there: file modes
 * through std::filesystem, commands through the shell, and plain constants where the answer is
 * fixed. The two factories return private subclasses through their base types, so a test sees just
 * FullDisk or SpecialFiles.
 */
#include "SystemFacts.h"

#include "FileSizeLimit.h"

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

bool underWine() {
    return false;
}

std::size_t openHandles() {
    namespace fs = std::filesystem;
    // The listing holds a descriptor of its own, which is counted too, so compare two results
    // rather than read one as exact.
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

bool writesThroughReadOnlyMode() {
    // Root passes over the mode bits, so a read-only file does not stop its writes.
    return ::geteuid() == 0;
}

void restrictToOwner(const std::string& path) {
    namespace fs = std::filesystem;
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
}

void openToOthers(const std::string& path) {
    namespace fs = std::filesystem;
    // Added to the mode in place: 0600 becomes 0640.
    fs::permissions(path, fs::perms::group_read, fs::perm_options::add);
}

std::string nativePath(const std::string& path) {
    return path;
}

std::string environmentPath(const std::string& path) {
    return path;
}

bool runCommand(const std::string& command, const std::string& argument) {
    // Quoted for the shell; the tests' commands and arguments hold no quote.
    return std::system(("'" + command + "' '" + argument + "' >/dev/null").c_str()) == 0;
}

bool databaseFolderNameWorks(const std::string& /*name*/) {
    return true;
}

void setEnvironment(const char* name, const char* value) {
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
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

namespace {

class Fifo : public SpecialFiles {
public:
    explicit Fifo(const std::string& folder) {
        device = "/dev/zero";
        pipe = "fifo.csv"; // named as the tests' own files are, from the folder
        // mkfifo refuses a name that exists, so a second Fifo in the same folder throws.
        if (::mkfifo((folder + "/" + pipe).c_str(), 0600) != 0)
            throw std::runtime_error("no FIFO in " + folder);
    }
};

} // namespace

std::unique_ptr<SpecialFiles> SpecialFiles::in(const std::string& folder) {
    return std::make_unique<Fifo>(folder);
}

} // namespace testsupport
