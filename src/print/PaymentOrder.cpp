/*
 * Copies a row of the list into a payments::Order and makes the QR text from such an order. Both
 * overloads of paymentOrder end in the same copying code; they differ in who looks up the columns.
 */
#include "print/PaymentOrder.h"

#include "db/Query.h"

namespace print {
namespace {

QString text(const db::Value& v) {
    return QString::fromStdString(db::valueToText(v));
}

} // namespace

payments::Order paymentOrder(const db::Query& list, const orders::OrderColumns& c,
                             std::optional<std::size_t> row) {
    // Tests whether a row was given, not its number: row 0 is a fetched row like the others, and
    // no row means the query's current one.
    auto value = [&](std::size_t column) {
        return row ? list.valueAt(*row, column) : list.value(column);
    };
    payments::Order o;
    o.payer = text(value(c.payer));
    o.payerAccount = text(value(c.payerAccount));
    o.payerModel = text(value(c.payerModel));
    o.payerReference = text(value(c.payerReference));
    o.paymentCode = text(value(c.paymentCode));
    o.currency = text(value(c.currency));
    // The amount does not pass through text() but is converted straight to a count of hundredths.
    o.amountHundredths = db::hundredths(value(c.amount));
    o.payee = text(value(c.payee));
    o.payeeAccount = text(value(c.payeeAccount));
    o.payeeModel = text(value(c.payeeModel));
    o.payeeReference = text(value(c.payeeReference));
    o.purpose = text(value(c.purpose));
    return o;
}

// Looks the columns up on every call; a loop over many rows can make OrderColumns once and use the
// overload above.
payments::Order paymentOrder(const db::Query& list, std::optional<std::size_t> row) {
    return paymentOrder(list, orders::OrderColumns(list), row);
}

QString ipsQrText(const payments::Order& order) {
    // The result's text is passed on only when ok() holds; the reason for a refusal is not
    // returned.
    const payments::IpsResult r = payments::buildIpsQr(order);
    return r.ok() ? r.text : QString();
}

} // namespace print
