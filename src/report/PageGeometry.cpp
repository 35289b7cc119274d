/*
 * Works out the body of a page from its size, margins and columns, afresh at each call.
 */
#include "report/PageGeometry.h"

namespace report {
namespace {

constexpr int kPrinterOffset = 18; // 5 mm

} // namespace

double PageGeometry::margin(int designed) const {
    if (!m_page.useMargins)
        return 0;
    return designed > 0 ? designed : kPrinterOffset;
}

double PageGeometry::top() const {
    return margin(m_page.margins.top);
}

double PageGeometry::bottom() const {
    return m_page.sizeUnits.height() - margin(m_page.margins.bottom);
}

double PageGeometry::columnStep() const {
    const int n = m_page.columns;
    const double body = m_page.sizeUnits.width() - margin(m_page.margins.left) -
                        margin(m_page.margins.right) - (n - 1) * m_page.columnGap;
    // With a width of 740 between the margins, 2 columns and a gap of 20, a column is 360 wide and
    // the step is 380.
    return body / n + m_page.columnGap;
}

} // namespace report
