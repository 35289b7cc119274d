#include "Interruption.h"

#include "db/Connection.h"
#include "platform/BatchCommand.h"
#include "platform/Signals.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace admin {

void throwIfInterrupted() {
    if (platform::terminationRequested())
        throw Interrupted{};
}

CancelOnTermination::CancelOnTermination(db::Connection& connection) {
    if (::pipe(m_stop) != 0)
        throw platform::IoError(std::string("Greška pri pripremi prekida: ") +
                                std::strerror(errno));
    const int notifier = platform::terminationNotifier();
    const int stop = m_stop[0];
    m_watcher = std::thread([&connection, notifier, stop] {
        pollfd fds[2] = {{notifier, POLLIN, 0}, {stop, POLLIN, 0}};
        for (;;) {
            if (::poll(fds, 2, -1) < 0 && errno != EINTR)
                return;
            if (fds[1].revents != 0)
                return;
            if (fds[0].revents != 0)
                break;
        }
        // Again and again: a signal between two statements finds nothing to cancel, and
        // the next statement must not run to its end.
        pollfd stopOnly{stop, POLLIN, 0};
        for (;;) {
            connection.cancelOperation();
            if (::poll(&stopOnly, 1, 50) != 0)
                return;
        }
    });
}

CancelOnTermination::~CancelOnTermination() {
    (void)!::write(m_stop[1], "x", 1);
    m_watcher.join();
    ::close(m_stop[0]);
    ::close(m_stop[1]);
}

} // namespace admin
