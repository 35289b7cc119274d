#include "platform/TcpReach.h"

#include "platform/Signals.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kSlice{100};

struct AddressList {
    addrinfo* first = nullptr;
    ~AddressList() {
        if (first)
            ::freeaddrinfo(first);
    }
};

class Socket {
public:
    explicit Socket(int fd) : m_fd(fd) {}
    ~Socket() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// One address: a non-blocking connect, then waits in short slices for its outcome.
TcpReach tryAddress(const addrinfo& a, Clock::time_point deadline) {
    const Socket s(
        ::socket(a.ai_family, a.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a.ai_protocol));
    if (s.fd() < 0)
        return TcpReach::Unreachable;
    if (::connect(s.fd(), a.ai_addr, a.ai_addrlen) == 0)
        return TcpReach::Reached;
    if (errno != EINPROGRESS)
        return TcpReach::Unreachable;
    for (;;) {
        if (terminationRequested())
            return TcpReach::Interrupted;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return TcpReach::Unreachable;
        pollfd p{s.fd(), POLLOUT, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(std::min(left, kSlice).count()));
        if (ready < 0 && errno != EINTR)
            return TcpReach::Unreachable;
        if (ready > 0) {
            int error = 0;
            socklen_t size = sizeof error;
            if (::getsockopt(s.fd(), SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
                return TcpReach::Unreachable;
            return TcpReach::Reached;
        }
    }
}

} // namespace

TcpReach reachTcp(const std::string& host, int port, std::chrono::milliseconds limit) {
    const Clock::time_point deadline = Clock::now() + limit;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    AddressList addresses;
    const std::string service = std::to_string(port);
    if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &addresses.first) != 0)
        return terminationRequested() ? TcpReach::Interrupted : TcpReach::Unreachable;
    for (const addrinfo* a = addresses.first; a != nullptr; a = a->ai_next) {
        const TcpReach r = tryAddress(*a, deadline);
        if (r != TcpReach::Unreachable || Clock::now() >= deadline)
            return r;
    }
    return TcpReach::Unreachable;
}

} // namespace platform
