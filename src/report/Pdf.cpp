#include "Pdf.h"

#include "Paint.h"
#include "ReportError.h"
#include "platform/AtomicFileDevice.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <optional>

namespace report {
QPageLayout pageLayout(const PreparedPage& page) {
    const QSizeF mm = page.sizeMm;
    const bool landscape = mm.width() > mm.height();
    return QPageLayout(QPageSize(landscape ? mm.transposed() : mm, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void writePdf(const PreparedReport& report, const QString& path,
              const std::function<void(int)>& progress) {
    if (report.pages.empty())
        throw ReportError(QStringLiteral("The report has no pages to write"));
    // QPdfWriter reports no failed write, so the device keeps the first error; the old
    // file is replaced only by a complete PDF.
    std::optional<platform::AtomicFileDevice> file;
    try {
        file.emplace(path.toStdString());
    } catch (const platform::IoError& e) {
        throw ReportError(QString::fromUtf8(e.what()));
    }
    QPdfWriter writer(&*file);
    writer.setResolution(600);
    writer.setTitle(report.title);
    writer.setCreator(QStringLiteral("TALUPEX"));
    writer.setPageLayout(pageLayout(report.pages.front()));
    QPainter painter;
    if (!painter.begin(&writer))
        throw ReportError(QStringLiteral("PDF %1 se ne može upisati").arg(path));
    for (std::size_t i = 0; i < report.pages.size(); ++i) {
        if (i > 0) {
            writer.setPageLayout(pageLayout(report.pages[i]));
            writer.newPage();
        }
        const QRectF sheet(0, 0, writer.width(), writer.height());
        paintPage(report, static_cast<int>(i), painter, sheet);
        if (progress)
            progress(static_cast<int>(i + 1));
    }
    const bool finished = painter.end();
    try {
        file->throwIfFailed();
        if (!finished)
            throw ReportError(QStringLiteral("PDF %1 nije dovršen").arg(path));
        file->commit();
    } catch (const platform::IoError& e) {
        throw ReportError(QString::fromUtf8(e.what()));
    }
}

} // namespace report
