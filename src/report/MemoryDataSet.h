#pragma once
// A data set held in memory: tests, benchmarks and tools feed reports with it.

#include "report/DataSet.h"

#include <vector>

namespace report {

class MemoryDataSet final : public DataSet {
public:
    using Row = std::vector<Value>;

    MemoryDataSet(QStringList names, QStringList columns);

    // Appends a row; it must have one value per column.
    void addRow(Row row);
    bool isOpen() const { return m_open; }
    void close() { m_open = false; }

    QStringList names() const override { return m_names; }
    void openIfClosed() override { m_open = true; }
    void first() override { m_pos = 0; }
    void next() override;
    bool eof() const override { return m_pos >= m_rows.size(); }
    QStringList columnNames() const override { return m_columns; }
    Value value(const QString& column) const override;

private:
    QStringList m_names;
    QStringList m_columns;
    std::vector<Row> m_rows;
    std::size_t m_pos = 0;
    bool m_open = false;
};

} // namespace report
