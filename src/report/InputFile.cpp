#include "report/InputFile.h"

#include "platform/Paths.h"
#include "report/ReportError.h"

namespace report {

void openRegularFile(QFile& file, const QString& path) {
    // Asked before opening: opening a pipe for reading waits for a writer.
    const platform::PathKind kind = platform::pathKind(path.toStdString());
    if (kind == platform::PathKind::Folder || kind == platform::PathKind::Other)
        throw ReportError(QStringLiteral("%1 nije obična datoteka").arg(path), path);
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(
            QStringLiteral("%1 se ne može otvoriti: %2").arg(path, file.errorString()), path);
}

QByteArray readRegularFile(const QString& path, qint64 maxBytes, const QString& tooLarge) {
    QFile file;
    openRegularFile(file, path);
    if (file.size() > maxBytes)
        throw ReportError(tooLarge, path);
    // One byte past the limit tells a file that grew, or lied about its size.
    QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes)
        throw ReportError(tooLarge, path);
    if (file.error() != QFileDevice::NoError)
        throw ReportError(
            QStringLiteral("%1 se ne može pročitati: %2").arg(path, file.errorString()), path);
    return bytes;
}

} // namespace report
