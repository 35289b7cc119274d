#pragma once
// The header stage of a CSV import: the first record's names against the columns of the
// table, which says the column each field of a row fills.

#include "db/FieldInfo.h"
#include "exchange/CsvIn.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace exchange {

class CsvHeader {
public:
    // Names are matched in upper case, blanks around them aside. A name the table does not
    // have, or one given twice, is a problem of the header's row.
    CsvHeader(std::vector<db::FieldInfo> table, const std::vector<std::string>& names,
              std::int64_t row);

    const std::vector<ImportProblem>& problems() const { return m_problems; }
    // Fields a row must have: one a name.
    std::size_t fieldCount() const { return m_target.size(); }
    // The column field `f` fills, or null for one that is not stored: an unknown name, or
    // ID (a new order always gets a new ID).
    const db::FieldInfo* target(std::size_t f) const;
    // The names of the columns a row stores, in the file's order.
    std::vector<std::string> storedColumns() const;

private:
    std::vector<db::FieldInfo> m_table;
    std::vector<std::optional<std::size_t>> m_target; // index into m_table, for each field
    std::vector<std::size_t> m_stored;
    std::vector<ImportProblem> m_problems;
};

} // namespace exchange
