/*
 * Makes one non-blocking connection attempt to one address. The constructor starts it and may
 * already settle it; otherwise wait() follows the pending attempt, and the destructor closes the
 * socket.
 */
#include "platform/Socket.h"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::detail {

bool startSockets() {
    return true;
}

ConnectAttempt::ConnectAttempt(const addrinfo& a)
    : m_socket(::socket(a.ai_family, a.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a.ai_protocol)) {
    if (m_socket < 0)
        return;
    if (::connect(m_socket, a.ai_addr, a.ai_addrlen) == 0)
        m_state = State::Connected;
    else if (errno == EINPROGRESS)
        m_state = State::Pending;
}

ConnectAttempt::~ConnectAttempt() {
    if (m_socket >= 0)
        ::close(m_socket);
}

void ConnectAttempt::wait(std::chrono::milliseconds limit) {
    pollfd p{m_socket, POLLOUT, 0};
    // A timeout or an interrupted poll leaves the state as it was, so the caller can wait again.
    const int ready = ::poll(&p, 1, static_cast<int>(limit.count()));
    if (ready < 0 && errno != EINTR) {
        m_state = State::Failed;
    } else if (ready > 0) {
        // The socket also becomes writable when connecting fails; SO_ERROR tells the two apart.
        int error = 0;
        socklen_t size = sizeof error;
        const bool failed =
            ::getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0;
        m_state = failed ? State::Failed : State::Connected;
    }
}

} // namespace platform::detail
