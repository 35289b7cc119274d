#pragma once
// One line on standard error that a long command keeps rewriting, only when standard
// error is a terminal: redirected output and logs never see it.

#include "db/Query.h"
#include "platform/Terminal.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace admin {

class Progress {
public:
    // `total` 0: the count is not known in advance.
    explicit Progress(std::string what, std::int64_t total = 0);
    ~Progress(); // clears the line (m_line's destructor)
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Redraws at most a few times a second.
    void update(std::int64_t done);
    // Whether the line is drawn at all (standard error is a terminal).
    bool shown() const { return m_line.shown(); }
    // Starts over with another step.
    void restart(std::string what, std::int64_t total = 0);
    // For one long statement that reports nothing: the seconds passed, redrawn from a
    // thread of its own until the Progress ends.
    void tickWhileWaiting();

private:
    void draw(bool force);
    platform::StatusLine m_line; // first: cleared after the ticker has stopped
    std::string m_what;
    std::int64_t m_total;
    std::int64_t m_done = 0;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_drawn;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_ticker;
};

// Shows how many rows a list has fetched so far.
class FetchProgress : public db::QueryListener {
public:
    FetchProgress(db::Query& list, Progress& progress);
    ~FetchProgress() override;
    FetchProgress(const FetchProgress&) = delete;
    FetchProgress& operator=(const FetchProgress&) = delete;
    void rowsFetched(std::size_t first, std::size_t count) override;

private:
    db::Query& m_list;
    Progress& m_progress;
};

} // namespace admin
