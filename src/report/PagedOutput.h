#pragma once
// Prepared pages onto a paged device: the PDF writer and the printer share this, so what
// is printed is what the PDF holds.

#include "report/PreparedReport.h"

#include <QPageLayout>
#include <QPainter>
#include <functional>

class QPagedPaintDevice;

namespace report {

// The sheet of a page with no margins, oriented as the page is.
QPageLayout pageLayout(const PreparedPage& page);

// How painting onto a paged device ended.
enum class PagedOutcome {
    Done,
    Refused,    // the device would not begin, or would not start a new sheet
    Unfinished, // every page was painted, but the device failed to finish
};

// Paints pages onto `device` one at a time, each on a sheet of its own size and
// orientation; the device is begun with the first page.
class PagedPainter {
public:
    explicit PagedPainter(QPagedPaintDevice& device) : m_device(device) {}
    // False when the device would not begin, or would not start a new sheet.
    bool paint(const PreparedPage& page);
    // Pages painted so far.
    int pages() const { return m_pages; }
    // Ends the device; Refused when no page was painted.
    PagedOutcome finish();

private:
    QPagedPaintDevice& m_device;
    QPainter m_painter;
    int m_pages = 0;
};

// Paints pages `from` to `to` (0-based, both included) onto `device`, each on a sheet of
// its own size and orientation. `progress`, if given, is called after each page with the
// number of pages painted so far. An empty or invalid range paints nothing: Refused.
PagedOutcome paintPages(const PreparedReport& report, int from, int to, QPagedPaintDevice& device,
                        const std::function<void(int pagesDone)>& progress = {});

} // namespace report
