/*
 * Collects written bytes in m_buffer and passes them through flush() to the temporary file the
 * constructor made; commit() flushes the rest before that file takes the target's place.
 */
#include "platform/AtomicFile.h"

#include "platform/Errors.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {

// A size of 0 becomes 1, since write() could never progress with an empty buffer.
AtomicFile::AtomicFile(std::string target, std::size_t bufferSize)
    : m_target(std::move(target)), m_buffer(bufferSize > 0 ? bufferSize : 1) {
    createTemporary();
}

AtomicFile::~AtomicFile() {
    discard();
}

void AtomicFile::write(std::string_view bytes) {
    if (m_file == kNoHandle)
        fail("upis", systemErrorText(EBADF));
    while (!bytes.empty()) {
        // A full buffer waits for the next byte: with size 4, six bytes write out 4 and keep 2.
        if (m_used == m_buffer.size())
            flush();
        const std::size_t n = std::min(bytes.size(), m_buffer.size() - m_used);
        std::memcpy(m_buffer.data() + m_used, bytes.data(), n);
        m_used += n;
        bytes.remove_prefix(n);
    }
}

void AtomicFile::flush() {
    writeOut(std::string_view(m_buffer.data(), m_used));
    m_used = 0;
}

void AtomicFile::commit() {
    if (m_file == kNoHandle)
        fail("upis", systemErrorText(EBADF));
    flush();
    replaceTarget();
}

void AtomicFile::fail(const char* what, const std::string& reason) {
    discard();
    throw fileError(what, m_target, reason);
}

} // namespace platform
