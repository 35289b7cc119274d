#include "platform/InputFileDevice.h"

#include "platform/Errors.h"

namespace platform {

QByteArray readInputFile(const QString& path, qint64 maxBytes, const QString& tooLarge) {
    InputFile file(path.toStdString());
    QByteArray bytes;
    file.readAll(static_cast<std::size_t>(maxBytes), tooLarge.toStdString(),
                 [&bytes](std::size_t size) {
                     bytes.resize(static_cast<qsizetype>(size));
                     return bytes.data();
                 });
    return bytes;
}

InputFileDevice::InputFileDevice(const QString& path) : m_file(path.toStdString()) {
    QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 InputFileDevice::readData(char* data, qint64 maxSize) {
    try {
        return static_cast<qint64>(m_file.read(data, static_cast<std::size_t>(maxSize)));
    } catch (const IoError& e) {
        setErrorString(QString::fromUtf8(e.what()));
        return -1;
    }
}

qint64 InputFileDevice::writeData(const char*, qint64) {
    return -1;
}

} // namespace platform
