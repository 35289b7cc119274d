#pragma once
// Counts and sums the order list's orders beside the window: on a thread and an attachment
// of its own, so that no keystroke waits for the total of a million orders. A newer request
// makes an older one stale: its statement is cancelled and its outcome never delivered.

#include "db/LatestJob.h"
#include "orders/OrderList.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>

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
    TotalsCounter(const TotalsCounter&) = delete;
    TotalsCounter& operator=(const TotalsCounter&) = delete;

    // Counts the orders of `statement` (OrderList::totalsStatement); returns the request.
    std::uint64_t count(OrderList::Statement statement);
    // Makes every request so far stale.
    void forget() { m_jobs.forget(); }
    // Whether `request` is still the latest: an outcome delivered late may be stale by then.
    bool isLatest(std::uint64_t request) const { return m_jobs.isLatest(request); }

private:
    Done m_done;
    db::LatestJob m_jobs; // last: its thread ends before the members it reports through
};

} // namespace orders
