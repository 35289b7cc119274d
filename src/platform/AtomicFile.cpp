#include "platform/AtomicFile.h"

#include "platform/Errors.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <string_view>
#include <utility>

#ifdef _WIN32
#error "Atomic file replacement not built on this platform yet"
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

constexpr int kCreateAttempts = 100;

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kRandomLetters = 12;
// A writer that was killed leaves its temporary file; one this old is nobody's any more
// (a live writer touches its file with every buffer it writes).
constexpr std::time_t kStaleAfterSeconds = 60;

// "folder/" and ".name." of the temporary files beside `target`.
std::pair<std::string, std::string> temporaryPrefix(const std::string& target) {
    const std::size_t slash = target.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    return {target.substr(0, nameStart), "." + target.substr(nameStart) + "."};
}

// A hidden name beside the target that nobody can guess ahead of time.
std::string temporaryName(const std::string& target) {
    std::random_device random; // the kernel's random source
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    auto [folder, prefix] = temporaryPrefix(target);
    std::string name = folder + prefix;
    for (std::size_t i = 0; i < kRandomLetters; ++i)
        name += kLetters[pick(random)];
    return name;
}

bool isTemporaryOf(std::string_view entry, std::string_view prefix) {
    if (entry.size() != prefix.size() + kRandomLetters || !entry.starts_with(prefix))
        return false;
    entry.remove_prefix(prefix.size());
    return entry.find_first_not_of(std::string_view(kLetters, sizeof kLetters - 1)) ==
           std::string_view::npos;
}

// Removes the stale temporary files of earlier writers of `target` that were killed.
// Best effort: whatever cannot be read or removed stays.
void removeStaleTemporaries(const std::string& target) noexcept {
    const auto [folder, prefix] = temporaryPrefix(target);
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTemporaryOf(entry->d_name, prefix))
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            now - st.st_mtime > kStaleAfterSeconds)
            (void)::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

// Makes the rename itself durable. Some file systems cannot sync a folder; the file is
// already in place then, so this stays best effort.
void syncFolder(const std::string& folder) noexcept {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    ::close(fd);
}

} // namespace

AtomicFile::AtomicFile(std::string target, std::size_t bufferSize)
    : m_target(std::move(target)), m_buffer(bufferSize > 0 ? bufferSize : 1) {
    const mode_t mode = 0666; // narrowed by the umask, as for any new file
    struct stat old {};
    const bool exists = ::lstat(m_target.c_str(), &old) == 0;
    const bool keepMode = exists && S_ISREG(old.st_mode);
    // What could not be replaced is refused before anything is written: a folder in the
    // way, or a file its owner marked read-only.
    if (exists && S_ISDIR(old.st_mode))
        fail("otvaranje za upis", EISDIR);
    if (keepMode && ::access(m_target.c_str(), W_OK) != 0)
        fail("otvaranje za upis", errno);
    removeStaleTemporaries(m_target);
    for (int attempt = 0; m_fd < 0; ++attempt) {
        m_temporary = temporaryName(m_target);
        m_fd =
            ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (m_fd < 0 && (errno != EEXIST || attempt + 1 == kCreateAttempts)) {
            const int error = errno;
            m_temporary.clear();
            fail("stvaranje privremene datoteke", error);
        }
    }
    if (keepMode && ::fchmod(m_fd, old.st_mode & 07777) != 0)
        fail("prava pristupa", errno);
}

AtomicFile::~AtomicFile() {
    discard();
}

void AtomicFile::discard() noexcept {
    if (m_fd >= 0)
        ::close(m_fd); // an error path: the caller already has the error that brought us here
    m_fd = -1;
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
    m_temporary.clear();
}

void AtomicFile::write(std::string_view bytes) {
    if (m_fd < 0)
        fail("upis", EBADF);
    while (!bytes.empty()) {
        if (m_used == m_buffer.size())
            flush();
        const std::size_t n = std::min(bytes.size(), m_buffer.size() - m_used);
        std::memcpy(m_buffer.data() + m_used, bytes.data(), n);
        m_used += n;
        bytes.remove_prefix(n);
    }
}

void AtomicFile::flush() {
    const char* data = m_buffer.data();
    std::size_t left = m_used;
    while (left > 0) {
        const ssize_t n = ::write(m_fd, data, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail("upis", errno);
        }
        if (n == 0)
            fail("upis", ENOSPC);
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    m_used = 0;
}

void AtomicFile::commit() {
    if (m_fd < 0)
        fail("upis", EBADF);
    flush();
    if (::fsync(m_fd) != 0)
        fail("upis", errno);
    const int fd = m_fd;
    m_fd = -1;
    // The descriptor is gone after close() even when it reports an error.
    if (::close(fd) != 0)
        fail("upis", errno);
    if (std::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        fail("zamena", errno);
    m_temporary.clear();
    syncFolder(folderOf(m_target));
}

void AtomicFile::fail(const char* what, int error) {
    discard();
    throw IoError("Greška pri radu sa datotekom (" + std::string(what) +
                  "): " + pathForMessage(m_target) + ": " + systemErrorText(error));
}

} // namespace platform
