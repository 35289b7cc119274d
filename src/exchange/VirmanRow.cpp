#include "exchange/VirmanRow.h"

#include "db/Query.h"
#include "orders/OrderColumns.h"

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
    for (std::size_t r = 0; r < list.fetchedCount() || list.fetchMore(512) > 0; ++r) {
        auto value = [&](std::size_t column) { return list.valueAt(r, column); };
        VirmanRow o;
        const db::Value id = c.id ? value(*c.id) : db::Value{};
        o.id = std::holds_alternative<std::int64_t>(id) ? std::get<std::int64_t>(id) : 0;
        o.payer = text(value(c.payer));
        o.payerAccount = text(value(c.payerAccount));
        o.payerModel = text(value(c.payerModel));
        o.payerReference = text(value(c.payerReference));
        o.paymentCode = text(value(c.paymentCode));
        o.currency = text(value(c.currency));
        o.amount = db::hundredths(value(c.amount));
        o.payee = text(value(c.payee));
        o.payeeAccount = text(value(c.payeeAccount));
        o.payeeModel = text(value(c.payeeModel));
        o.payeeReference = text(value(c.payeeReference));
        o.purpose = text(value(c.purpose));
        o.placeAndDate = text(value(c.place));
        const db::Value date = value(c.valueDate);
        if (const auto* d = std::get_if<db::Date>(&date))
            o.valueDate = *d;
        rows.push_back(std::move(o));
    }
    return rows;
}

} // namespace exchange
