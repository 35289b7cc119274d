/*
 * Keeps spilled data in a temporary file that loses its name right after creation, so the system
 * frees its space once the descriptor closes, even after a crash. Reads and writes carry their own
 * offsets and share no file position.
 */
#include "platform/SpillFile.h"

#include "platform/Errors.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

SpillFile::SpillFile(const std::string& folder) {
    std::string name = folder + "/talupex-strane-XXXXXX";
    // mkostemp() replaces the X's in place, so the name must be writable.
    m_file = ::mkostemp(name.data(), O_CLOEXEC);
    if (m_file < 0)
        throw IoError(systemErrorText(errno));
    (void)::unlink(name.c_str());
}

SpillFile::~SpillFile() {
    ::close(m_file);
}

void SpillFile::writeAt(std::uint64_t offset, const char* data, std::size_t size) {
    for (std::size_t done = 0; done < size;) {
        // After 3 of 10 bytes at offset 100, the next call writes 7 at 103.
        const ssize_t n =
            ::pwrite(m_file, data + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw IoError(systemErrorText(n < 0 ? errno : ENOSPC));
        done += static_cast<std::size_t>(n);
    }
}

void SpillFile::readAt(std::uint64_t offset, char* data, std::size_t size) const {
    for (std::size_t done = 0; done < size;) {
        const ssize_t n =
            ::pread(m_file, data + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw IoError(systemErrorText(errno));
        // The file ends before the requested range does.
        if (n == 0)
            throw IoError(kShorter);
        done += static_cast<std::size_t>(n);
    }
}

} // namespace platform
