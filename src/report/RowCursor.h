#pragma once
// Forward reading of a data set with one row of look-ahead, as values snapshots, so group
// footers can still see the previous row after the cursor moved on.

#include "report/DataSet.h"

#include <QHash>
#include <optional>
#include <vector>

namespace report {

class RowCursor {
public:
    using Row = std::vector<Value>;

    // A real data set, or `virtualRows` rows without fields when data is null.
    RowCursor(DataSet* data, qint64 virtualRows);

    void first();
    void advance();
    bool atEnd() const { return !m_current; }
    bool lastRow() const { return !m_next; }
    const Row* current() const { return m_current ? &*m_current : nullptr; }
    const Row* next() const { return m_next ? &*m_next : nullptr; }

    // The data set was walked by another cursor: the next row is wherever it now stands.
    void resync();
    DataSet* dataSet() const { return m_data; }

    // Index of a column by case-insensitive name, or -1.
    int column(const QString& name) const;

private:
    std::optional<Row> read();

    DataSet* m_data;
    qint64 m_virtualRows;
    qint64 m_virtualPos = 0;
    QStringList m_columns;
    QHash<QString, int> m_index;
    std::optional<Row> m_current;
    std::optional<Row> m_next;
};

} // namespace report
