/*
 * Keeps the stack of running data levels and answers field names from it. The innermost level
 * lives in m_cursor, m_row and m_line; enter pushes these onto m_outer and leave restores them, so
 * the two calls must pair up. A set that no level is walking is read through a cursor of its own,
 * kept in m_firstRows.
 */
#include "report/DataPosition.h"

namespace report {
namespace {

// The column of a row read through `cursor`; a row too short for it has no value.
std::optional<Value> columnOf(const RowCursor* cursor, const RowCursor::Row* row,
                              const QString& column) {
    const int i = cursor ? cursor->column(column) : -1;
    // No value at all means the column does not exist here, so a caller may look further out; a
    // null Value means it exists but the row holds nothing for it.
    if (i < 0)
        return std::nullopt;
    if (!row || static_cast<std::size_t>(i) >= row->size())
        return Value();
    return (*row)[static_cast<std::size_t>(i)];
}

} // namespace

void DataPosition::startMaster(const DataLevel& master, std::unique_ptr<RowCursor> cursor) {
    m_cursor = std::move(cursor);
    m_cursor->first();
    m_row = m_cursor->current();
    // Only the line within the run restarts; m_lineThrough goes on counting across masters.
    m_line = 0;
    m_inData = true;
    m_running = {&master};
}

void DataPosition::endMaster() {
    m_inData = false;
    m_running.clear();
}

void DataPosition::enter(const DataLevel& level, std::unique_ptr<RowCursor> cursor) {
    m_outer.push_back({std::move(m_cursor), m_row, m_line});
    m_running.push_back(&level);
    m_cursor = std::move(cursor);
    // Unlike startMaster, this does not call first(): the caller passes a cursor already on its
    // first row.
    m_row = m_cursor->current();
    m_line = 0;
}

void DataPosition::leave() {
    OuterLevel& outer = m_outer.back();
    // Levels over one data set share its position, so the level above ends with this one.
    const bool shared =
        m_cursor->dataSet() && outer.cursor && m_cursor->dataSet() == outer.cursor->dataSet();
    m_cursor = std::move(outer.cursor);
    m_row = outer.row;
    m_line = outer.line;
    // `outer` refers into this vector, so everything needed is taken from it before the pop.
    m_outer.pop_back();
    m_running.pop_back();
    if (shared)
        m_cursor->resync();
}

std::optional<Value> DataPosition::field(const QString& column) const {
    // A null in an inner level ends the search too, hiding a column of the same name further out.
    if (auto v = columnOf(m_cursor.get(), m_row, column))
        return v;
    for (auto it = m_outer.rbegin(); it != m_outer.rend(); ++it)
        if (auto v = columnOf(it->cursor.get(), it->row, column))
            return v;
    return std::nullopt;
}

std::optional<Value> DataPosition::fieldOf(DataSet* set, const QString& column) {
    if (m_cursor && m_cursor->dataSet() == set)
        return columnOf(m_cursor.get(), m_row, column);
    for (auto it = m_outer.rbegin(); it != m_outer.rend(); ++it)
        if (it->cursor && it->cursor->dataSet() == set)
            return columnOf(it->cursor.get(), it->row, column);
    FirstRow& first = m_firstRows[set];
    if (!first.cursor)
        first.cursor = std::make_unique<RowCursor>(set, 0);
    // Asked before first(), so a name the set does not have never moves it.
    if (first.cursor->column(column) < 0)
        return std::nullopt;
    if (!first.read) {
        first.cursor->first();
        first.read = true;
    }
    return columnOf(first.cursor.get(), first.cursor->current(), column);
}

} // namespace report
