/*
 * Turns a file or an in-memory image into a list of QR codes, each with the place it came from.
 * scanFile reads the bytes, then either has a PDF rendered page by page or decodes a single
 * picture; both ways end in addCodes, which appends to one list. Failures of reading and decoding
 * leave as QrReadError, the type callers catch to refuse one input. Without TALUPEX_QR_IMPORT both
 * scan functions throw that error at once.
 */
#include "exchange/QrDecode.h"

#include "platform/Errors.h"
#include "platform/InputFileDevice.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#ifdef TALUPEX_QR_IMPORT
#include "exchange/PdfPages.h"
#include "exchange/QrScan.h"
#endif

namespace exchange {

QString describe(const QrSource& source) {
    return source.page > 0 ? QStringLiteral("%1, strana %2").arg(source.name).arg(source.page)
                           : source.name;
}

bool qrReadingAvailable() {
#ifdef TALUPEX_QR_IMPORT
    return true;
#else
    return false;
#endif
}

QString qrUnavailableText() {
    return QStringLiteral("Ova verzija programa ne može da čita QR kodove (napravljena je bez "
                          "biblioteka ZXing i QtPdf).");
}

#ifdef TALUPEX_QR_IMPORT
namespace {

// An IoError is rethrown as QrReadError, so that an unreadable file is refused like one that holds
// no picture. The size in the message comes out as 64 MB.
QByteArray readInput(const QString& path) {
    try {
        return platform::readInputFile(
            path, kMaxInputBytes,
            QStringLiteral("%1 je veća od %2 MB").arg(path).arg(kMaxInputBytes / 1024 / 1024));
    } catch (const platform::IoError& e) {
        throw QrReadError(QString::fromUtf8(e.what()));
    }
}

// A PDF begins with its header; a picture may mention one in its text.
bool isPdf(const QByteArray& bytes) {
    return bytes.startsWith("%PDF-");
}

void checkPixels(const QSize& size, const QString& name) {
    // Widened before multiplying: 50,000 × 50,000 is 2,500,000,000, more than a 32-bit int holds.
    // A picture of exactly kMaxImagePixels passes.
    if (qint64{size.width()} * size.height() > kMaxImagePixels)
        throw QrReadError(QStringLiteral("%1: slika ima %2 × %3 tačaka, a program čita najviše %4 "
                                         "miliona")
                              .arg(name)
                              .arg(size.width())
                              .arg(size.height())
                              .arg(kMaxImagePixels / 1'000'000));
}

QImage readImage(const QByteArray& bytes, const QString& name) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Qt's own bound (128 MB) is below what kMaxImagePixels takes at 8 bytes a pixel (16 bits
    // a channel); the picture's size was bounded above already.
    constexpr int kNeededMegabytes =
        static_cast<int>(kMaxImagePixels * 8 / (qint64{1024} * 1024)) + 1;
    // 400,000,000 bytes are 381 whole megabytes, so 382 are asked for. The limit is shared by
    // every QImageReader in the process, hence a higher one is left as it is.
    if (QImageReader::allocationLimit() < kNeededMegabytes)
        QImageReader::setAllocationLimit(kNeededMegabytes);
    if (!reader.canRead())
        throw QrReadError(QStringLiteral("%1 nije slika (PNG, JPEG) ni PDF").arg(name));
    // Asked before decoding: the header's size bounds the memory the picture takes.
    checkPixels(reader.size(), name);
    QImage image = reader.read();
    if (image.isNull())
        throw QrReadError(
            QStringLiteral("%1: slika se ne može pročitati (%2)").arg(name, reader.errorString()));
    return image;
}

void addCodes(std::vector<ScannedCode>& out, const QImage& image, const QrSource& source,
              const std::function<void()>& checkpoint) {
    // Appends, so the pages of a PDF add up in `out` in the order they are rendered.
    for (QByteArray& bytes : readQrCodes(image, checkpoint))
        out.push_back({source, std::move(bytes)});
}

} // namespace
#endif

std::vector<ScannedCode> scanFile(const QString& path, const std::function<void()>& checkpoint) {
    // Local until the end: an error on a later page discards the codes of the earlier ones, so a
    // PDF is read whole or not at all.
    std::vector<ScannedCode> out;
#ifdef TALUPEX_QR_IMPORT
    const QByteArray bytes = readInput(path);
    if (isPdf(bytes))
        renderPdfPages(
            bytes, path,
            [&](int page, const QImage& image) {
                // Pages count from 1, which leaves 0 to mean a picture.
                addCodes(out, image, {path, page}, checkpoint);
            },
            checkpoint);
    else
        addCodes(out, readImage(bytes, path), {path, 0}, checkpoint);
#else
    Q_UNUSED(path)
    Q_UNUSED(checkpoint)
    throw QrReadError(qrUnavailableText());
#endif
    return out;
}

std::vector<ScannedCode> scanImage(const QImage& image, const QrSource& source,
                                   const std::function<void()>& checkpoint) {
    std::vector<ScannedCode> out;
#ifdef TALUPEX_QR_IMPORT
    // The image is already in memory, so this bounds the work of the search, not the memory for
    // decoding.
    checkPixels(image.size(), source.name);
    addCodes(out, image, source, checkpoint);
#else
    Q_UNUSED(image)
    Q_UNUSED(source)
    Q_UNUSED(checkpoint)
    throw QrReadError(qrUnavailableText());
#endif
    return out;
}

} // namespace exchange
