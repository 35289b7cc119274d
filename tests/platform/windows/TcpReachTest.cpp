#include "platform/TcpReach.h"

#include <gtest/gtest.h>
#include <winsock2.h>
#include <ws2tcpip.h>

using namespace std::chrono_literals;

// "localhost" names more than one address (::1 and 127.0.0.1): the one that listens is
// found. A port nobody listens on, and a name that does not exist, are not reached.
TEST(TcpReach, AListeningPortIsReachedAClosedOneAndAnUnknownHostAreNot) {
    WSADATA data{};
    ASSERT_EQ(::WSAStartup(MAKEWORD(2, 2), &data), 0);
    const SOCKET listener = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_NE(listener, INVALID_SOCKET);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = ::htonl(INADDR_LOOPBACK);
    int size = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), size), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size), 0);
    const int port = ::ntohs(address.sin_port);

    EXPECT_EQ(platform::reachTcp("localhost", port, 20s), platform::TcpReach::Reached);
    ::closesocket(listener);
    EXPECT_EQ(platform::reachTcp("127.0.0.1", port, 20s), platform::TcpReach::Unreachable);
    EXPECT_EQ(platform::reachTcp("nema.invalid", port, 20s), platform::TcpReach::Unreachable);
    ::WSACleanup();
}
