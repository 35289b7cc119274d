/*
 * Draws the pages of a PDF in a child process and passes them to the caller as images. The two
 * sides talk through a fixed sequence of bytes: the state and page count, then for each page its
 * width and height followed by its rows. renderInChild writes this sequence and renderPdfPages
 * reads it through Reader, so a change to one side needs the same change in the other. Both apply
 * the same page limits, so the parent never waits for pages the child will not send.
 */
#include "exchange/PdfPages.h"

#include "exchange/QrDecode.h"
#include "platform/ChildWork.h"

#include <QBuffer>
#include <QImage>
#include <QPdfDocument>
#include <cmath>
#include <cstdint>

namespace exchange {
namespace {

// What the child says first: the document's state, then its page count.
enum class Opened : std::int32_t { Ready, Password, Unsupported, Incomplete, Broken };

// The error is looked at only when the document is not ready; errors without a case of their own
// count as Broken.
Opened opened(const QPdfDocument& document) {
    if (document.status() == QPdfDocument::Status::Ready)
        return Opened::Ready;
    switch (document.error()) {
    case QPdfDocument::Error::IncorrectPassword:
        return Opened::Password;
    case QPdfDocument::Error::UnsupportedSecurityScheme:
        return Opened::Unsupported;
    case QPdfDocument::Error::DataNotYetAvailable:
        return Opened::Incomplete;
    default:
        return Opened::Broken;
    }
}

QString loadProblem(Opened state) {
    switch (state) {
    case Opened::Password:
        return QStringLiteral("zaštićen je lozinkom");
    case Opened::Unsupported:
        return QStringLiteral("zaštićen je na način koji program ne podržava");
    case Opened::Incomplete:
        return QStringLiteral("nije ceo");
    default:
        return QStringLiteral("nije ispravan PDF");
    }
}

} // namespace

QSize pdfRasterSize(const QSizeF& points) {
    constexpr double kMaxSide = 100'000;
    // PDF points are 1/72 inch. A4, 595 by 842 points, comes to 2479 by 3508 pixels at 300 dots
    // per inch, under the 9 million allowed.
    double scale = kPdfDotsPerInch / 72.0;
    const double pixels = points.width() * points.height() * scale * scale;
    if (!std::isfinite(pixels) || !(pixels >= 1))
        return {};
    // Pixels grow with the square of the scale, hence the root. A3, 842 by 1191 points, would take
    // about 17.4 million pixels and is reduced to 2522 by 3567.
    if (pixels > static_cast<double>(kMaxPdfPagePixels))
        scale *= std::sqrt(static_cast<double>(kMaxPdfPagePixels) / pixels);
    const double width = points.width() * scale;
    const double height = points.height() * scale;
    // The area alone does not settle it. A strip of 100'000 by 1 points has only 1.7 million
    // pixels but is over 400'000 wide, and two negative sides multiply to a positive area.
    if (width > kMaxSide || height > kMaxSide || width < 1 || height < 1)
        return {};
    return {static_cast<int>(width), static_cast<int>(height)};
}

namespace {

constexpr QImage::Format kPageFormat = QImage::Format_ARGB32_Premultiplied;

// The child: opens the document, says how it went and how many pages it has, then sends
// each page as its width, height (0 for a page it cannot draw) and pixels, row by row.
void renderInChild(const QByteArray& pdf, const platform::ChildWork::Write& write) {
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer); // a buffer is complete: loaded or refused before this returns
    const std::int32_t head[2] = {static_cast<std::int32_t>(opened(document)),
                                  document.pageCount()};
    // A failed write ends the work. The other conditions are those the parent refuses after
    // reading the head, so no page follows it.
    if (!write(head, sizeof head) || head[0] != static_cast<std::int32_t>(Opened::Ready) ||
        head[1] < 1 || head[1] > kMaxPdfPages)
        return;
    for (int page = 0; page < head[1]; ++page) {
        const QSize size = pdfRasterSize(document.pagePointSize(page));
        // A page with no usable size, or one that fails to render, leaves a null image. Its
        // dimensions go out as 0 by 0 with no rows, and the parent refuses the file there.
        QImage image = size.isEmpty() ? QImage() : document.render(page, size);
        // The parent reads 4 bytes a pixel into an image of kPageFormat, so whatever format render
        // returns is converted first.
        if (!image.isNull())
            image.convertTo(kPageFormat);
        const std::int32_t dims[2] = {image.width(), image.height()};
        if (!write(dims, sizeof dims))
            return;
        for (int y = 0; y < image.height(); ++y)
            if (!write(image.constScanLine(y), static_cast<std::size_t>(image.width()) * 4))
                return;
    }
}

// Turns the outcome of a read into a plain return or a QrReadError naming the file and the step.
// It keeps references, so the child, name and checkpoint must outlive it.
class Reader {
public:
    Reader(platform::ChildWork& child, const QString& name, const std::function<void()>& checkpoint)
        : m_child(child), m_name(name), m_checkpoint(checkpoint) {}

