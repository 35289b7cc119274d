#pragma once
// The grid's marks of orders with findings: the checks the current order's fields get
// (payments::orderFindings), asked only for the rows the grid paints.

#include "widgets/QueryTableModel.h"

#include <cstddef>

namespace db {
class Query;
}

namespace mainwindow {

// The mark of the order on `row` of the open list (its edit included when it is the current
// row): "!" and the reasons, one a line, when it has findings; nothing otherwise.
widgets::RowNote orderFindingsNote(const db::Query& list, std::size_t row);

} // namespace mainwindow
