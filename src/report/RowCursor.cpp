/*
 * Reads rows as copied values, one ahead of the current row, so the data set itself stands beyond
 * both.
 */
#include "report/RowCursor.h"

namespace report {

RowCursor::RowCursor(DataSet* data, qint64 virtualRows) : m_data(data), m_virtualRows(virtualRows) {
    if (m_data) {
        m_data->openIfClosed();
        m_columns = m_data->columnNames();
        // Of names differing only in case, the last column wins.
        for (int i = 0; i < m_columns.size(); ++i)
            m_index.insert(m_columns[i].toUpper(), i);
    }
}

int RowCursor::column(const QString& name) const {
    return m_index.value(name.toUpper(), -1);
}

std::optional<RowCursor::Row> RowCursor::read() {
    if (!m_data) {
        if (m_virtualPos >= m_virtualRows)
            return std::nullopt;
        ++m_virtualPos;
        return Row{};
    }
    if (m_data->eof())
        return std::nullopt;
    Row row;
    row.reserve(static_cast<std::size_t>(m_columns.size()));
    for (const auto& c : m_columns)
        row.push_back(m_data->value(c));
    m_data->next();
    return row;
}

void RowCursor::first() {
    m_virtualPos = 0;
    if (m_data)
        m_data->first();
    m_current = read();
    // With a single row, m_next stays empty and lastRow() is true at once.
    m_next = m_current ? read() : std::nullopt;
}

void RowCursor::advance() {
    m_current = std::move(m_next);
    m_next = m_current ? read() : std::nullopt;
}

void RowCursor::resync() {
    // The current row is a copy and stays valid; only the look-ahead is read again.
    if (m_data && m_current)
        m_next = read();
}

} // namespace report
