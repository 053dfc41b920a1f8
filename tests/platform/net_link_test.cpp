// The connection over this machine's loopback alone (127.0.0.1): bytes go both ways in order,
// a large message arrives whole over many polls, and a side that closes is seen closed. Every
// loop is bounded and stops by itself.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "platform/net_link.h"

namespace {

struct Pair {
    NetListener listener;
    NetLink host;
    NetLink joiner;
    std::string atHost;
    std::string atJoiner;
    std::string error;

    // Polls both ends until cond holds or the bound runs out.
    template <class Cond>
    bool pollUntil(Cond cond) {
        for (int i = 0; i < 20000; ++i) {
            if (host.state) netPoll(host, atHost, error);
            netPoll(joiner, atJoiner, error);
            if (!host.state) netAccept(listener, host);
            if (cond()) return true;
        }
        return false;
    }
};

TEST(NetLink, BytesGoBothWaysInOrderAndALargeMessageArrivesWhole) {
    Pair p;
    ASSERT_TRUE(netListen(p.listener, "127.0.0.1", 0, p.error)) << p.error;
    const int port = netPort(p.listener);
    ASSERT_GT(port, 0);
    ASSERT_TRUE(netConnect(p.joiner, "127.0.0.1", port, p.error)) << p.error;
    ASSERT_TRUE(p.pollUntil([&] { return p.host.state != nullptr; }));

    netSend(p.joiner, "hello ");
    netSend(p.joiner, "host");
    std::string big(3 << 20, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 251);
    netSend(p.host, big);
    ASSERT_TRUE(p.pollUntil([&] { return p.atHost.size() == 10 && p.atJoiner.size() == big.size(); }))
        << p.atHost.size() << " " << p.atJoiner.size();
    EXPECT_EQ(p.atHost, "hello host");
    EXPECT_TRUE(p.atJoiner == big);
    EXPECT_EQ(netPending(p.host), 0u);
}

TEST(NetLink, AClosedEndIsSeenClosedAndSendingToItDoesNotHarm) {
    Pair p;
    ASSERT_TRUE(netListen(p.listener, "127.0.0.1", 0, p.error));
    ASSERT_TRUE(netConnect(p.joiner, "127.0.0.1", netPort(p.listener), p.error));
    ASSERT_TRUE(p.pollUntil([&] { return p.host.state != nullptr; }));
    netClose(p.joiner);
    std::string error;
    NetStatus status = NetStatus::Open;
    for (int i = 0; i < 20000 && status != NetStatus::Closed; ++i) {
        netSend(p.host, "still there?");
        status = netPoll(p.host, p.atHost, error);
    }
    EXPECT_EQ(status, NetStatus::Closed);
    EXPECT_FALSE(error.empty());
}

TEST(NetLink, NoOneListeningOrABadPortIsTold) {
    // A port held by a socket that is bound and not listening: nobody else can take it while the
    // test runs (a port merely let go could be another test's listener by the time we connect),
    // and a connection to it is refused.
    const int held = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(held, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(held, reinterpret_cast<const sockaddr*>(&at), sizeof at), 0);
    socklen_t length = sizeof at;
    ASSERT_EQ(::getsockname(held, reinterpret_cast<sockaddr*>(&at), &length), 0);
    const int port = ntohs(at.sin_port);
    std::string error;
    NetListener listener;

    NetLink link;
    ASSERT_TRUE(netConnect(link, "127.0.0.1", port, error));
    std::string received;
    NetStatus status = NetStatus::Connecting;
    for (int i = 0; i < 20000 && status == NetStatus::Connecting; ++i) status = netPoll(link, received, error);
    EXPECT_EQ(status, NetStatus::Closed);
    EXPECT_NE(error.find("接続できませんでした"), std::string::npos) << error;

    NetLink other;
    EXPECT_FALSE(netConnect(other, "127.0.0.1", 0, error));
    EXPECT_FALSE(netListen(listener, "not an address", 0, error));
    ::close(held);
}

}  // namespace
