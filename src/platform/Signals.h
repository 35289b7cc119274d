#pragma once
// Termination requests (Ctrl+C, kill, a closed terminal or console) as a flag the program
// checks, so a long command can stop where stopping is safe instead of dying in the middle,
// and the window can end as it does when the user closes it. TerminationNotifier brings
// them to a Qt event loop.

#include <functional>
#include <memory>
#include <thread>

namespace platform {

// From now on SIGINT, SIGTERM and SIGHUP (on Windows: Ctrl+C, Ctrl+Break and the closing
// of the console or the session) set a flag instead of killing the process. Call it first
// thing in main, before any thread starts: the signals are then blocked in every thread
// and taken by one of ours (a process started later must unblock them again).
void catchTerminationSignals();
// True once such a request came (async-signal-safe flag).
bool terminationRequested();

// While alive, a termination request makes a thread of its own call `action`, and again
// every 50 ms until destruction: a request between two steps finds nothing to act on, and
// the next step must still be stopped. `action` must be safe to call from that thread.
class TerminationWatcher {
public:
    explicit TerminationWatcher(std::function<void()> action);
    ~TerminationWatcher();
    TerminationWatcher(const TerminationWatcher&) = delete;
    TerminationWatcher& operator=(const TerminationWatcher&) = delete;

private:
    class Stop; // the system's means to end the thread's wait
    std::unique_ptr<Stop> m_stop;
    std::thread m_thread;
};

} // namespace platform
