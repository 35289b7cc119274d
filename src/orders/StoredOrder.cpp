/*
 * Turns a row of a list into a StoredOrder and writes chosen fields of one back, either into the
 * list itself or into a plain row of values. One table ties a column to its text member and its
 * payment field, and reading, writing and the column-to-field lookups go through it. Amounts and
 * dates have no text member, so they are converted apart: amounts are held as whole hundredths,
 * and one that cannot be read is kept as text.
 */
#include "orders/StoredOrder.h"

#include "db/Query.h"
#include "text/Formats.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <variant>

namespace orders {
namespace {

using F = payments::OrderField;

// The order's columns that are not the ID, the number or the client code: where each is kept
// and which field of the payment order it is. The one table of both.
struct OrderColumn {
    Column column;
    QString StoredOrder::*text; // null for the amount and the date
    std::optional<F> field;
};
// Searched by column or by field, so the order of the entries carries no meaning. Place and value
// date belong to no field of the payment order.
const std::array<OrderColumn, 14> kOrderColumns = {{
    {Column::Payer, &StoredOrder::payer, F::Payer},
    {Column::PayerAccount, &StoredOrder::payerAccount, F::PayerAccount},
    {Column::PayerModel, &StoredOrder::payerModel, F::PayerModel},
    {Column::PayerReference, &StoredOrder::payerReference, F::PayerReference},
    {Column::PaymentCode, &StoredOrder::paymentCode, F::PaymentCode},
    {Column::Currency, &StoredOrder::currency, F::Currency},
    {Column::Amount, nullptr, F::Amount},
    {Column::Payee, &StoredOrder::payee, F::Payee},
    {Column::PayeeAccount, &StoredOrder::payeeAccount, F::PayeeAccount},
    {Column::PayeeModel, &StoredOrder::payeeModel, F::PayeeModel},
    {Column::PayeeReference, &StoredOrder::payeeReference, F::PayeeReference},
    {Column::Purpose, &StoredOrder::purpose, F::Purpose},
    {Column::Place, &StoredOrder::place, std::nullopt},
    {Column::ValueDate, nullptr, std::nullopt},
}};

// Null for a column outside the table, such as the ID.
const OrderColumn* orderColumn(Column column) {
    const auto* found = std::find_if(kOrderColumns.begin(), kOrderColumns.end(),
                                     [column](const OrderColumn& c) { return c.column == column; });
    return found == kOrderColumns.end() ? nullptr : found;
}

QString::size_type textSize(const std::string& s) {
    return static_cast<QString::size_type>(s.size());
}

// Values that are not strings go through their text form, so a number in a text column is still
// read.
QString textOf(const db::Value& v) {
    if (const auto* s = std::get_if<std::string>(&v))
        return QString::fromUtf8(s->data(), textSize(*s));
    return QString::fromStdString(db::valueToText(v));
}

} // namespace

// The amount in hundredths, or nullopt for a null, a date or text that does not parse. A decimal
// is brought to scale 2: 1234 at scale 1 (123.4) becomes 12340, while 12345 at scale 3 (12.345)
// becomes 1234, the extra digit dropped and not rounded.
std::optional<std::int64_t> amountOf(const db::Value& v) {
    if (const auto* d = std::get_if<db::Decimal>(&v)) {
        std::int64_t units = d->units;
        for (int s = d->scale; s < 2; ++s)
            units *= 10;
        for (int s = d->scale; s > 2; --s)
            units /= 10;
        return units;
    }
    if (const auto* i = std::get_if<std::int64_t>(&v))
        return *i * 100;
    // Rounded because a product such as 12.34 * 100 may fall just below the whole number, and a
    // plain cast would lose a hundredth.
    if (const auto* f = std::get_if<double>(&v))
        return static_cast<std::int64_t>(std::llround(*f * 100));
    if (const auto* s = std::get_if<std::string>(&v))
        if (const std::optional<db::Decimal> parsed = text::parseDecimal(*s, 2))
            return parsed->units;
    return std::nullopt;
}

// The column must have a text member: Amount, ValueDate and columns outside the table fail the
// assertion.
const QString& StoredOrder::text(Column column) const {
    const OrderColumn* c = orderColumn(column);
    assert(c && c->text && "a text column of the order");
    return this->*(c->text);
}

QString& StoredOrder::text(Column column) {
    const OrderColumn* c = orderColumn(column);
    assert(c && c->text && "a text column of the order");
    return this->*(c->text);
}

StoredOrder readOrder(const db::Query& list, const OrderColumns& columns,
                      std::optional<std::size_t> row) {
    // With a row number the fetched row is read in place; without one, the list's current row is.
    const auto value = [&](std::size_t column) {
        return row ? list.valueAt(*row, column) : list.value(column);
    };
    StoredOrder o;
    for (const OrderColumn& c : kOrderColumns)
        if (c.text)
            o.*(c.text) = textOf(value(columns[c.column]));
    // A list may come without its ID column; the order's `id` then keeps its initial value.
    if (const std::optional<std::size_t> id = columns.find(Column::Id)) {
        const db::Value v = value(*id);
        if (const auto* number = std::get_if<std::int64_t>(&v))
            o.id = *number;
    }
    // An unreadable amount, null included, leaves amountHundredths at its initial value, and its
    // text goes to unreadAmount.
    const db::Value amount = value(columns[Column::Amount]);
    if (const std::optional<std::int64_t> paras = amountOf(amount))
        o.amountHundredths = *paras;
    else
        o.unreadAmount = textOf(amount);
    // A timestamp gives its date and loses the time; a value of any other type leaves the date
    // unset.
    const db::Value date = value(columns[Column::ValueDate]);
    if (const auto* d = std::get_if<db::Date>(&date))
        o.valueDate = *d;
    else if (const auto* t = std::get_if<db::Timestamp>(&date))
        o.valueDate = t->date;
    return o;
}

// Looks the columns up on each call, so a loop over many rows should make one OrderColumns and use
// the overload above.
StoredOrder readOrder(const db::Query& list, std::optional<std::size_t> row) {
    return readOrder(list, OrderColumns(list), row);
}

namespace {

// The one rule of writing an order's fields: `set` stores a column's value, `setText` a
// text as a field typed into it takes it.
template <typename Set, typename SetText>
void writeFields(const OrderColumns& columns, const StoredOrder& order,
                 std::span<const Column> fields, Set set, SetText setText) {
    // Columns not named in `fields` stay untouched. Amount is written from amountHundredths alone
    // (123450 goes out as 1234.50), so a caller that must keep an unreadable amount leaves Amount
    // out.
    for (const Column field : fields) {
        const std::size_t index = columns[field];
        if (field == Column::Amount)
            set(index, db::Decimal{order.amountHundredths, 2});
        else if (field == Column::ValueDate && order.valueDate)
            set(index, *order.valueDate);
        else if (field == Column::ValueDate)
            setText(index, "");
        else
            setText(index, order.text(field).toStdString());
    }
}

} // namespace

void writeOrder(db::Query& list, const OrderColumns& columns, const StoredOrder& order,
                std::span<const Column> fields) {
    writeFields(
        columns, order, fields, [&](std::size_t c, db::Value v) { list.setValue(c, std::move(v)); },
        [&](std::size_t c, const std::string& text) { list.setText(c, text); });
}

// `row` must already hold a value for every column of the list, the ID included, because `columns`
// gives positions in the full row; at() throws when it is too short.
void writeOrder(std::vector<db::Value>& row, const OrderColumns& columns, const StoredOrder& order,
                std::span<const Column> fields) {
    // Every column the order writes as text is a text column: the text is its value, and
    // the empty date is none.
    writeFields(
        columns, order, fields, [&](std::size_t c, db::Value v) { row.at(c) = std::move(v); },
        [&](std::size_t c, const std::string& text) {
            // Just the date turns empty text into no value; an empty purpose or place is stored as
            // an empty string.
            row.at(c) =
                text.empty() && c == columns[Column::ValueDate] ? db::Value() : db::Value(text);
        });
}

Column columnOf(payments::OrderField field) {
    const auto* found = std::find_if(kOrderColumns.begin(), kOrderColumns.end(),
                                     [field](const OrderColumn& c) { return c.field == field; });
    assert(found != kOrderColumns.end() && "every field of the payment order has its column");
    return found->column;
}

// Nullopt has two sources: a column outside the table, and one in it without a payment field, such
// as Place.
std::optional<payments::OrderField> orderField(Column column) {
    const OrderColumn* c = orderColumn(column);
    return c ? c->field : std::nullopt;
}

} // namespace orders
