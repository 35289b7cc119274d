/*
 * Collects bytes in a fixed buffer and hands them to the file descriptor when the buffer is full
 * or the file is closed. The caller must end with close(), since that is where the last bytes go
 * out and their errors are reported.
 */
#include "print/FileWriter.h"

#include "platform/BatchCommand.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace print {

// At least one byte of buffer: with none, write() could never copy anything and would not end.
FileWriter::FileWriter(std::string path, std::size_t bufferSize)
    : m_path(std::move(path)), m_buffer(bufferSize > 0 ? bufferSize : 1) {
    m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (m_fd < 0)
        fail("Greška pri otvaranju datoteke za upis", errno);
}

FileWriter::~FileWriter() {
    if (m_fd >= 0)
        ::close(m_fd); // error path: the caller already has the error that brought us here
}

void FileWriter::write(std::string_view bytes) {
    while (!bytes.empty()) {
        // Flushing waits until more bytes need room. With a buffer of 4, "abcdef" writes out
        // "abcd" and keeps "ef".
        if (m_used == m_buffer.size())
            flush();
        std::size_t n = std::min(bytes.size(), m_buffer.size() - m_used);
        std::memcpy(m_buffer.data() + m_used, bytes.data(), n);
        m_used += n;
        bytes.remove_prefix(n);
    }
}

void FileWriter::flush() {
    const char* data = m_buffer.data();
    std::size_t left = m_used;
    while (left > 0) {
        ssize_t n = ::write(m_fd, data, left);
        if (n < 0) {
            // A signal interrupted the call before anything was written; the same bytes are tried
            // again.
            if (errno == EINTR)
                continue;
            fail("Greška pri upisu u datoteku", errno);
        }
        if (n == 0)
            fail("Greška pri upisu u datoteku", ENOSPC);
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    m_used = 0;
}

void FileWriter::close() {
    if (m_fd < 0)
        return;
    // If this throws, m_fd is still set and the destructor closes the descriptor.
    flush();
    int fd = m_fd;
    m_fd = -1;
    // The descriptor is gone after close() even when it reports an error, so it is never
    // closed twice.
    if (::close(fd) != 0)
        fail("Greška pri zatvaranju datoteke", errno);
}

// The error number comes as an argument, so building the message cannot overwrite it.
void FileWriter::fail(const char* what, int error) {
    throw platform::IoError(std::string(what) + " " + m_path + ": " + std::strerror(error));
}

} // namespace print
