/*
 * Keeps a status line with the step, the count and the seconds passed. Callers push counts through
 * update, FetchProgress turns a query's fetch notifications into such updates, and an optional
 * ticker thread redraws while nothing is reported. One mutex guards the text, counts and times
 * they share.
 */
#include "Progress.h"

namespace admin {

namespace {
constexpr auto kRedrawEvery = std::chrono::milliseconds(200);
}

Progress::Progress(std::string what, std::int64_t total)
    : m_what(std::move(what)), m_total(total), m_start(std::chrono::steady_clock::now()) {
    draw(true);
}

Progress::~Progress() {
    if (m_ticker.joinable()) {
        {
            // Setting the flag under the mutex keeps the ticker from missing the wake-up between
            // testing it and going to sleep.
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_ticker.join();
    }
}

void Progress::update(std::int64_t done) {
    std::lock_guard lock(m_mutex);
    m_done = done;
    draw(false);
}

void Progress::restart(std::string what, std::int64_t total) {
    std::lock_guard lock(m_mutex);
    m_what = std::move(what);
    m_total = total;
    m_done = 0;
    m_start = std::chrono::steady_clock::now();
    draw(true);
}

void Progress::tickWhileWaiting() {
    if (!m_line.shown() || m_ticker.joinable())
        return;
    m_ticker = std::thread([this] {
        std::unique_lock lock(m_mutex);
        // The wait releases the mutex, so update can run meanwhile. A second without a stop
        // returns false and redraws.
        while (!m_wake.wait_for(lock, std::chrono::seconds(1), [this] { return m_stop; }))
            draw(true);
    });
}

// Called with the mutex held (or before the ticker exists).
void Progress::draw(bool force) {
    if (!m_line.shown())
        return;
    const auto now = std::chrono::steady_clock::now();
    if (!force && now - m_drawn < kRedrawEvery)
        return;
    m_drawn = now;
    const long seconds =
        static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(now - m_start).count());
    std::string line = m_what;
    // A total of 0 must not reach the division. The percentage rounds down: 2 of 3 shows 66 %.
    if (m_total > 0)
        line += ": " + std::to_string(m_done) + " od " + std::to_string(m_total) + " (" +
                std::to_string(m_done * 100 / m_total) + " %)";
    else if (m_done > 0)
        line += ": " + std::to_string(m_done);
    line += ", " + std::to_string(seconds) + " s";
    m_line.show(line);
}

FetchProgress::FetchProgress(db::Query& list, Progress& progress)
    : m_list(list), m_progress(progress) {
    m_list.addListener(this);
}

FetchProgress::~FetchProgress() {
    m_list.removeListener(this);
}

void FetchProgress::rowsFetched(std::size_t first, std::size_t count) {
    m_progress.update(static_cast<std::int64_t>(first + count));
}

} // namespace admin
