/*
 * Fills output pages from the top down and passes finished ones on. PageFlow keeps the column and
 * height and moves items there; PageStore owns the one open page and hands it over when the next
 * opens or finish() is called. openPage() must come before any put.
 */
#include "report/PageFlow.h"

#include "report/ReportError.h"

#include <utility>

namespace report {

PreparedPage& PageStore::open() {
    if (m_count >= m_maxPages)
        throw ReportError(
            QStringLiteral("Izveštaj bi imao više od %1 strana; priprema je zaustavljena.")
                .arg(m_maxPages));
    // Nothing is handed on for the first page, as none was open before it.
    if (m_count++ > 0)
        hand();
    return m_open;
}

void PageStore::finish() {
    if (m_count > 0)
        hand();
}

void PageStore::hand() {
    if (m_sink)
        m_sink->takePage(std::exchange(m_open, PreparedPage{}));
    else
        m_out.pages.push_back(std::exchange(m_open, PreparedPage{}));
}

PageFlow::PageFlow(const Page& page, double footerHeight, PageStore& pages)
    : m_page(page), m_geometry(page), m_footerHeight(footerHeight), m_pages(pages) {}

void PageFlow::openPage() {
    // The store reuses one page object, so this pointer stays good; just the contents are swapped
    // out.
    m_current = &m_pages.open();
    m_current->sizeMm = m_page.paperMm;
    m_current->sizeUnits = m_page.sizeUnits;
    ++m_pagesOfRun;
    m_y = m_geometry.top();
    m_column = 0;
}

void PageFlow::nextColumn() {
    ++m_column;
    m_y = m_columnTop;
}

void PageFlow::put(std::vector<PreparedItem>&& items, double height, bool furniture) {
    const double x = m_column * m_geometry.columnStep();
    for (auto& item : items) {
        item.rect.translate(x, m_y);
        m_current->items.push_back(std::move(item));
    }
    m_y += height;
    if (!furniture)
        m_bodyEmpty = false;
}

void PageFlow::putAt(std::vector<PreparedItem>&& items, double y) {
    for (auto& item : items) {
        item.rect.translate(0, y);
        m_current->items.push_back(std::move(item));
    }
}

} // namespace report
