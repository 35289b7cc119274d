#pragma once
// Reads the list index beside the window: on a thread and an attachment of its own, so that
// the window starts and answers while a million orders are read.

#include "orders/ListIndex.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace db {
class Connection;
}

namespace orders {

class ListIndexLoader {
public:
    // The index read, or what failed, on the loader's thread.
    using Done = std::function<void(std::unique_ptr<ListIndex> index, std::exception_ptr failure)>;

    // `configure` sets up the loader's own connection, on its thread, as the list's is.
    ListIndexLoader(std::function<void(db::Connection&)> configure, Done done);
    // Cancels a read under way and waits for it.
    ~ListIndexLoader();
    ListIndexLoader(const ListIndexLoader&) = delete;
    ListIndexLoader& operator=(const ListIndexLoader&) = delete;

    // Starts reading, unless a read is under way already: the index it hands over is caught
    // up with whatever changed since it began. A database without the change log gives no
    // index and no failure.
    void load();
    // The window reads orders now: the piece being read is cancelled (and read again
    // later), and the read pauses until `quiet` has passed without another call. The
    // server's statements slow each other several times over when they run at once.
    static constexpr std::chrono::milliseconds kQuiet{300};
    void giveWay(std::chrono::milliseconds quiet = kQuiet);

private:
    void run();
    // On the thread, before each piece: waits while the window reads.
    void waitForQuiet();
    void setReading(bool reading);

    std::function<void(db::Connection&)> m_configure;
    Done m_done;
    std::mutex m_mutex;
    db::Connection* m_running = nullptr; // the thread's connection while it reads
    bool m_stop = false;
    bool m_busy = false;
    std::condition_variable m_wake;
    std::chrono::steady_clock::time_point m_quietFrom;
    bool m_reading = false;      // a piece may be running: a cancel reaches only the read
    std::uint64_t m_cancels = 0; // pieces cancelled for the window
    std::thread m_thread;
};

} // namespace orders
