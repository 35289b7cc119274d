#pragma once
// The columns of VIRMAN that the program reads and writes by meaning: each is named here
// once, with the name its field goes by in the window's messages, and looked up in an open
// list once (by name, ignoring case), so a long walk does not search the field names row
// after row. Statements (the schema, the list's SQL) write them as SQL does; code that
// reads, writes or names a column takes it from here.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace db {
class Query;
}

namespace orders {

enum class Column : std::uint8_t {
    Id,
    Number,
    ClientCode,
    Payer,
    PayerAccount,
    PayerModel,
    PayerReference,
    PaymentCode,
    Currency,
    Amount,
    Payee,
    PayeeAccount,
    PayeeModel,
    PayeeReference,
    Purpose,
    Place,
    ValueDate,
};
inline constexpr std::size_t kColumnCount = 17;

// "PL_OPIS" for Column::Payer.
std::string_view columnName(Column column);

// The field's name for the column `name` (letter case ignored), "dužnik-nalogodavac" for
// PL_OPIS; empty for a column the map has not.
std::string_view columnLabel(std::string_view name);

// Where the map's columns sit in an open list.
class OrderColumns {
public:
    // Throws (db::DatabaseError naming it) when a column of the order is missing; ID, RBR and
    // SIFKOM, which only name an order, may be missing.
    explicit OrderColumns(const db::Query& list);

    // The column's position; the column must be in the list.
    std::size_t operator[](Column column) const;
    // The column's position, if the list has it.
    std::optional<std::size_t> find(Column column) const {
        return m_index[static_cast<std::size_t>(column)];
    }

private:
    std::array<std::optional<std::size_t>, kColumnCount> m_index;
};

} // namespace orders
