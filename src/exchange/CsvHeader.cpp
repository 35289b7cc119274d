/*
 * Matches the names in a file's first record to table columns once, so that rows can be converted
 * by position. Problems are collected, not thrown, and the caller must look at them.
 */
#include "exchange/CsvHeader.h"

#include "orders/Filter.h"
#include "orders/OrderColumns.h"

#include <QString>
#include <set>
#include <utility>

namespace exchange {

CsvHeader::CsvHeader(std::vector<db::FieldInfo> table, const std::vector<std::string>& names,
                     std::int64_t row)
    : m_table(std::move(table)) {
    std::set<QString> seen;
    for (std::size_t f = 0; f < names.size(); ++f) {
        const std::string& raw = names[f];
        const QString name = QString::fromStdString(orders::upperAscii(raw)).trimmed();
        std::optional<std::size_t> column;
        for (std::size_t c = 0; c < m_table.size(); ++c)
            if (QString::fromStdString(m_table[c].name) == name)
                column = c;
        if (!column)
            m_problems.emplace_back(row, name, QStringLiteral("tabela VIRMAN nema tu kolonu"), f);
        else if (!seen.insert(name).second)
            m_problems.emplace_back(row, name, QStringLiteral("kolona se ponavlja"), f);
        else if (name == QString::fromUtf8(orders::columnName(orders::Column::Id)))
            column.reset();
        else
            m_stored.push_back(*column);
        // Every name gets an entry, even an unknown one, so that index f stays the field's
        // position in a row.
        m_target.push_back(column);
    }
}

const db::FieldInfo* CsvHeader::target(std::size_t f) const {
    // The pointer leads into m_table and is good only while that table lives; at throws when f is
    // past the last name.
    return m_target.at(f) ? &m_table[*m_target[f]] : nullptr;
}

std::vector<std::string> CsvHeader::storedColumns() const {
    std::vector<std::string> names;
    names.reserve(m_stored.size());
    for (const std::size_t c : m_stored)
        names.push_back(m_table[c].name);
    return names;
}

} // namespace exchange
