#pragma once
// An InputFile through Qt: its whole content as a QByteArray, or a device for readers that
// stream from a QIODevice (data streams).

#include "platform/InputFile.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace platform {

// The whole content of the regular file `path`, as InputFile::readAll reads it.
QByteArray readInputFile(const QString& path, qint64 maxBytes, const QString& tooLarge);

// Read only, from the start on; no limit but what its reader keeps.
class InputFileDevice : public QIODevice {
public:
    // Opened for reading at once; throws IoError as InputFile does. A read that fails later
    // fails the device's read, with the message as its errorString().
    explicit InputFileDevice(const QString& path);

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    InputFile m_file;
};

} // namespace platform
