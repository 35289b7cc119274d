/*
 * Ties each Column value to its table name and message label through one constant table, indexed
 * directly by the enum's value. Names are resolved against an open list once, in the constructor;
 * after that a lookup is a plain array access. Looking up a label by name goes the other way and
 * searches the table.
 */
#include "orders/OrderColumns.h"

#include "db/Query.h"

#include <cassert>

namespace orders {
namespace {

struct ColumnName {
    Column column;
    std::string_view name;  // as the table has it
    std::string_view label; // the field as a message names it
};

// The labels are the names the window's fields have in messages ("Polje „iznos“: …").
constexpr std::array<ColumnName, kColumnCount> kColumns = {{
    {Column::Id, "ID", "ID"},
    {Column::Number, "RBR", "redni broj"},
    {Column::ClientCode, "SIFKOM", "šifra komitenta"},
    {Column::Payer, "PL_OPIS", "dužnik-nalogodavac"},
    {Column::PayerAccount, "PL_TR", "račun platioca"},
    {Column::PayerModel, "PL_PNB11", "br.model (zaduženje)"},
    {Column::PayerReference, "PL_PNB12", "poziv na broj (zaduženje)"},
    {Column::PaymentCode, "SIFPL", "šifra plaćanja"},
    {Column::Currency, "VALUTA", "valuta"},
    {Column::Amount, "IZNOS", "iznos"},
    {Column::Payee, "PR_OPIS", "poverilac-primalac"},
    {Column::PayeeAccount, "PR_TR", "račun primaoca"},
    {Column::PayeeModel, "PR_PNB21", "br.model (odobrenje)"},
    {Column::PayeeReference, "PR_PNB22", "poziv na broj (odobrenje)"},
    {Column::Purpose, "SV_OPIS", "svrha plaćanja"},
    {Column::Place, "MESTODAT", "mesto i datum prijema"},
    {Column::ValueDate, "DATUM", "datum valute"},
}};

constexpr bool inColumnOrder() {
    // Swapping the Payer and PayerAccount rows would put value 4 at index 3 and stop the build. A
    // row left out fails too: the last element would be zero-initialised to Column::Id at index
    // 16.
    for (std::size_t i = 0; i < kColumns.size(); ++i)
        if (static_cast<std::size_t>(kColumns[i].column) != i)
            return false;
    return true;
}
static_assert(inColumnOrder(), "the map's rows follow Column");

// Only name an order in messages; a list of other columns can still be read.
bool namesOnly(Column column) {
    return column == Column::Id || column == Column::Number || column == Column::ClientCode;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) {
            // Folds only A to Z, whatever the locale, so "pl_opis" matches "PL_OPIS" while other
            // bytes must be equal.
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

} // namespace

std::string_view columnName(Column column) {
    return kColumns[static_cast<std::size_t>(column)].name;
}

// The returned view points at a string literal and stays valid for the whole run.
std::string_view columnLabel(std::string_view name) {
    for (const ColumnName& c : kColumns)
        if (sameName(c.name, name))
            return c.label;
    return {};
}

OrderColumns::OrderColumns(const db::Query& list) {
    // findField leaves an optional column's position empty, while fieldIndex throws for a missing
    // one, so a constructed object has all the required positions.
    for (const ColumnName& c : kColumns)
        m_index[static_cast<std::size_t>(c.column)] =
            namesOnly(c.column) ? list.findField(c.name) : list.fieldIndex(c.name);
}

std::size_t OrderColumns::operator[](Column column) const {
    const std::optional<std::size_t> index = find(column);
    // Only ID, RBR and SIFKOM can be empty here; code that may meet a list without them must use
    // find() and test the result.
    assert(index && "the list has the column");
    return *index;
}

} // namespace orders
