#include "report/InputFile.h"

#include "report/ReportError.h"

#include <filesystem>
#include <system_error>

namespace report {

void openRegularFile(QFile& file, const QString& path) {
    // Asked before opening: opening a pipe for reading waits for a writer.
    std::error_code ec;
    const auto status = std::filesystem::status(path.toStdU16String(), ec);
    if (!ec && status.type() != std::filesystem::file_type::regular)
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
