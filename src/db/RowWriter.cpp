/*
 * Turns one edited row into an INSERT, UPDATE or DELETE on its table and hands it to runStatement,
 * which commits it. forColumns prepares the writer: it takes the table from the field descriptions
 * and the primary key from the server's system tables. The statement builders then add one
 * parameter for each question mark they write, in the same order, because parameters are matched
 * by position alone. The row, original and changed vectors are indexed like m_fields and must be
 * at least as long.
 */
#include "db/RowWriter.h"

#include "db/Connection.h"
#include "db/DatabaseError.h"
#include "db/ResultCursor.h"
#include "db/SqlText.h"
#include "db/StatementRunner.h"

#include <algorithm>

namespace db::detail {

namespace {

std::string quoted(const std::string& name) {
    return enclosed(name, '"');
}

} // namespace

RowWriter::RowWriter(std::string table, std::vector<FieldInfo> fields,
                     std::vector<std::size_t> keyColumns)
    : m_table(std::move(table)), m_fields(std::move(fields)), m_keyColumns(std::move(keyColumns)) {}

RowWriter RowWriter::forColumns(ConnectionImpl& conn, std::vector<FieldInfo> fields) {
    std::string table;
    for (const FieldInfo& f : fields) {
        if (f.relation.empty() || (!table.empty() && f.relation != table))
            throw refusal(Refusal::SeveralTables);
        table = f.relation;
    }
    // The cursor reads in a transaction of its own and yields one row per key column, in key
    // order, so a key of two columns gives two rows.
    ResultCursor keys(conn, "SELECT s.RDB$FIELD_NAME FROM RDB$RELATION_CONSTRAINTS c "
                            "JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = c.RDB$INDEX_NAME "
                            "WHERE c.RDB$RELATION_NAME = ? AND c.RDB$CONSTRAINT_TYPE = "
                            "'PRIMARY KEY' ORDER BY s.RDB$FIELD_POSITION");
    Status st(conn.requireClient());
    keys.start(st, {Value(table)});
    std::vector<std::size_t> keyColumns;
    for (std::vector<Value> row; keys.fetch(st, row);) {
        const std::string name = valueToText(row.at(0));
        const auto idx = std::find_if(fields.begin(), fields.end(), [&name](const FieldInfo& f) {
            return sameName(f.name, name);
        });
        // Without the whole key in the list, deleteStatement could not single out a row, so the
        // first key column not found ends the setup.
        if (idx == fields.end())
            throw refusal(Refusal::KeyNotInList, {name});
        // Stored as a position rather than a pointer or iterator, so it stays valid when fields is
        // moved into the writer below.
        keyColumns.push_back(static_cast<std::size_t>(idx - fields.begin()));
    }
    if (keyColumns.empty())
        throw refusal(Refusal::NoPrimaryKey, {table});
    return RowWriter(table, std::move(fields), std::move(keyColumns));
}

RowStatement RowWriter::insertStatement(const std::vector<Value>& row,
                                        const std::vector<bool>& changed) const {
    std::vector<std::string> columns;
    std::string returning;
    RowStatement out;
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        // Runs before the changed test, so RETURNING lists every field in m_fields order and the
        // stored row can be read by the same indexes. With fields ID and NAME and only NAME
        // changed, the text names NAME alone for writing but returns "ID","NAME", with one
        // parameter.
        returning += (i ? "," : "") + quoted(m_fields[i].name);
        if (!changed[i])
            continue;
        columns.push_back(m_fields[i].name);
        out.params.push_back(row[i]);
    }
    out.text = insertSql(m_table, columns) + " RETURNING " + returning;
    return out;
}

RowStatement RowWriter::updateStatement(const std::vector<Value>& original,
                                        const std::vector<Value>& row,
                                        const std::vector<bool>& changed) const {
    std::string sets, where;
    RowStatement out;
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        if (!changed[i])
            continue;
        // The new values go in first, so an empty parameter list marks the first assignment.
        // Changing NAME from a to b in row ID 7 gives the parameters b, 7, a: one for SET, two for
        // WHERE.
        sets += (out.params.empty() ? "" : ",") + quoted(m_fields[i].name) + "=?";
        out.params.push_back(row[i]);
    }
    // The key finds the row; the other original values make sure nobody changed it
    // meanwhile, so a concurrent edit is reported instead of overwritten. Blobs and
    // floating values do not compare reliably, so they are left out of the check.
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        FieldType t = m_fields[i].type;
        if (t == FieldType::Blob || t == FieldType::Float)
            continue;
        where +=
            (where.empty() ? "" : " AND ") + quoted(m_fields[i].name) + " IS NOT DISTINCT FROM ?";
        // IS NOT DISTINCT FROM takes null as equal to null; with a plain equals sign, a row
        // holding a null in a compared column would never match.
        out.params.push_back(original[i]);
    }
    out.text = "UPDATE " + quoted(m_table) + " SET " + sets + " WHERE " + where;
    return out;
}

RowStatement RowWriter::deleteStatement(const std::vector<Value>& row) const {
    std::string where;
    RowStatement out;
    for (std::size_t k : m_keyColumns) {
        where += (where.empty() ? "" : " AND ") + quoted(m_fields[k].name) + "=?";
        out.params.push_back(row[k]);
    }
    out.text = "DELETE FROM " + quoted(m_table) + " WHERE " + where;
    return out;
}

std::vector<Value> RowWriter::insert(ConnectionImpl& conn, const std::vector<Value>& row,
                                     const std::vector<bool>& changed) const {
    RowStatement s = insertStatement(row, changed);
    std::vector<Value> stored;
    runStatement(conn, s.text, s.params, &stored, KeepPrepared::Yes);
    return stored;
}

void RowWriter::update(ConnectionImpl& conn, const std::vector<Value>& original,
                       const std::vector<Value>& row, const std::vector<bool>& changed) const {
    RowStatement s = updateStatement(original, row, changed);
    // No row matched means a compared value differs or the row is gone; nothing was written, so
    // the refusal leaves the table as it was.
    if (runStatement(conn, s.text, s.params, nullptr, KeepPrepared::Yes) == 0)
        throw refusal(Refusal::UpdateConflict);
}

void RowWriter::remove(ConnectionImpl& conn, const std::vector<Value>& row) const {
    RowStatement s = deleteStatement(row);
    // A row another desk deleted already is gone either way.
    runStatement(conn, s.text, s.params, nullptr, KeepPrepared::Yes);
}

} // namespace db::detail
