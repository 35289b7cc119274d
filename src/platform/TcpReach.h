#pragma once
// Whether a server's TCP port answers, within a time limit. The database client connects
// without a limit of its own, so a host that drops the attempt (a firewall, a machine that
// is off) would hold the caller for minutes; asking first bounds that wait.

#include <chrono>
#include <string>

namespace platform {

enum class TcpReach {
    Reached,     // a connection was made (and closed at once)
    Unreachable, // refused, no such host, or no answer within the limit
    Interrupted, // a termination request came while waiting
};

// Tries every address of `host` in turn until one accepts, the limit runs out, or a
// termination request comes (checked several times a second).
TcpReach reachTcp(const std::string& host, int port, std::chrono::milliseconds limit);

} // namespace platform
