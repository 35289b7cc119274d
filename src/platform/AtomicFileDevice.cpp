/*
 * Hands the bytes Qt writes to an AtomicFile and keeps the first IoError until commit() or
 * throwIfFailed() throws it.
 */
#include "platform/AtomicFileDevice.h"

namespace platform {

AtomicFileDevice::AtomicFileDevice(std::string target) : m_file(std::move(target)) {
    // Unbuffered, so Qt holds back no bytes of its own.
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

void AtomicFileDevice::commit() {
    close();
    // Must come before m_file.commit(), or a file with missing bytes would replace the target.
    throwIfFailed();
    m_file.commit();
}

void AtomicFileDevice::throwIfFailed() const {
    if (m_error)
        throw *m_error;
}

qint64 AtomicFileDevice::readData(char*, qint64) {
    return -1;
}

qint64 AtomicFileDevice::writeData(const char* data, qint64 size) {
    if (m_error)
        return -1;
    try {
        m_file.write(std::string_view(data, static_cast<std::size_t>(size)));
    } catch (const IoError& e) {
        // Kept for commit(): Qt's writers go on after a failed write without telling.
        m_error = e;
        setErrorString(QString::fromUtf8(e.what()));
        return -1;
    }
    return size;
}

} // namespace platform
