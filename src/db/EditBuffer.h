#pragma once
// The row a query is editing or inserting, beside the rows it keeps: its values, which
// columns were written, and whether any was. The query announces the changes; this holds
// what is not stored yet and writes it through.

#include "db/Value.h"

#include <cstddef>
#include <vector>

namespace db::detail {

struct ConnectionImpl;
class RowWriter;

class EditBuffer {
public:
    enum class Mode { None, Edit, Insert };

    Mode mode() const { return m_mode; }
    bool active() const { return m_mode != Mode::None; }
    bool modified() const { return m_modified; }

    // Starts editing a copy of a kept row.
    void beginEdit(std::vector<Value> row);
    // Starts a new row of `columns` empty values.
    void beginInsert(std::size_t columns);
    void set(std::size_t column, Value v);
    const Value& value(std::size_t column) const { return m_values[column]; }
    // Back to no edit; what was written is dropped.
    void clear();

    // Stores the row, committed at once: a new one is inserted and the stored row returned
    // (with the table's defaults and the number a trigger gave it); an edited one is written
    // where `original` still stands and returned. The buffer is cleared only once the write
    // succeeded, so a refused row can be corrected and posted again.
    std::vector<Value> write(ConnectionImpl& conn, const RowWriter& writer,
                             const std::vector<Value>& original);

private:
    Mode m_mode = Mode::None;
    bool m_modified = false;
    std::vector<Value> m_values;
    std::vector<bool> m_changed;
};

} // namespace db::detail
