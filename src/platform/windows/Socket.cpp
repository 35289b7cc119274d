/*
 * Opens a TCP/IP connection without blocking: the constructor starts it and wait() follows it for
 * a limited time, both recording the outcome in m_state. Winsock must be running first, so
 * startSockets() has to succeed before an attempt is made.
 */
#include "platform/Socket.h"

namespace platform::detail {

bool startSockets() {
    // Never cleaned up: the sockets stay usable until the process ends.
    static const bool started = [] {
        WSADATA data{};
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

ConnectAttempt::ConnectAttempt(const addrinfo& a)
    : m_socket(::WSASocketW(a.ai_family, a.ai_socktype, a.ai_protocol, nullptr, 0,
                            WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT)) {
    if (m_socket == INVALID_SOCKET)
        return;
    // Set before connect, which then returns at once with WSAEWOULDBLOCK while the connection is
    // still being made. An early return leaves m_state at its initial value.
    u_long nonBlocking = 1;
    if (::ioctlsocket(m_socket, FIONBIO, &nonBlocking) != 0)
        return;
    if (::connect(m_socket, a.ai_addr, static_cast<int>(a.ai_addrlen)) == 0)
        m_state = State::Connected;
    else if (::WSAGetLastError() == WSAEWOULDBLOCK)
        m_state = State::Pending;
}

ConnectAttempt::~ConnectAttempt() {
    if (m_socket != INVALID_SOCKET)
        ::closesocket(m_socket);
}

void ConnectAttempt::wait(std::chrono::milliseconds limit) {
    // select, not WSAPoll: older Windows 10 never reports a refused connection to WSAPoll.
    fd_set writable{};
    writable.fd_count = 1;
    writable.fd_array[0] = m_socket;
    fd_set failed = writable;
    const auto ms = limit.count();
    // The limit is split into seconds and microseconds: 1500 ms becomes 1 s and 500000 us.
    timeval wait{static_cast<long>(ms / 1000), static_cast<long>(ms % 1000 * 1000)};
    const int ready = ::select(0, nullptr, &writable, &failed, &wait);
    // select leaves in each set just the sockets that are ready; a failed connect shows up in the
    // third set. On a timeout both are empty and the state stays as it was.
    if (ready == SOCKET_ERROR || failed.fd_count > 0)
        m_state = State::Failed;
    else if (writable.fd_count > 0)
        m_state = State::Connected;
}

} // namespace platform::detail
