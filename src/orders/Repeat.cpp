/*
 * Totals a set of a list's orders, and stores copies of them with a new date, place and period.
 * Both jobs visit rows through forEachRow, which holds the list still, and read them by position
 * as StoredOrder values. A copy starts from the row's raw values and has the kChanged columns
 * written over them, so columns StoredOrder does not know are carried over too.
 */
#include "orders/Repeat.h"

#include "db/Connection.h"
#include "db/Query.h"
#include "db/SqlText.h"
#include "orders/OrderColumns.h"
#include "orders/OrderList.h"
#include "orders/StoredOrder.h"
#include "payments/Reference.h"

#include <QRegularExpression>
#include <array>
#include <limits>
#include <string>

namespace orders {
namespace {

// What a copy changes; every other column is copied as it is.
constexpr std::array<Column, 5> kChanged = {Column::ValueDate, Column::Place, Column::Purpose,
                                            Column::PayerReference, Column::PayeeReference};

// The control number is made anew when the period was replaced, the model is 97 and the old
// reference passed the check. A reference that was already wrong is moved without one, since a
// fresh number would make it look right.
QString movedReference(const QString& model, const QString& reference, const RepeatChange& c) {
    QString moved = withPeriod(reference, c.periodFrom, c.periodTo);
    if (moved == reference || model.trimmed() != QStringLiteral("97") ||
        !payments::model97Valid(payments::referenceForCode(model.trimmed(), reference)))
        return moved;
    return payments::model97Corrected(moved).value_or(moved);
}

} // namespace

void forEachRow(db::Query& list, const ListRows& rows,
                const std::function<void(std::size_t row)>& visit) {
    // Made even when the rows are given: its constructor settles a pending edit, and its lock
    // lasts until the last visit.
    RowWalk walk(list);
    if (rows.rows) {
        for (const std::size_t r : *rows.rows)
            visit(r);
        return;
    }
    for (; !walk.atEnd(); walk.next())
        visit(walk.row());
}

OrdersTotal ordersTotal(db::Query& list, const ListRows& rows) {
    OrdersTotal total;
    if (!list.isOpen())
        return total;
    const OrderColumns columns(list);
    forEachRow(list, rows, [&](std::size_t r) {
        ++total.count;
        const std::int64_t amount = readOrder(list, columns, r).amountHundredths;
        // On overflow the builtin leaves a wrapped sum, which is overwritten here. A sum overflows
        // in the direction of the amount added, so that sign picks the limit.
        if (__builtin_add_overflow(total.amountHundredths, amount, &total.amountHundredths))
            total.amountHundredths = amount > 0 ? std::numeric_limits<std::int64_t>::max()
                                                : std::numeric_limits<std::int64_t>::min();
    });
    return total;
}

QString withPeriod(const QString& text, const QString& from, const QString& to) {
    // An empty pattern would match between characters and scatter `to` through the text.
    if (from.isEmpty())
        return text;
    QString out = text;
    // Unescaped, the dot of "10.2026" would match "10/2026" as well.
    const QRegularExpression apart(
        QStringLiteral("(?<!\\d)%1(?!\\d)").arg(QRegularExpression::escape(from)));
    return out.replace(apart, to);
}

std::optional<std::pair<QString, QString>> nextPeriod(const QString& text) {
    static const QRegularExpression period(
        QStringLiteral("(?<!\\d)(\\d{1,2})([/.])(\\d{4})(?!\\d)"));
    // A month out of range is passed over: "13/2026, 5/2026" gives "5/2026" and "6/2026". In
    // "31.12.2026" the match is "12.2026".
    for (auto it = period.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const int month = m.captured(1).toInt();
        if (month < 1 || month > 12)
            continue;
        // December wraps: 12 % 12 + 1 is 1 and the year goes up, so "12/2026" becomes "01/2027".
        const int year = m.captured(3).toInt() + (month == 12 ? 1 : 0);
        const int next = month % 12 + 1;
        const QString monthText = m.captured(1).size() == 2
                                      ? QStringLiteral("%1").arg(next, 2, 10, QLatin1Char('0'))
                                      : QString::number(next);
        return std::pair{m.captured(0), monthText + m.captured(2) + QString::number(year)};
    }
    return std::nullopt;
}

std::vector<std::int64_t> repeatOrders(db::Query& list, const ListRows& rows,
                                       const RepeatChange& change) {
    std::vector<std::int64_t> ids;
    if (!list.isOpen())
        return ids;
    const OrderColumns columns(list);
    const std::optional<std::size_t> id = columns.find(Column::Id);
    std::vector<std::string> names;
    // Without an ID column `id` is empty and differs from every index, so all names are taken.
    // Names and stored values must lose the same column to stay aligned.
    for (std::size_t c = 0; c < list.fieldCount(); ++c)
        if (c != id)
            names.push_back(list.field(c).name);
    const std::string sql =
        db::insertSql("VIRMAN", names) + " returning " + std::string(columnName(Column::Id));

    std::vector<db::Value> row;
    list.connection().executeBatch(
        sql,
        [&](const db::Connection::RowSink& store) {
            forEachRow(list, rows, [&](std::size_t r) {
                StoredOrder order = readOrder(list, columns, r);
                order.valueDate = change.valueDate;
                order.place = change.place;
                order.purpose = withPeriod(order.purpose, change.periodFrom, change.periodTo);
                order.payerReference =
                    movedReference(order.payerModel, order.payerReference, change);
                order.payeeReference =
                    movedReference(order.payeeModel, order.payeeReference, change);
                row.clear();
                for (std::size_t c = 0; c < list.fieldCount(); ++c)
                    row.push_back(list.valueAt(r, c));
                writeOrder(row, columns, order, kChanged);
                // Removed after writeOrder, which places values by the list's column numbers; an
                // earlier removal would shift the columns behind the ID.
                if (id)
                    row.erase(row.begin() + static_cast<std::ptrdiff_t>(*id));
                store(row);
            });
        },
        {},
        [&](const std::vector<db::Value>& returned) {
            if (const auto* n = std::get_if<std::int64_t>(&returned.at(0)))
                ids.push_back(*n);
        });
    return ids;
}

} // namespace orders
