#include "DroppingServer.h"

#include <stdexcept>
#include <winsock2.h>

namespace testsupport {

namespace {

// Winsock for as long as the process runs.
void startWinsock() {
    static const bool started = [] {
        WSADATA data;
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    if (!started)
        throw std::runtime_error("no Winsock");
}

// A listener on a free loopback port with a queue of `backlog`; its address in `address`.
SOCKET listenOnLoopback(int backlog, sockaddr_in& address, int& port) {
    startWinsock();
    const SOCKET listener = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    auto* raw = reinterpret_cast<sockaddr*>(&address);
    if (listener == INVALID_SOCKET || ::bind(listener, raw, length) != 0 ||
        ::listen(listener, backlog) != 0 || ::getsockname(listener, raw, &length) != 0)
        throw std::runtime_error("no listener on loopback");
    port = ntohs(address.sin_port);
    return listener;
}

} // namespace

DroppingServer::DroppingServer() {
    sockaddr_in address{};
    m_listener = listenOnLoopback(0, address, m_port);
    auto* raw = reinterpret_cast<sockaddr*>(&address);
    // Connect until one attempt hangs: the queue is full from then on. (Windows itself
    // refuses such attempts instead of dropping them; that ends here, loudly, after 16.)
    for (int i = 0; i < 16; ++i) {
        const SOCKET client = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        m_clients.push_back(client);
        u_long nonBlocking = 1;
        ::ioctlsocket(client, FIONBIO, &nonBlocking);
        (void)::connect(client, raw, sizeof address);
        WSAPOLLFD p{client, POLLOUT, 0};
        if (::WSAPoll(&p, 1, 300) == 0)
            return;
    }
    throw std::runtime_error("DroppingServer: the queue never filled");
}

DroppingServer::~DroppingServer() {
    for (SocketHandle s : m_clients)
        ::closesocket(s);
    ::closesocket(m_listener);
}

SilentServer::SilentServer() {
    sockaddr_in address{};
    m_listener = listenOnLoopback(8, address, m_port);
}

SilentServer::~SilentServer() {
    ::closesocket(m_listener);
}

} // namespace testsupport
