#pragma once
// Work done in a copy of this process, so that a library call that never returns (a PDF whose
// page tree names itself) can be stopped: the parent reads what the child writes, waits a
// bounded time for each piece, and ends the child when it gives up. A crash of the child
// is an end of its output, not of this program.

#include <chrono>
#include <cstddef>
#include <functional>

namespace platform {

// Whether this system runs ChildWork (POSIX systems; not Windows).
bool childWorkAvailable();

class ChildWork {
public:
    // Writes to the parent; false once the parent is gone.
    using Write = std::function<bool(const void* data, std::size_t size)>;

    // Runs `work` in a forked copy of this process (the calling thread only, so `work` must
    // not need locks that other threads hold). The child ends when `work` returns or
    // throws, without this process's exit handlers. Throws ProcessError.
    explicit ChildWork(const std::function<void(const Write&)>& work);
    // Ends the child if it still runs, and waits for it.
    ~ChildWork();
    ChildWork(const ChildWork&) = delete;
    ChildWork& operator=(const ChildWork&) = delete;

    enum class Read { Complete, Ended, TimedOut };
    // Reads exactly `size` bytes: Complete, Ended when the child's output ended first,
    // TimedOut after `limit` (the child is then ended). `checkpoint` runs every tenth of a
    // second while waiting and may throw (the destructor then ends the child).
    Read read(void* data, std::size_t size, std::chrono::milliseconds limit,
              const std::function<void()>& checkpoint);

private:
    void end() noexcept;

    long long m_process = -1;
    int m_output = -1;
};

} // namespace platform
