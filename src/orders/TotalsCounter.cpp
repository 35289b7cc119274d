#include "orders/TotalsCounter.h"

#include "db/Connection.h"
#include "db/Query.h"
#include "orders/StoredOrder.h"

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
    t.amountHundredths = amountOf(totals.value(1)).value_or(0);
    return t;
}

} // namespace

TotalsCounter::TotalsCounter(std::function<void(db::Connection&)> configure, Done done)
    : m_configure(std::move(configure)), m_done(std::move(done)) {
    m_thread = std::thread([this] { run(); });
}

TotalsCounter::~TotalsCounter() {
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
        supersede();
    }
    m_wake.notify_one();
    m_thread.join();
}

std::uint64_t TotalsCounter::count(OrderList::Statement statement) {
    std::uint64_t request = 0;
    {
        const std::lock_guard lock(m_mutex);
        request = ++m_latest;
        m_pending = std::move(statement);
        supersede();
    }
    m_wake.notify_one();
    return request;
}

void TotalsCounter::forget() {
    const std::lock_guard lock(m_mutex);
    ++m_latest;
    m_pending.reset();
    supersede();
}

bool TotalsCounter::isLatest(std::uint64_t request) const {
    const std::lock_guard lock(m_mutex);
    return request == m_latest;
}

void TotalsCounter::supersede() {
    if (m_running)
        m_running->cancelOperation();
}

void TotalsCounter::run() {
    // The connection belongs to this thread; it stays attached between requests.
    db::Connection connection;
    for (;;) {
        OrderList::Statement statement;
        std::uint64_t request = 0;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || m_pending; });
            if (m_stop)
                return;
            statement = std::move(*m_pending);
            m_pending.reset();
            request = m_latest;
        }
        std::optional<ListTotals> totals;
        std::exception_ptr failure;
        try {
            if (!connection.connected()) {
                m_configure(connection);
                connection.connect();
            }
            {
                const std::lock_guard lock(m_mutex);
                if (request != m_latest || m_stop)
                    continue;
                m_running = &connection;
            }
            try {
                totals = countOn(connection, statement);
            } catch (...) {
                const std::lock_guard lock(m_mutex);
                m_running = nullptr;
                throw;
            }
            const std::lock_guard lock(m_mutex);
            m_running = nullptr;
        } catch (...) {
            failure = std::current_exception();
        }
        if (!isLatest(request))
            continue; // cancelled, or its result is of no use any more
        if (failure)
            connection.disconnect(); // the next request attaches afresh
        m_done(request, totals, failure);
    }
}

} // namespace orders
