/*
 * Runs a totals statement on the counter's own connection and passes its first two columns, a
 * count and a sum, to the callback with any failure.
 */
#include "orders/TotalsCounter.h"

#include "db/Connection.h"
#include "db/Query.h"
#include "orders/StoredOrder.h"

#include <memory>
#include <variant>

namespace orders {

namespace {

ListTotals countOn(db::Connection& connection, const OrderList::Statement& statement) {
    db::Query totals(connection);
    totals.setSql(statement.sql);
    totals.setParams(statement.params);
    totals.open();
    ListTotals t;
    const db::Value orders = totals.value(0);
    if (const auto* n = std::get_if<std::int64_t>(&orders))
        t.orders = *n;
    // A sum that amountOf cannot read as an amount counts as 0.
    t.amountHundredths = amountOf(totals.value(1)).value_or(0);
    return t;
}

} // namespace

TotalsCounter::TotalsCounter(std::function<void(db::Connection&)> configure, Done done)
    : m_done(std::move(done)), m_jobs(std::move(configure)) {}

std::uint64_t TotalsCounter::count(OrderList::Statement statement) {
    // Both steps share this holder, so it outlives count(). It stays empty when countOn throws,
    // and m_done then gets no totals.
    auto totals = std::make_shared<std::optional<ListTotals>>();
    return m_jobs.post(
        [statement = std::move(statement), totals](db::Connection& connection) {
            *totals = countOn(connection, statement);
        },
        [this, totals](std::uint64_t request, const std::exception_ptr& failure) {
            m_done(request, *totals, failure);
        });
}

} // namespace orders
