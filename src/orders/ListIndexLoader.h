#pragma once
// Reads the list index beside the window: on a thread and an attachment of its own, so that
// the window starts and answers while a million orders are read.

#include "orders/ListIndex.h"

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

private:
    void run();

    std::function<void(db::Connection&)> m_configure;
    Done m_done;
    std::mutex m_mutex;
    db::Connection* m_running = nullptr; // the thread's connection while it reads
    bool m_stop = false;
    bool m_busy = false;
    std::thread m_thread;
};

} // namespace orders
