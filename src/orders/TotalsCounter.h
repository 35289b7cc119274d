#pragma once
// Counts and sums the order list's orders beside the window: on a thread and an attachment
// of its own, so that no keystroke waits for the total of a million orders. A newer request
// makes an older one stale: its statement is cancelled and its outcome never delivered.

#include "orders/OrderList.h"

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace db {
class Connection;
}

namespace orders {

struct ListTotals {
    std::int64_t orders = 0;
    std::int64_t amountHundredths = 0;
};

class TotalsCounter {
public:
    // The outcome of the latest request, on the counter's thread: the totals, or what failed.
    using Done = std::function<void(std::uint64_t request, const std::optional<ListTotals>& totals,
                                    std::exception_ptr failure)>;

    // `configure` sets up the counter's own connection, on its thread, as the list's is.
    TotalsCounter(std::function<void(db::Connection&)> configure, Done done);
    // Cancels the running statement and waits for the thread.
    ~TotalsCounter();
    TotalsCounter(const TotalsCounter&) = delete;
    TotalsCounter& operator=(const TotalsCounter&) = delete;

    // Counts the orders of `statement` (OrderList::totalsStatement); returns the request.
    std::uint64_t count(OrderList::Statement statement);
    // Makes every request so far stale.
    void forget();
    // Whether `request` is still the latest: an outcome delivered late may be stale by then.
    bool isLatest(std::uint64_t request) const;

private:
    void run();
    // Under m_mutex: a newer request or the end cancels the statement running now.
    void supersede();

    std::function<void(db::Connection&)> m_configure;
    Done m_done;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<OrderList::Statement> m_pending;
    std::uint64_t m_latest = 0;
    bool m_stop = false;
    db::Connection* m_running = nullptr; // the thread's connection while a statement runs
    std::thread m_thread;
};

} // namespace orders
