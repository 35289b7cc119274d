#include "platform/Signals.h"

#include "platform/Errors.h"
#include "platform/TerminationHandle.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <string>
#include <unistd.h>

namespace platform {

namespace {

// Written by the handler, so set up before any handler is installed.
int g_pipe[2] = {-1, -1};

extern "C" void onTermination(int) {
    const int savedErrno = errno;
    detail::noteTerminationRequest();
    // The pipe is non-blocking: once it holds a byte, later signals need write no more.
    (void)!::write(g_pipe[1], "x", 1);
    errno = savedErrno;
}

[[noreturn]] void preparationFailed(int error) {
    throw IoError("Greška pri pripremi prekida: " + systemErrorText(error));
}

void makePipe() {
    static std::once_flag made;
    std::call_once(made, [] {
        if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
            preparationFailed(errno);
    });
}

sigset_t terminationSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&set, signal);
    return set;
}

} // namespace

void catchTerminationSignals() {
    makePipe();
    // Threads made before this call may still receive a signal: the handler serves them.
    struct sigaction action {};
    action.sa_handler = onTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signal, &action, nullptr);
    // Every thread made from now on (the database engine's among them) blocks the signals
    // and one thread of ours waits for them: a signal never interrupts a wait inside the
    // engine, whose threads do not all survive that, and the engine's own handlers, which
    // do not end the program, never run.
    static std::once_flag waiting;
    std::call_once(waiting, [] {
        const sigset_t set = terminationSet();
        ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
        std::thread([set] {
            for (;;) {
                int signal = 0;
                if (::sigwait(&set, &signal) == 0)
                    onTermination(signal);
            }
        }).detach();
    });
}

NativeHandle detail::terminationHandle() {
    makePipe();
    return g_pipe[0];
}

class TerminationWatcher::Stop {
public:
    Stop() {
        if (::pipe2(m_pipe, O_CLOEXEC) != 0)
            preparationFailed(errno);
    }
    ~Stop() {
        ::close(m_pipe[0]);
        ::close(m_pipe[1]);
    }
    Stop(const Stop&) = delete;
    Stop& operator=(const Stop&) = delete;
    int waitable() const { return m_pipe[0]; }
    void set() { (void)!::write(m_pipe[1], "x", 1); }

private:
    int m_pipe[2] = {-1, -1};
};

TerminationWatcher::TerminationWatcher(std::function<void()> action)
    : m_stop(std::make_unique<Stop>()) {
    const int requested = detail::terminationHandle();
    const int stop = m_stop->waitable();
    m_thread = std::thread([action = std::move(action), requested, stop] {
        pollfd fds[2] = {{stop, POLLIN, 0}, {requested, POLLIN, 0}};
        for (;;) {
            if (::poll(fds, 2, -1) < 0 && errno != EINTR)
                return;
            if (fds[0].revents != 0)
                return;
            if (fds[1].revents != 0)
                break;
        }
        pollfd stopOnly{stop, POLLIN, 0};
        for (;;) {
            action();
            if (::poll(&stopOnly, 1, 50) != 0)
                return;
        }
    });
}

TerminationWatcher::~TerminationWatcher() {
    m_stop->set();
    m_thread.join();
}

} // namespace platform
