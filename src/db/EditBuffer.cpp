/*
 * Holds the one row being edited or inserted, with a flag for each column that was set, until
 * write() passes both to the RowWriter.
 */
#include "db/EditBuffer.h"

#include "db/RowWriter.h"

namespace db::detail {

void EditBuffer::beginEdit(std::vector<Value> row) {
    m_changed.assign(row.size(), false);
    m_values = std::move(row);
    m_modified = false;
    m_mode = Mode::Edit;
}

void EditBuffer::beginInsert(std::size_t columns) {
    m_values.assign(columns, Value{});
    m_changed.assign(columns, false);
    m_modified = false;
    m_mode = Mode::Insert;
}

// Both vectors have the same length, so a column out of range throws at the first line and leaves
// the flags as they were.
void EditBuffer::set(std::size_t column, Value v) {
    m_values.at(column) = std::move(v);
    m_changed.at(column) = true;
    m_modified = true;
}

void EditBuffer::clear() {
    m_values.clear();
    m_changed.clear();
    m_modified = false;
    m_mode = Mode::None;
}

std::vector<Value> EditBuffer::write(ConnectionImpl& conn, const RowWriter& writer,
                                     const std::vector<Value>& original) {
    std::vector<Value> stored;
    if (m_mode == Mode::Insert) {
        stored = writer.insert(conn, m_values, m_changed);
    } else {
        writer.update(conn, original, m_values, m_changed);
        // Moved after update() has returned: if that throws, the values are still here.
        stored = std::move(m_values);
    }
    clear();
    return stored;
}

} // namespace db::detail
