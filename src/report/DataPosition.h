#pragma once
// Where the data bands of a run stand: the cursor of each level running, the row each
// shows, and the line numbers. Names of fields are answered from here.

#include "report/BandPlan.h"
#include "report/RowCursor.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace report {

class DataPosition {
public:
    // A master band starts its walk; its cursor stands on its first row.
    void startMaster(const DataLevel& master, std::unique_ptr<RowCursor> cursor);
    // The master's walk ended. Its last row stays visible to the bands after it.
    void endMaster();
    // A deeper level runs in full for the current row of the level above.
    void enter(const DataLevel& level, std::unique_ptr<RowCursor> cursor);
    // Back to the level above, at the row it showed.
    void leave();

    // The cursor of the innermost level running.
    RowCursor& cursor() { return *m_cursor; }
    // The row field names see; the cursor's current one unless a look-ahead shows another.
    void show(const RowCursor::Row* row) { m_row = row; }
    // Counts a row printed by the innermost level.
    void countRow() {
        ++m_line;
        ++m_lineThrough;
    }
    void restartLines() { m_line = 0; }

    qint64 line() const { return m_line; }
    qint64 lineThrough() const { return m_lineThrough; }
    // Inside a master band's walk; its levels running, master first.
    bool inData() const { return m_inData; }
    const std::vector<const DataLevel*>& running() const { return m_running; }

    // The column in the innermost level that has it.
    std::optional<Value> field(const QString& column) const;
    // A column of the given data set: the row a level walking it shows, else (title, page
    // header, lookups) its first row, as data sets stand before a band moves them.
    std::optional<Value> fieldOf(DataSet* set, const QString& column);

private:
    struct OuterLevel {
        std::unique_ptr<RowCursor> cursor;
        const RowCursor::Row* row;
        qint64 line;
    };
    struct FirstRow {
        std::unique_ptr<RowCursor> cursor; // its columns; read once, on first need
        bool read = false;
    };

    std::unique_ptr<RowCursor> m_cursor;
    const RowCursor::Row* m_row = nullptr;
    qint64 m_line = 0;
    qint64 m_lineThrough = 0;
    bool m_inData = false;
    std::vector<OuterLevel> m_outer; // the levels around the innermost one, master first
    std::vector<const DataLevel*> m_running;
    std::map<DataSet*, FirstRow> m_firstRows; // of sets no level is walking
};

} // namespace report
