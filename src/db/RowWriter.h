#pragma once
// Writing a list's rows back to their table. The INSERT, UPDATE and DELETE texts are
// plain functions of the row, so they can be checked without a server.

#include "db/FieldInfo.h"
#include "db/Value.h"

#include <cstddef>
#include <string>
#include <vector>

namespace db::detail {

struct ConnectionImpl;

// A statement text with its positional parameters.
struct RowStatement {
    std::string text;
    std::vector<Value> params;
};

class RowWriter {
public:
    // `keyColumns` index `fields`: the table's primary key.
    RowWriter(std::string table, std::vector<FieldInfo> fields,
              std::vector<std::size_t> keyColumns);

    // The one table a result's columns come from, with its primary key as the server has
    // it. Throws NotEditable when the columns come from several tables or none, when the
    // table has no primary key, or when a key column is not among the columns.
    static RowWriter forColumns(ConnectionImpl& conn, std::vector<FieldInfo> fields);

    // Only the written columns are named, so the table's defaults fill the others;
    // RETURNING hands back the stored row with its defaults and the number the trigger
    // gave it.
    RowStatement insertStatement(const std::vector<Value>& row,
                                 const std::vector<bool>& changed) const;
    // Sets the written columns where every comparable column still holds its original value.
    RowStatement updateStatement(const std::vector<Value>& original, const std::vector<Value>& row,
                                 const std::vector<bool>& changed) const;
    RowStatement deleteStatement(const std::vector<Value>& row) const;

    // Each runs its statement, committed at once.
    std::vector<Value> insert(ConnectionImpl& conn, const std::vector<Value>& row,
                              const std::vector<bool>& changed) const; // the stored row
    // Throws UpdateConflict when the row was changed or deleted elsewhere.
    void update(ConnectionImpl& conn, const std::vector<Value>& original,
                const std::vector<Value>& row, const std::vector<bool>& changed) const;
    void remove(ConnectionImpl& conn, const std::vector<Value>& row) const;

private:
    std::string m_table;
    std::vector<FieldInfo> m_fields;
    std::vector<std::size_t> m_keyColumns;
};

} // namespace db::detail
