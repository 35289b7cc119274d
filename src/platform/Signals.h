#pragma once
// Termination requests (Ctrl+C, kill, a closed terminal) as a flag the program checks, so
// a long command can stop where stopping is safe instead of dying in the middle, and the
// window can end as it does when the user closes it.

#include <functional>
#include <thread>

namespace platform {

// From now on SIGINT, SIGTERM and SIGHUP set a flag instead of killing the process. Call
// it first thing in main, before any thread starts: the signals are then blocked in every
// thread and taken by one of ours (a process started later must unblock them again).
void catchTerminationSignals();
// True once such a signal came (async-signal-safe flag).
bool terminationRequested();
// A descriptor that becomes readable when such a signal comes (self-pipe), for event loops.
int terminationNotifier();

// While alive, a termination signal makes a thread of its own call `action`, and again
// every 50 ms until destruction: a signal between two steps finds nothing to act on, and
// the next step must still be stopped. `action` must be safe to call from that thread.
class TerminationWatcher {
public:
    explicit TerminationWatcher(std::function<void()> action);
    ~TerminationWatcher();
    TerminationWatcher(const TerminationWatcher&) = delete;
    TerminationWatcher& operator=(const TerminationWatcher&) = delete;

private:
    int m_stop[2] = {-1, -1};
    std::thread m_thread;
};

} // namespace platform
