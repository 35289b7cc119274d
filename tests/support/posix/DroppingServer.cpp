/*
 * Opens loopback listeners that never accept, giving a client either a connection attempt that
 * hangs or a connection on which no reply comes.
 */
#include "DroppingServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

namespace {

// A listener on a free loopback port with a queue of `backlog`; its address in `address`.
int listenOnLoopback(int backlog, sockaddr_in& address, int& port) {
    // Port 0 in the cleared address lets the system pick a free one. `getsockname` then writes the
    // chosen port back into `address`, which the caller can connect to directly.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    auto* raw = reinterpret_cast<sockaddr*>(&address);
    if (listener < 0 || ::bind(listener, raw, length) != 0 || ::listen(listener, backlog) != 0 ||
        ::getsockname(listener, raw, &length) != 0)
        throw std::runtime_error("no listener on loopback");
    port = ntohs(address.sin_port);
    return listener;
}

} // namespace

DroppingServer::DroppingServer() {
    sockaddr_in address{};
    m_listener = listenOnLoopback(0, address, m_port);
    auto* raw = reinterpret_cast<sockaddr*>(&address);
    // Connect until one attempt hangs: the queue is full from then on.
    for (int i = 0; i < 16; ++i) {
        // Non-blocking, so that `connect` returns at once and `poll` decides: a finished or
        // refused attempt reports an event, while one still pending after 300 ms returns 0. The
        // sockets stay open until the destructor.
        const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        m_clients.push_back(client);
        (void)::connect(client, raw, sizeof address);
        pollfd p{client, POLLOUT, 0};
        if (::poll(&p, 1, 300) == 0)
            return;
    }
    throw std::runtime_error("DroppingServer: the queue never filled");
}

DroppingServer::~DroppingServer() {
    for (int fd : m_clients)
        ::close(fd);
    ::close(m_listener);
}

SilentServer::SilentServer() {
    sockaddr_in address{};
    // The queue has room here, so the system completes a client's connection by itself and the
    // client then waits for an answer.
    m_listener = listenOnLoopback(8, address, m_port);
}

SilentServer::~SilentServer() {
    ::close(m_listener);
}

} // namespace testsupport
