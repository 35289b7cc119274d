#pragma once
// An order as the list keeps it: the payment order and what the list adds to it. It is read
// from a row in one place (readOrder) and written into a row in one place (writeOrder): the
// print file, the checks and the slip's code, the bank files, the duplicate and the new
// orders from QR codes all go through here.

#include "db/Value.h"
#include "orders/OrderColumns.h"
#include "payments/Order.h"
#include "payments/OrderCheck.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace db {
class Query;
}

namespace orders {

struct StoredOrder : payments::Order {
    std::int64_t id = 0; // 0 when the list has no ID
    QString place;       // MESTODAT: place and date of receipt, as typed
    std::optional<db::Date> valueDate;
    // IZNOS as the list shows it when it holds no amount (empty, or a text that is none);
    // amountHundredths is then 0.
    std::optional<QString> unreadAmount;

    // The value of a text column: one of the payment order's texts, or the place.
    const QString& text(Column column) const;
    QString& text(Column column);
};

// The order at `row` of the list's fetched rows, or at its current row (its edit included)
// when unset; a list without a current row gives empty values. The amount is read by one
// rule: a decimal cut to two places, an integer, or a text that reads as an amount.
StoredOrder readOrder(const db::Query& list, const OrderColumns& columns,
                      std::optional<std::size_t> row = {});
// The same for one order, its columns looked up on the spot.
StoredOrder readOrder(const db::Query& list, std::optional<std::size_t> row = {});

// The one rule an amount is read by, in hundredths (paras); nullopt for a value that is no
// amount.
std::optional<std::int64_t> amountOf(const db::Value& value);

// Writes the `fields` of `order`, its texts and its amount, into the list's current row (a
// browsed row goes into edit state first).
void writeOrder(db::Query& list, const OrderColumns& columns, const StoredOrder& order,
                std::span<const Column> fields);
// The same into `row`, the values of a row of the list's columns (a new row to insert).
void writeOrder(std::vector<db::Value>& row, const OrderColumns& columns, const StoredOrder& order,
                std::span<const Column> fields);

// The field of the payment order a column holds, if it holds one.
std::optional<payments::OrderField> orderField(Column column);

} // namespace orders
