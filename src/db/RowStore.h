#pragma once
// Fetched rows, kept compactly: each row is one byte string of tagged values, so a
// list of many rows costs little more than its text. A row of no columns would encode as
// the empty string, which marks a row not read yet: a store has at least one column.

#include "db/Value.h"

#include <cstddef>
#include <string>
#include <vector>

namespace db {

class RowStore {
public:
    explicit RowStore(std::size_t columns) : m_columns(columns) {}

    std::size_t size() const { return m_rows.size(); }
    std::size_t columns() const { return m_columns; }

    void append(const std::vector<Value>& row);
    void insert(std::size_t at, const std::vector<Value>& row);
    void replace(std::size_t at, const std::vector<Value>& row);
    void erase(std::size_t at);

    // Rows whose values are not read yet (a list read by key): placeholders that hold no
    // value until `replace` gives them theirs, and `unload` makes a row one again.
    void appendUnloaded(std::size_t count) { m_rows.resize(m_rows.size() + count); }
    void insertUnloaded(std::size_t at) {
        m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(at), std::string());
    }
    bool loaded(std::size_t row) const { return !m_rows[row].empty(); }
    void unload(std::size_t row) { std::string().swap(m_rows[row]); }

    Value value(std::size_t row, std::size_t column) const;
    std::vector<Value> row(std::size_t row) const;

private:
    std::string encode(const std::vector<Value>& row) const;
    std::size_t m_columns;
    std::vector<std::string> m_rows;
};

} // namespace db
