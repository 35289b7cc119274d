#include "PagedOutput.h"

#include "Paint.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace report {

QPageLayout pageLayout(const PreparedPage& page) {
    const QSizeF mm = page.sizeMm;
    const bool landscape = mm.width() > mm.height();
    return QPageLayout(QPageSize(landscape ? mm.transposed() : mm, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

PagedOutcome paintPages(const PreparedReport& report, int from, int to, QPagedPaintDevice& device,
                        const std::function<void(int)>& progress) {
    const int count = static_cast<int>(report.pages.size());
    if (from < 0 || to >= count || from > to)
        return PagedOutcome::Refused;
    QPainter painter;
    for (int i = from; i <= to; ++i) {
        // The layout goes to the device before the sheet it applies to is started.
        device.setPageLayout(pageLayout(report.pages[static_cast<std::size_t>(i)]));
        if (i == from ? !painter.begin(&device) : !device.newPage())
            return PagedOutcome::Refused;
        paintPage(report, i, painter, QRectF(0, 0, device.width(), device.height()));
        if (progress)
            progress(i - from + 1);
    }
    return painter.end() ? PagedOutcome::Done : PagedOutcome::Unfinished;
}

} // namespace report
