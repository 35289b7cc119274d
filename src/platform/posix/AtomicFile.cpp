#include "platform/AtomicFile.h"

#include "platform/Errors.h"
#include "platform/TemporaryNames.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kCreateAttempts = 100;

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Removes the stale temporary files of earlier writers of `target` that were killed.
// Best effort: whatever cannot be read or removed stays.
void removeStaleTemporaries(const std::string& target) noexcept {
    const auto [folder, prefix] = detail::temporaryPattern(target);
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        if (!detail::isTemporaryOf(entry->d_name, prefix))
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            now - st.st_mtime > detail::kStaleAfterSeconds)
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

void AtomicFile::createTemporary() {
    const mode_t mode = 0666; // narrowed by the umask, as for any new file
    struct stat old {};
    const bool exists = ::lstat(m_target.c_str(), &old) == 0;
    const bool keepMode = exists && S_ISREG(old.st_mode);
    // What could not be replaced is refused before anything is written: a folder in the
    // way, a file its owner marked read-only, or a device, pipe or socket (a regular file
    // would take its place).
    if (exists && S_ISDIR(old.st_mode))
        fail("otvaranje za upis", systemErrorText(EISDIR));
    if (exists && !S_ISREG(old.st_mode) && !S_ISLNK(old.st_mode))
        fail("otvaranje za upis", "nije obična datoteka");
    if (keepMode && ::access(m_target.c_str(), W_OK) != 0)
        fail("otvaranje za upis", systemErrorText(errno));
    removeStaleTemporaries(m_target);
    for (int attempt = 0; m_file < 0; ++attempt) {
        m_temporary = detail::temporaryName(m_target);
        m_file =
            ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (m_file < 0 && (errno != EEXIST || attempt + 1 == kCreateAttempts)) {
            const int error = errno;
            m_temporary.clear();
            fail("stvaranje privremene datoteke", systemErrorText(error));
        }
    }
    if (keepMode && ::fchmod(m_file, old.st_mode & 07777) != 0)
        fail("prava pristupa", systemErrorText(errno));
}

void AtomicFile::discard() noexcept {
    if (m_file >= 0)
        ::close(m_file); // an error path: the caller already has the error that brought us here
    m_file = -1;
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
    m_temporary.clear();
}

void AtomicFile::writeOut(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(m_file, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail("upis", systemErrorText(errno));
        }
        if (n == 0)
            fail("upis", systemErrorText(ENOSPC));
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void AtomicFile::replaceTarget() {
    if (::fsync(m_file) != 0)
        fail("upis", systemErrorText(errno));
    const int fd = m_file;
    m_file = -1;
    // The descriptor is gone after close() even when it reports an error.
    if (::close(fd) != 0)
        fail("upis", systemErrorText(errno));
    if (std::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        fail("zamena", systemErrorText(errno));
    m_temporary.clear();
    syncFolder(folderOf(m_target));
}

} // namespace platform