    // Reads the next piece of `size` bytes; `what` says which step it ends.
    void read(void* data, std::size_t size, const QString& what) {
        // The time limit starts anew with each read, so it bounds one wait and not the whole
        // document.
        switch (m_child.read(data, size, std::chrono::seconds(kPdfStepSeconds), m_checkpoint)) {
        case platform::ChildWork::Read::Complete:
            return;
        case platform::ChildWork::Read::TimedOut:
            throw QrReadError(QStringLiteral("%1: %2 traje duže od %3 s; PDF je odbijen")
                                  .arg(m_name, what)
                                  .arg(kPdfStepSeconds));
        // The child finished before sending all the bytes asked for; the throw after the switch
        // reports it.
        case platform::ChildWork::Read::Ended:
            break;
        }
        throw QrReadError(
            QStringLiteral("%1: nije ispravan PDF (%2 nije uspelo)").arg(m_name, what));
    }

private:
    platform::ChildWork& m_child;
    const QString& m_name;
    const std::function<void()>& m_checkpoint;
};

} // namespace

void renderPdfPages(const QByteArray& pdf, const QString& name,
                    const std::function<void(int page, const QImage&)>& use,
                    const std::function<void()>& checkpoint) {
    // The work captures pdf by reference, which holds because the child object lives no longer
    // than this call.
    platform::ChildWork child(
        [&pdf](const platform::ChildWork::Write& write) { renderInChild(pdf, write); });
    Reader reader(child, name, checkpoint);
    std::int32_t head[2] = {};
    reader.read(head, sizeof head, QStringLiteral("otvaranje"));
    if (head[0] != static_cast<std::int32_t>(Opened::Ready))
        throw QrReadError(
            QStringLiteral("%1: %2").arg(name, loadProblem(static_cast<Opened>(head[0]))));
    const int pages = head[1];
    if (pages < 1)
        throw QrReadError(QStringLiteral("%1: PDF nema nijednu stranu").arg(name));
    if (pages > kMaxPdfPages)
        throw QrReadError(QStringLiteral("%1: PDF ima %2 strana, a program čita najviše %3")
                              .arg(name)
                              .arg(pages)
                              .arg(kMaxPdfPages));
    for (int page = 1; page <= pages; ++page) {
        const QString step = QStringLiteral("iscrtavanje strane %1").arg(page);
        std::int32_t dims[2] = {};
        reader.read(dims, sizeof dims, step);
        // Checked before the image is allocated, since these numbers set its size. The product is
        // taken in 64 bits, and the added width and height leave room for one extra row and
        // column.
        if (dims[0] < 1 || dims[1] < 1 ||
            qint64{dims[0]} * dims[1] > kMaxPdfPagePixels + dims[0] + dims[1])
            throw QrReadError(
                QStringLiteral("%1: strana %2 se ne može iscrtati").arg(name).arg(page));
        QImage image(dims[0], dims[1], kPageFormat);
        for (int y = 0; y < image.height(); ++y)
            reader.read(image.scanLine(y), static_cast<std::size_t>(image.width()) * 4, step);
        // Earlier pages have already been handed over if a later one throws, so the caller must be
        // ready to drop them.
        use(page, image);
    }
}

} // namespace exchange
