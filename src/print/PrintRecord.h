#pragma once
// One print record per order: 24 fixed-column lines that place the order's values on a
// pre-printed payment-order form, for a text printer that takes ESC/P commands.

#include "db/Value.h"
#include "orders/OrderColumns.h"
#include "orders/StoredOrder.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace db {
class Query;
}

namespace platform {
class AtomicFile;
}

namespace print {

// `text` repeated `count` times; empty for a count of zero or less.
std::string replicate(std::string_view text, std::int32_t count);

// "###,###,##0.00" under the process-wide formats, spaces removed; exact.
std::string amountText(db::Decimal amount);
// An amount the print record cannot show; the message is the user's, in Serbian.
class AmountError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A date in the short date format.
std::string dateText(db::Date date);

// The order's record, its texts as the stored order keeps them, the amount and the value
// date in their printed form. CR and LF are removed from every line, and other control
// bytes of a value become spaces, so the record is always 24 lines. Throws AmountError for
// an order without an amount (orders::StoredOrder::unreadAmount).
std::string printRecord(const orders::StoredOrder& order);

// Appends the print record of a fetched row (its edit buffer if it is the row being
// edited); does not move the list. An amount that cannot be printed throws AmountError
// naming the order (orderName) and the column.
void virout(const db::Query& list, std::size_t row, const orders::OrderColumns& columns,
            platform::AtomicFile& out);

} // namespace print
