/*
 * Walks an open order list and copies each row into a VirmanRow, taking the values shared with the
 * printed form from print::paymentOrder and adding the id, place and date from the list's own
 * columns.
 */
#include "exchange/VirmanRow.h"

#include "db/Query.h"
#include "orders/OrderColumns.h"
#include "orders/OrderList.h"
#include "print/PaymentOrder.h"

#include <variant>

namespace exchange {
namespace {

QString text(const db::Value& v) {
    return QString::fromStdString(db::valueToText(v));
}

} // namespace

std::vector<VirmanRow> virmanRows(db::Query& list) {
    const orders::OrderColumns c(list);
    std::vector<VirmanRow> rows;
    for (orders::RowWalk walk(list); !walk.atEnd(); walk.next()) {
        const std::size_t r = walk.row();
        VirmanRow o;
        static_cast<payments::Order&>(o) = print::paymentOrder(list, c, r);
        const db::Value id = c.id ? list.valueAt(r, *c.id) : db::Value{};
        // The id is 0 when the list has no such column or the value is not an integer.
        o.id = std::holds_alternative<std::int64_t>(id) ? std::get<std::int64_t>(id) : 0;
        o.placeAndDate = text(list.valueAt(r, c.place));
        const db::Value date = list.valueAt(r, c.valueDate);
        if (const auto* d = std::get_if<db::Date>(&date))
            o.valueDate = *d;
        rows.push_back(std::move(o));
    }
    return rows;
}

} // namespace exchange
