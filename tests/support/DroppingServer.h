#pragma once
// A TCP port on loopback that drops every new connection attempt, as a firewall or a
// machine that is off behind a router does: a listener whose queue is full, so the kernel
// ignores further SYNs and a plain connect waits for minutes.

#include <vector>

namespace testsupport {

class DroppingServer {
public:
    DroppingServer();
    ~DroppingServer();
    DroppingServer(const DroppingServer&) = delete;
    DroppingServer& operator=(const DroppingServer&) = delete;
    int port() const { return m_port; }

private:
    int m_listener = -1;
    int m_port = 0;
    std::vector<int> m_clients; // what fills the queue
};

} // namespace testsupport
