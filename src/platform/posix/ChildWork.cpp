/*
 * Runs a function in a forked child and hands its output to the parent through a pipe. The
 * constructor forks, the child writes and exits, and the parent collects exact amounts with
 * read(). Once the output ends or the time runs out, end() closes the pipe and reaps the child,
 * and later reads report Ended.
 */
#include "platform/ChildWork.h"

#include "platform/Errors.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

bool childWorkAvailable() {
    return true;
}

ChildWork::ChildWork(const std::function<void(const Write&)>& work) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw ProcessError("Nije moguće pokrenuti pomoćni proces: " + systemErrorText(errno));
    const pid_t pid = ::fork();
    if (pid < 0) {
        const int err = errno;
        ::close(fds[0]);
        ::close(fds[1]);
        throw ProcessError("Nije moguće pokrenuti pomoćni proces: " + systemErrorText(err));
    }
    if (pid == 0) {
        ::close(fds[0]);
        const int out = fds[1];
        // A pipe may take fewer bytes than offered, so this loops until all are written; false
        // tells the work that the rest cannot be delivered.
        const Write write = [out](const void* data, std::size_t size) {
            const auto* bytes = static_cast<const char*>(data);
            while (size > 0) {
                const ssize_t n = ::write(out, bytes, size);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    return false;
                bytes += n;
                size -= static_cast<std::size_t>(n);
            }
            return true;
        };
        int status = 0;
        // An exception must not leave this block, or the child would unwind into its copy of the
        // caller's code.
        try {
            work(write);
        } catch (...) {
            status = 1; // the parent sees the output end early
        }
        // No exit handlers, no destructors of the parent's objects: they are the parent's.
        ::_exit(status);
    }
    ::close(fds[1]);
    m_process = pid;
    m_output = fds[0];
}

ChildWork::~ChildWork() {
    end();
}

void ChildWork::end() noexcept {
    if (m_output >= 0) {
        ::close(m_output);
        m_output = -1;
    }
    // SIGKILL cannot be ignored, so the wait is short, and waiting leaves no zombie. Resetting
    // both members makes a second call, such as the destructor's, do nothing.
    if (m_process > 0) {
        const auto pid = static_cast<pid_t>(m_process);
        ::kill(pid, SIGKILL);
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        m_process = -1;
    }
}

ChildWork::Read ChildWork::read(void* data, std::size_t size, std::chrono::milliseconds limit,
                                const std::function<void()>& checkpoint) {
    using Clock = std::chrono::steady_clock;
    // The limit covers the whole call, not each piece that arrives.
    const Clock::time_point deadline = Clock::now() + limit;
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        if (m_output < 0)
            return Read::Ended;
        if (checkpoint)
            checkpoint();
        if (Clock::now() >= deadline) {
            end();
            return Read::TimedOut;
        }
        pollfd ready{m_output, POLLIN, 0};
        // Waiting in slices of 100 ms lets the checkpoint and deadline run while the child is
        // silent: a limit of 250 ms is noticed at about 300.
        const int polled = ::poll(&ready, 1, 100);
        if (polled < 0 && errno != EINTR)
            throw ProcessError("Čekanje na pomoćni proces nije uspelo: " + systemErrorText(errno));
        if (polled <= 0)
            continue;
        const ssize_t n = ::read(m_output, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means the child's end is closed. Bytes already copied into `data` stay there, but
        // the request counts as Ended.
        if (n <= 0) {
            end();
            return Read::Ended;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return Read::Complete;
}

} // namespace platform
