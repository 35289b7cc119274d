#pragma once
// For TcpReach: a non-blocking TCP connection attempt through the system's sockets.

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <netdb.h>
#endif

#include <chrono>

namespace platform::detail {

// Makes the sockets usable (once per process, on Windows); false when they are not.
bool startSockets();

class ConnectAttempt {
public:
    enum class State { Connected, Pending, Failed };

    // Starts connecting to the address.
    explicit ConnectAttempt(const addrinfo& address);
    ~ConnectAttempt();
    ConnectAttempt(const ConnectAttempt&) = delete;
    ConnectAttempt& operator=(const ConnectAttempt&) = delete;

    State state() const { return m_state; }
    // Waits up to `limit` for the outcome of a pending attempt.
    void wait(std::chrono::milliseconds limit);

private:
#ifdef _WIN32
    SOCKET m_socket = INVALID_SOCKET;
#else
    int m_socket = -1;
#endif
    State m_state = State::Failed;
};

} // namespace platform::detail
