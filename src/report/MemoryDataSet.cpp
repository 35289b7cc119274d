/*
 * Rows sit in a vector and are read through a cursor that next() moves forward and parks one past
 * the last row, where eof() turns true and value() has nothing left to read.
 */
#include "report/MemoryDataSet.h"

#include "report/ReportError.h"

namespace report {

MemoryDataSet::MemoryDataSet(QStringList names, QStringList columns)
    : m_names(std::move(names)), m_columns(std::move(columns)) {}

void MemoryDataSet::addRow(Row row) {
    // Checked here so that value() can use a column's index on a row without testing its length.
    if (row.size() != static_cast<std::size_t>(m_columns.size()))
        throw ReportError(QStringLiteral("Red ima %1 vrednosti za %2 kolona")
                              .arg(row.size())
                              .arg(m_columns.size()));
    m_rows.push_back(std::move(row));
}

void MemoryDataSet::next() {
    if (m_pos < m_rows.size())
        ++m_pos;
}

Value MemoryDataSet::value(const QString& column) const {
    // Column names match in any letter case; if two names are equal but for case, the first one
    // answers.
    const qsizetype i = m_columns.indexOf(column, Qt::CaseInsensitive);
    if (i < 0 || eof())
        throw ReportError(QStringLiteral("Nema vrednosti za kolonu %1").arg(column));
    return m_rows[m_pos][static_cast<std::size_t>(i)];
}

} // namespace report
