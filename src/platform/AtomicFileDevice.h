#pragma once
// An AtomicFile behind Qt's device interface, for writers that stream into a QIODevice
// (PDF, data streams) and do not report a failed write themselves.

#include "platform/AtomicFile.h"
#include "platform/Errors.h"

#include <QIODevice>
#include <optional>

namespace platform {

class AtomicFileDevice : public QIODevice {
public:
    // Opened for writing at once; throws IoError as AtomicFile does.
    explicit AtomicFileDevice(std::string target);

    // Throws the first write error, if any (the target is then untouched); otherwise
    // commits as AtomicFile::commit does.
    void commit();
    // Throws the first write error, if any.
    void throwIfFailed() const;
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    AtomicFile m_file;
    std::optional<IoError> m_error;
};

} // namespace platform
