#include "platform/Signals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <initializer_list>
#include <pthread.h>
#include <unistd.h>

namespace platform {

namespace {

volatile std::sig_atomic_t g_requested = 0;
int g_pipe[2] = {-1, -1};

extern "C" void onTerminationSignal(int) {
    g_requested = 1;
    const int saved = errno;
    const char byte = 1;
    // A full pipe already says the same thing.
    [[maybe_unused]] ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

void catchTerminationSignals() {
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        g_pipe[0] = g_pipe[1] = -1;
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigset_t wanted;
    sigemptyset(&wanted);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        ::sigaction(signal, &action, nullptr);
        sigaddset(&wanted, signal);
    }
    // A parent may hand its blocked signals down; these must reach us.
    ::pthread_sigmask(SIG_UNBLOCK, &wanted, nullptr);
}

bool terminationRequested() {
    return g_requested != 0;
}

int terminationNotifier() {
    return g_pipe[0];
}

} // namespace platform
