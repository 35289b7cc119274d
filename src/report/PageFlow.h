#pragma once
// The output pages of one design page as they fill: the page being filled, its column and
// how far down the next band goes. It knows where things go, not which bands they are.

#include "report/PageGeometry.h"
#include "report/PreparedReport.h"

#include <vector>

namespace report {

// Where the pages of all design pages go: into the report's page list, or, with a sink, to
// the sink; each when the next one opens or preparation ends, so only the open page is held
// as items.
class PageStore {
public:
    // More than `maxPages` pages stop the report with a ReportError.
    PageStore(PreparedReport& out, PageSink* sink, qsizetype maxPages)
        : m_out(out), m_sink(sink), m_maxPages(maxPages) {}

    // A new empty page; the one before is finished.
    PreparedPage& open();
    // Hands on the last page.
    void finish();
    // Pages opened so far.
    qsizetype count() const { return m_count; }

private:
    void hand();

    PreparedReport& m_out;
    PageSink* m_sink;
    qsizetype m_maxPages;
    PreparedPage m_open;
    qsizetype m_count = 0;
};

class PageFlow {
public:
    // `footerHeight` is kept free at the bottom of every page for the page footer.
    PageFlow(const Page& page, double footerHeight, PageStore& pages);

    // Adds a page and stands at its top, in the first column.
    void openPage();
    // Goes back up to where the columns begin, one column to the right.
    void nextColumn();
    // The columns of this page begin here.
    void markColumnTop() { m_columnTop = m_y; }
    // The column holds no body band yet.
    void clearBody() { m_bodyEmpty = true; }

    // Puts items laid out from y = 0 at the current height of the current column and
    // moves down by `height`. Page and column furniture leaves the column counted empty.
    void put(std::vector<PreparedItem>&& items, double height, bool furniture);
    // Puts items at a fixed height of the page, outside the columns.
    void putAt(std::vector<PreparedItem>&& items, double y);

    double y() const { return m_y; }
    // Where the page footer begins: body bands end above it.
    double limit() const { return m_geometry.bottom() - m_footerHeight; }
    bool bodyEmpty() const { return m_bodyEmpty; }
    bool lastColumn() const { return m_column + 1 >= m_geometry.columns(); }
    int column() const { return m_column; }
    // Pages this design page has added so far.
    int pagesOfRun() const { return m_pagesOfRun; }
    // Pages of the whole report so far, this one included.
    qsizetype pageNumber() const { return m_pages.count(); }

private:
    const Page& m_page;
    PageGeometry m_geometry;
    double m_footerHeight;
    PageStore& m_pages;
    PreparedPage* m_current = nullptr;
    int m_pagesOfRun = 0;
    double m_y = 0;
    double m_columnTop = 0;
    int m_column = 0;
    bool m_bodyEmpty = true;
};

} // namespace report
