#pragma once
// Where the columns of VIRMAN sit in an open order list: looked up once by name (ignoring
// case), so a long walk does not search the field names row after row. The print record,
// an order's checks and its slip's code, the bank files and the duplicate command all read
// the list through it.

#include <cstddef>
#include <optional>

namespace db {
class Query;
}

namespace orders {

struct OrderColumns {
    explicit OrderColumns(const db::Query& list); // throws when a column is missing
    std::size_t payer, payerAccount, payerModel, payerReference;
    std::size_t paymentCode, currency, amount;
    std::size_t payee, payeeAccount, payeeModel, payeeReference;
    std::size_t purpose, place, valueDate;
    std::optional<std::size_t> id; // names the order in an error
};

} // namespace orders
