#pragma once
// Where a design page lets its bands go, in layout units.

#include "report/Template.h"

namespace report {

// The printable body of a design page. With margins in use, a margin of 0 stands for
// the virtual printer's offset.
class PageGeometry {
public:
    explicit PageGeometry(const Page& page) : m_page(page) {}

    double top() const;
    double bottom() const;
    // How far each column moves its objects right of the one before: objects keep their
    // x, and the column width comes from the side margins.
    double columnStep() const;
    int columns() const { return m_page.columns; }

private:
    double margin(int designed) const;

    const Page& m_page;
};

} // namespace report
