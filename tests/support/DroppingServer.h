#pragma once
// TCP ports on loopback that never serve. A DroppingServer drops every new connection
// attempt, as a firewall or a machine that is off behind a router does: a listener whose
// queue is full, so the kernel ignores further SYNs and a plain connect waits for minutes.
// A SilentServer takes connections (the kernel does) and never answers.

#include <cstdint>
#include <vector>

namespace testsupport {

#ifdef _WIN32
using SocketHandle = std::uintptr_t; // SOCKET
#else
using SocketHandle = int;
#endif

class DroppingServer {
public:
    DroppingServer();
    ~DroppingServer();
    DroppingServer(const DroppingServer&) = delete;
    DroppingServer& operator=(const DroppingServer&) = delete;
    int port() const { return m_port; }

private:
    SocketHandle m_listener;
    int m_port = 0;
    std::vector<SocketHandle> m_clients; // what fills the queue
};

class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    int port() const { return m_port; }

private:
    SocketHandle m_listener;
    int m_port = 0;
};

} // namespace testsupport
