/*
 * Tests whether a host accepts a TCP connection by resolving its name and trying the addresses in
 * turn under one shared deadline. A termination request ends the attempt early.
 */
#include "platform/TcpReach.h"

#include "platform/Signals.h"
#include "platform/Socket.h"

#include <algorithm>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;
using detail::ConnectAttempt;
// The longest single wait, so a termination request is noticed within about a tenth of a second.
constexpr std::chrono::milliseconds kSlice{100};

// Frees the resolver's list on every way out of reachTcp.
struct AddressList {
    addrinfo* first = nullptr;
    ~AddressList() {
        if (first)
            ::freeaddrinfo(first);
    }
};

// One address: a non-blocking connect, then waits in short slices for its outcome.
TcpReach tryAddress(const addrinfo& a, Clock::time_point deadline) {
    ConnectAttempt attempt(a);
    for (;;) {
        // The outcome is looked at before the termination flag, so a connection already made still
        // counts as reached.
        if (attempt.state() != ConnectAttempt::State::Pending)
            return attempt.state() == ConnectAttempt::State::Connected ? TcpReach::Reached
                                                                       : TcpReach::Unreachable;
        if (terminationRequested())
            return TcpReach::Interrupted;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return TcpReach::Unreachable;
        attempt.wait(std::min(left, kSlice));
    }
}

} // namespace

TcpReach reachTcp(const std::string& host, int port, std::chrono::milliseconds limit) {
    // Taken before the name lookup, so the time spent there counts, though the lookup itself is
    // not cut short.
    const Clock::time_point deadline = Clock::now() + limit;
    if (!detail::startSockets())
        return TcpReach::Unreachable;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    AddressList addresses;
    const std::string service = std::to_string(port);
    if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &addresses.first) != 0)
        return terminationRequested() ? TcpReach::Interrupted : TcpReach::Unreachable;
    for (const addrinfo* a = addresses.first; a != nullptr; a = a->ai_next) {
        const TcpReach r = tryAddress(*a, deadline);
        // Only an unreachable address leads on to the next, and only while time is left.
        if (r != TcpReach::Unreachable || Clock::now() >= deadline)
            return r;
    }
    return TcpReach::Unreachable;
}

} // namespace platform
