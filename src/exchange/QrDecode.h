#pragma once
// QR codes read from the files a user names (PNG, JPEG or PDF, every code of every page) or
// from an image in memory, as raw bytes: what they mean is for the caller to say.

#include <QByteArray>
#include <QString>
#include <functional>
#include <stdexcept>
#include <vector>

class QImage;

namespace exchange {

// Where a code was found: a file, and the page of a PDF (0 for an image).
struct QrSource {
    QString name;
    int page = 0;
};

// "racun.pdf, strana 2", or the name alone.
QString describe(const QrSource& source);

struct ScannedCode {
    QrSource source;
    QByteArray bytes; // exactly as the symbol holds them
};

// A file that cannot be read, or a build without a QR reader; the message is Serbian and
// names the file.
class QrReadError : public std::runtime_error {
public:
    explicit QrReadError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Input bounds: files are read whole into memory, pages are rasterised one at a time.
inline constexpr qint64 kMaxInputBytes = qint64{64} * 1024 * 1024;
inline constexpr int kMaxPdfPages = 100;
inline constexpr qint64 kMaxImagePixels = 50'000'000;
// Enough for a 25 mm code of QR version 13 (69 modules): over 4 pixels a module.
inline constexpr int kPdfDotsPerInch = 300;
// A page larger than A4 is rasterised at less than kPdfDotsPerInch, so that a hundred huge
// pages take as long as a hundred letters.
inline constexpr qint64 kMaxPdfPagePixels = 9'000'000;
// How long the PDF library may take to open a file or draw one page before it is stopped.
inline constexpr int kPdfStepSeconds = 20;

// Whether this build reads QR codes (the Windows build has no ZXing and no QtPdf).
bool qrReadingAvailable();
// What the program says in a build that does not.
QString qrUnavailableText();

// Every QR code of the file, page by page, each page top to bottom. Only a regular file
// is read, at most kMaxInputBytes of it; a PDF has at most kMaxPdfPages pages, rasterised at
// kPdfDotsPerInch (less for a page too large for kMaxPdfPagePixels) in a child process that
// is stopped after kPdfStepSeconds of one step. `checkpoint` runs often (between pages and
// parts of a picture) and may throw to stop. Throws QrReadError.
std::vector<ScannedCode> scanFile(const QString& path, const std::function<void()>& checkpoint);

// Every QR code of an image (pasted or dropped), top to bottom. Throws QrReadError.
std::vector<ScannedCode> scanImage(const QImage& image, const QrSource& source,
                                   const std::function<void()>& checkpoint);

} // namespace exchange
