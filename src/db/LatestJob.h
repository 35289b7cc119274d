#pragma once
// Runs statements beside the window: on a thread and an attachment of its own, one job at a
// time, and only the latest one matters. A newer job makes the older ones stale: the one
// running is cancelled (Connection::cancelOperation) and its outcome never delivered.

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace db {

class Connection;

class LatestJob {
public:
    // What a job does, on the thread with its connection; what it throws is its failure.
    using Work = std::function<void(Connection& connection)>;
    // Hears, on the thread, how the job ended (no failure: it did), unless it is stale by then.
    using Done = std::function<void(std::uint64_t job, std::exception_ptr failure)>;

    // `configure` sets up the thread's own connection, on its thread. It attaches at the
    // first job and stays attached until a job fails.
    explicit LatestJob(std::function<void(Connection&)> configure);
    // Cancels the running job and waits for the thread.
    ~LatestJob();
    LatestJob(const LatestJob&) = delete;
    LatestJob& operator=(const LatestJob&) = delete;

    // Makes every earlier job stale and runs this one next; returns its number.
    std::uint64_t post(Work work, Done done);
    // Makes every job so far stale.
    void forget();
    // Whether `job` is still the latest: an outcome delivered late may be stale by then.
    bool isLatest(std::uint64_t job) const;

private:
    struct Job {
        Work work;
        Done done;
    };
    void run();
    // Under m_mutex: a newer job or the end cancels the statement running now.
    void supersede();

    std::function<void(Connection&)> m_configure;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<Job> m_pending;
    std::uint64_t m_latest = 0;
    bool m_stop = false;
    Connection* m_running = nullptr; // the thread's connection while a job runs
    std::thread m_thread;
};

} // namespace db
