#pragma once
// Fetched rows, kept compactly: each row is one byte string of tagged values, so a
// list of many rows costs little more than its text.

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

    Value value(std::size_t row, std::size_t column) const;
    std::vector<Value> row(std::size_t row) const;

private:
    std::string encode(const std::vector<Value>& row) const;
    std::size_t m_columns;
    std::vector<std::string> m_rows;
};

} // namespace db
