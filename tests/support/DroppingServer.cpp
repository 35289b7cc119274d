/*
 * Makes a loopback port whose connection queue is full, by listening without accepting and
 * connecting to itself until an attempt hangs.
 */
#include "DroppingServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

DroppingServer::DroppingServer() {
    // Port 0 lets the kernel choose a free port; getsockname then writes it into the same address,
    // which the clients below connect to.
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    auto* raw = reinterpret_cast<sockaddr*>(&address);
    if (m_listener < 0 || ::bind(m_listener, raw, length) != 0 || ::listen(m_listener, 0) != 0 ||
        ::getsockname(m_listener, raw, &length) != 0)
        throw std::runtime_error("DroppingServer: no listener");
    m_port = ntohs(address.sin_port);
    // Connect until one attempt hangs: the queue is full from then on.
    for (int i = 0; i < 16; ++i) {
        const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        // Kept open until destruction, the hanging one too, so that the queue stays full.
        m_clients.push_back(client);
        (void)::connect(client, raw, length);
        // A completed connect makes the socket writable at once; 300 ms without that means the
        // attempt hangs.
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

} // namespace testsupport
