#include "platform/Signals.h"

#include "platform/Errors.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#ifdef _WIN32
#error "Termination signals not built on this platform yet"
#else
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

// Lock-free, so safe both in the handler and from other threads.
std::atomic<int> g_requested{0};
static_assert(std::atomic<int>::is_always_lock_free);
// Written by the handler, so set up before any handler is installed.
int g_pipe[2] = {-1, -1};

extern "C" void onTermination(int) {
    const int savedErrno = errno;
    g_requested.store(1);
    // The pipe is non-blocking: once it holds a byte, later signals need write no more.
    (void)!::write(g_pipe[1], "x", 1);
    errno = savedErrno;
}

void makePipe() {
    if (g_pipe[0] >= 0)
        return;
    if (::pipe(g_pipe) != 0)
        throw IoError(std::string("Greška pri pripremi prekida: ") + std::strerror(errno));
    for (int fd : g_pipe) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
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

bool terminationRequested() {
    return g_requested.load() != 0;
}

int terminationNotifier() {
    makePipe();
    return g_pipe[0];
}

TerminationWatcher::TerminationWatcher(std::function<void()> action) {
    if (::pipe(m_stop) != 0)
        throw IoError(std::string("Greška pri pripremi prekida: ") + std::strerror(errno));
    const int notifier = terminationNotifier();
    const int stop = m_stop[0];
    m_thread = std::thread([action = std::move(action), notifier, stop] {
        pollfd fds[2] = {{notifier, POLLIN, 0}, {stop, POLLIN, 0}};
        for (;;) {
            if (::poll(fds, 2, -1) < 0 && errno != EINTR)
                return;
            if (fds[1].revents != 0)
                return;
            if (fds[0].revents != 0)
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
    (void)!::write(m_stop[1], "x", 1);
    m_thread.join();
    ::close(m_stop[0]);
    ::close(m_stop[1]);
}

} // namespace platform
