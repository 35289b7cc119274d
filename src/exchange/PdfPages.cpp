#include "exchange/PdfPages.h"

#include "exchange/QrDecode.h"

#include <QBuffer>
#include <QImage>
#include <QPdfDocument>
#include <cmath>

namespace exchange {
namespace {

QString loadProblem(QPdfDocument::Error error) {
    switch (error) {
    case QPdfDocument::Error::IncorrectPassword:
        return QStringLiteral("zaštićen je lozinkom");
    case QPdfDocument::Error::UnsupportedSecurityScheme:
        return QStringLiteral("zaštićen je na način koji program ne podržava");
    case QPdfDocument::Error::DataNotYetAvailable:
        return QStringLiteral("nije ceo");
    default:
        return QStringLiteral("nije ispravan PDF");
    }
}

// The page's size in pixels at the reading resolution, made smaller for a page so large
// that its raster would pass the bound; empty for a size no page has.
QSize rasterSize(const QSizeF& points) {
    constexpr double kMaxSide = 100'000;
    double scale = kPdfDotsPerInch / 72.0;
    const double pixels = points.width() * points.height() * scale * scale;
    if (!std::isfinite(pixels) || !(pixels >= 1))
        return {};
    if (pixels > static_cast<double>(kMaxImagePixels))
        scale *= std::sqrt(static_cast<double>(kMaxImagePixels) / pixels);
    const double width = points.width() * scale;
    const double height = points.height() * scale;
    if (width > kMaxSide || height > kMaxSide)
        return {};
    return {static_cast<int>(width), static_cast<int>(height)};
}

} // namespace

void renderPdfPages(const QByteArray& pdf, const QString& name,
                    const std::function<void(int page, const QImage&)>& use) {
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    // A buffer is complete at once: the document is loaded (or refused) before this returns.
    document.load(&buffer);
    if (document.status() != QPdfDocument::Status::Ready)
        throw QrReadError(QStringLiteral("%1: %2").arg(name, loadProblem(document.error())));
    const int pages = document.pageCount();
    if (pages < 1)
        throw QrReadError(QStringLiteral("%1: PDF nema nijednu stranu").arg(name));
    if (pages > kMaxPdfPages)
        throw QrReadError(QStringLiteral("%1: PDF ima %2 strana, a program čita najviše %3")
                              .arg(name)
                              .arg(pages)
                              .arg(kMaxPdfPages));
    for (int page = 0; page < pages; ++page) {
        const QSize size = rasterSize(document.pagePointSize(page));
        const QImage image = size.isEmpty() ? QImage() : document.render(page, size);
        if (image.isNull())
            throw QrReadError(
                QStringLiteral("%1: strana %2 se ne može iscrtati").arg(name).arg(page + 1));
        use(page + 1, image);
    }
}

} // namespace exchange
