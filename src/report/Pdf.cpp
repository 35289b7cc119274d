#include "Pdf.h"

#include "Paint.h"
#include "ReportError.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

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
    {
        // QPdfWriter reports nothing when it cannot open the file; find out first.
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly))
            throw ReportError(QStringLiteral("Cannot write %1: %2").arg(path, probe.errorString()));
    }
    QPdfWriter writer(path);
    writer.setResolution(600);
    writer.setTitle(report.title);
    writer.setCreator(QStringLiteral("TALUPEX"));
    writer.setPageLayout(pageLayout(report.pages.front()));
    QPainter painter;
    if (!painter.begin(&writer))
        throw ReportError(QStringLiteral("Cannot write %1").arg(path));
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
    if (!painter.end())
        throw ReportError(QStringLiteral("Cannot finish %1").arg(path));
}

} // namespace report
