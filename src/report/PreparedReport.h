#pragma once
// The report that preparation produces and every output paints. It knows nothing of
// painting: positions and sizes are in layout units from the sheet's top-left corner.

#include "report/PageList.h"
#include "report/PreparedPage.h"

#include <QString>
#include <QStringList>

namespace report {

// The laid-out report: what the preview shows, the printer prints and the PDF holds.
// A plain value: copy or move it freely; it holds no reference to the template or data.
struct PreparedReport {
    QString title;
    PageList pages;
    QStringList warnings; // what preparation left out, each once
};

// Takes each page as soon as preparation has finished it, so a long report need not be
// held whole where nothing looks back at its pages (a PDF written as it is prepared).
class PageSink {
public:
    virtual ~PageSink() = default;
    virtual void takePage(PreparedPage&& page) = 0;
};

} // namespace report
