/*
 * Gives each prepared page a sheet of its own on a paged device and scales the page to fill it.
 * The first page begins the painter and later ones ask the device for a new sheet, so the page
 * count decides how a page starts and whether there is anything to end. paintPages checks its
 * range before it touches the device.
 */
#include "report/PagedOutput.h"

#include "report/Paint.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace report {

QPageLayout pageLayout(const PreparedPage& page) {
    const QSizeF mm = page.sizeMm;
    const bool landscape = mm.width() > mm.height();
    // A 297 x 210 mm page is passed as 210 x 297 with Landscape, and the orientation turns it
    // back.
    return QPageLayout(QPageSize(landscape ? mm.transposed() : mm, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

bool PagedPainter::paint(const PreparedPage& page) {
    // The layout goes to the device before the sheet it applies to is started.
    m_device.setPageLayout(pageLayout(page));
    if (m_pages == 0 ? !m_painter.begin(&m_device) : !m_device.newPage())
        return false;
    paintPage(page, m_painter, QRectF(0, 0, m_device.width(), m_device.height()));
    ++m_pages;
    return true;
}

PagedOutcome PagedPainter::finish() {
    if (m_pages == 0)
        return PagedOutcome::Refused;
    return m_painter.end() ? PagedOutcome::Done : PagedOutcome::Unfinished;
}

PagedOutcome paintPages(const PreparedReport& report, int from, int to, QPagedPaintDevice& device,
                        const std::function<void(int)>& progress) {
    const int count = static_cast<int>(report.pages.size());
    if (from < 0 || to >= count || from > to)
        return PagedOutcome::Refused;
    PagedPainter painter(device);
    for (int i = from; i <= to; ++i) {
        if (!painter.paint(report.pages[i]))
            return PagedOutcome::Refused;
        if (progress)
            progress(i - from + 1);
    }
    return painter.finish();
}

} // namespace report
