/*
 * Runs one index read at a time on a worker thread with its own connection, and hands the result
 * to the callback on that thread. The window's calls and the worker meet only in fields guarded by
 * one mutex: a stop flag, the running connection, the quiet deadline and the count of cancelled
 * pieces. The read calls back before each piece to wait out that deadline.
 */
#include "orders/ListIndexLoader.h"

#include "db/Connection.h"

#include <optional>

namespace orders {

ListIndexLoader::ListIndexLoader(std::function<void(db::Connection&)> configure, Done done)
    : m_configure(std::move(configure)), m_done(std::move(done)) {}

ListIndexLoader::~ListIndexLoader() {
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
        if (m_running)
            m_running->cancelOperation();
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void ListIndexLoader::load() {
    const std::lock_guard lock(m_mutex);
    if (m_busy || m_stop)
        return;
    // The worker clears m_busy under this mutex as its last step, so joining here while holding
    // the lock cannot deadlock.
    if (m_thread.joinable())
        m_thread.join(); // the last read has handed over its index already
    m_busy = true;
    m_thread = std::thread([this] { run(); });
}

void ListIndexLoader::giveWay(std::chrono::milliseconds quiet) {
    const std::lock_guard lock(m_mutex);
    const auto now = std::chrono::steady_clock::now();
    // Calls inside a quiet period only extend it: one at 0 ms cancels and sets the deadline to
    // 300, one at 200 moves it to 500 without a second cancel.
    if (m_reading && m_running && now >= m_quietFrom) {
        ++m_cancels;
        m_running->cancelOperation();
    }
    m_quietFrom = now + quiet;
}

void ListIndexLoader::waitForQuiet() {
    std::unique_lock lock(m_mutex);
    // The deadline may have moved during the sleep, so it is compared again after each wake.
    while (!m_stop && std::chrono::steady_clock::now() < m_quietFrom)
        m_wake.wait_until(lock, m_quietFrom);
}

void ListIndexLoader::setReading(bool reading) {
    const std::lock_guard lock(m_mutex);
    m_reading = reading;
}

void ListIndexLoader::run() {
    std::unique_ptr<ListIndex> index;
    std::exception_ptr failure;
    {
        db::Connection connection;
        try {
            m_configure(connection);
            connection.connect();
            bool stopped = false;
            {
                // Testing m_stop and publishing the connection under one lock leaves the
                // destructor no gap: it either prevents the read or finds a connection to cancel.
                const std::lock_guard lock(m_mutex);
                stopped = m_stop;
                if (!stopped)
                    m_running = &connection;
            }
            if (!stopped && hasChangeLog(connection)) {
                setReading(true);
                index = ListIndex::read(connection, {[this] { waitForQuiet(); },
                                                     [this] {
                                                         const std::lock_guard lock(m_mutex);
                                                         return m_cancels;
                                                     }});
            }
        } catch (...) {
            failure = std::current_exception();
        }
        setReading(false);
        bool stopped = false;
        {
            const std::lock_guard lock(m_mutex);
            stopped = m_stop;
        }
        if (!stopped) {
            // Taken before the move below empties index.
            const std::optional<std::int64_t> newest =
                index ? std::optional(index->newestChange()) : std::nullopt;
            m_done(std::move(index), failure);
            if (newest)
                ListIndex::trimLog(connection, *newest);
        }
        // Cleared before the connection is destroyed at the end of this block, so no later cancel
        // reaches a dead object.
        const std::lock_guard lock(m_mutex);
        m_running = nullptr;
    }
    const std::lock_guard lock(m_mutex);
    m_busy = false;
}

} // namespace orders
