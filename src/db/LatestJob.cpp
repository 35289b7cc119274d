/*
 * Runs database jobs one at a time on a thread of its own, where only the newest one matters. A
 * new post replaces the job still waiting and cancels the one running, and a superseded job's
 * outcome is dropped. The mutex guards the pending job, the latest number, the stop flag and the
 * pointer to the connection in use.
 */
#include "db/LatestJob.h"

#include "db/Connection.h"

namespace db {

LatestJob::LatestJob(std::function<void(Connection&)> configure)
    : m_configure(std::move(configure)) {
    // Started in the body, when every member the thread uses has been constructed.
    m_thread = std::thread([this] { run(); });
}

LatestJob::~LatestJob() {
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
        supersede();
    }
    m_wake.notify_one();
    m_thread.join();
}

// If job 2 is posted before the thread takes job 1, job 1 never runs and its done is never called.
std::uint64_t LatestJob::post(Work work, Done done) {
    std::uint64_t job = 0;
    {
        const std::lock_guard lock(m_mutex);
        job = ++m_latest;
        m_pending = Job{std::move(work), std::move(done)};
        supersede();
    }
    m_wake.notify_one();
    return job;
}

// Raising the number makes a running job outdated, so its done is skipped even if it finishes
// before the cancel arrives.
void LatestJob::forget() {
    const std::lock_guard lock(m_mutex);
    ++m_latest;
    m_pending.reset();
    supersede();
}

bool LatestJob::isLatest(std::uint64_t job) const {
    const std::lock_guard lock(m_mutex);
    return job == m_latest;
}

// The caller must hold m_mutex, which keeps m_running from being cleared during the cancel.
void LatestJob::supersede() {
    if (m_running)
        m_running->cancelOperation();
}

void LatestJob::run() {
    Connection connection;
    for (;;) {
        Job job;
        std::uint64_t number = 0;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || m_pending; });
            if (m_stop)
                return;
            job = std::move(*m_pending);
            m_pending.reset();
            // This is the taken job's own number: post() sets both under one lock, and forget()
            // empties m_pending.
            number = m_latest;
        }
        std::exception_ptr failure;
        try {
            if (!connection.connected()) {
                m_configure(connection);
                connection.connect();
            }
            {
                const std::lock_guard lock(m_mutex);
                // While connecting, m_running is not set and supersede() has nothing to cancel, so
                // a job outdated meanwhile is caught here.
                if (number != m_latest || m_stop)
                    continue;
                m_running = &connection;
            }
            try {
                job.work(connection);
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
        if (!isLatest(number))
            continue; // cancelled, or its outcome is of no use any more
        if (failure)
            connection.disconnect(); // the next job attaches afresh
        job.done(number, failure);
    }
}

} // namespace db
