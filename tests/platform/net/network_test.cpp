/*
 * Checks how Network chooses its answer, then times real connections on the loopback interface. An
 * override wins over the backend until it is cleared, and both are static state shared by the
 * whole process, so the fixture resets them after each test. The socket helpers below build ports
 * that refuse a connection or leave it unanswered, which the probe tests need to tell an answer
 * from a timeout.
 */
#include "platform/net/network.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "support/game_server.h"

namespace mj {
namespace {

// Restores the real backend and clears the override whatever the test did.
class NetworkTest : public ::testing::Test {
protected:
    // Also runs when an ASSERT leaves the test body early, so a fake backend can't leak into the
    // next test.
    void TearDown() override {
        Network::SetReachabilityOverride(std::nullopt);
        Network::SetBackend(nullptr);
    }
};

// A backend whose answers the test sets.
class FixedNetwork : public NetworkBackend {
public:
    explicit FixedNetwork(NetworkReachability r) : reachability(r) {}
    NetworkReachability Reachability() override { return reachability; }
    // Ignores address and timeout; 42 is a marker that shows the answer came from this backend.
    Result<int> Ping(const std::string&, int) override { return 42; }
    NetworkReachability reachability;
};

int ListenerPort(int fd) {
    sockaddr_in addr{};
    // Must hold the buffer size on entry, because getsockname reads it before writing the address.
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    // The port is stored in network byte order: 8080 read unconverted on a little-endian machine
    // would be 36895.
    return ntohs(addr.sin_port);
}

// The port is left at zero, so the kernel picks a free one and ListenerPort reads it back. The
// caller owns the descriptor and must close it.
int LoopbackSocket(bool listening, int backlog) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    if (listening) {
        EXPECT_EQ(::listen(fd, backlog), 0);
    }
    return fd;
}

TEST_F(NetworkTest, OverrideSimulatesLossAndReturn) {
    Network::SetBackend(std::make_shared<FixedNetwork>(NetworkReachability::ReachableViaLocalAreaNetwork));
    EXPECT_EQ(Network::Reachability(), NetworkReachability::ReachableViaLocalAreaNetwork);

    Network::SetReachabilityOverride(NetworkReachability::NotReachable);
    EXPECT_EQ(Network::Reachability(), NetworkReachability::NotReachable);
    // Seen the same from another thread.
    NetworkReachability fromThread = NetworkReachability::ReachableViaLocalAreaNetwork;
    // The join comes before the check, so the write to fromThread has finished.
    std::thread([&] { fromThread = Network::Reachability(); }).join();
    EXPECT_EQ(fromThread, NetworkReachability::NotReachable);

    Network::SetReachabilityOverride(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Network::Reachability(), NetworkReachability::ReachableViaCarrierDataNetwork);

    Network::SetReachabilityOverride(std::nullopt);
    EXPECT_EQ(Network::Reachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST_F(NetworkTest, BackendAnswersWhenNoOverride) {
    auto fixed = std::make_shared<FixedNetwork>(NetworkReachability::NotReachable);
    Network::SetBackend(fixed);
    EXPECT_EQ(Network::Reachability(), NetworkReachability::NotReachable);
    auto ping = Network::Ping("10.1.2.3", 100);
    ASSERT_TRUE(ping.ok());
    EXPECT_EQ(ping.value(), 42);
}

TEST_F(NetworkTest, PingLoopbackAnswers) {
    auto r = Network::Ping("127.0.0.1", 2000);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_GE(r.value(), 0);
    EXPECT_LT(r.value(), 2000);
}

TEST_F(NetworkTest, PingNeedsNumericIpv4) {
    // "1.2.3" is here because the older inet_aton form would accept it as 1.2.0.3.
    for (const char* address : {"localhost", "", "1.2.3", "::1"}) {
        auto r = Network::Ping(address, 100);
        ASSERT_FALSE(r.ok()) << address;
        EXPECT_NE(r.error().find("An invalid IP address was specified"), std::string::npos);
    }
}

TEST_F(NetworkTest, ConnectProbeCountsAcceptAndRefusalAsAnswers) {
    test::ScriptedGameServer server;
    auto accepted = DesktopNetwork::ConnectProbe("127.0.0.1", server.port(), 2000);
    ASSERT_TRUE(accepted.ok()) << accepted.error();
    EXPECT_GE(accepted.value(), 0);

    // Kept open during the probe so that the port stays taken and no other program can start
    // listening on it.
    int closedFd = LoopbackSocket(/*listening=*/false, 0);
    auto refused = DesktopNetwork::ConnectProbe("127.0.0.1", ListenerPort(closedFd), 2000);
    ::close(closedFd);
    ASSERT_TRUE(refused.ok()) << refused.error();
}

TEST_F(NetworkTest, ConnectProbeTimesOutWhenNothingAnswers) {
    // Even a backlog of 0 lets the kernel queue a connection, so the loop fills the queue until a
    // probe gets no answer.
    int fd = LoopbackSocket(/*listening=*/true, 0);
    const int port = ListenerPort(fd);
    std::vector<int> fillers;
    bool timedOut = false;
    for (int i = 0; i < 8 && !timedOut; ++i) {
        auto r = DesktopNetwork::ConnectProbe("127.0.0.1", port, 300);
        if (!r.ok()) {
            EXPECT_EQ(r.error(), "Request timed out");
            timedOut = true;
        }
        // The probe closed its socket; keep the queue full with sockets of our own.
        int c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(port));
        (void)::connect(c, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        // Held open until the loop ends, since closing it would stop it from filling the queue.
        fillers.push_back(c);
    }
    for (int c : fillers) ::close(c);
    ::close(fd);
    // GTEST_SKIP returns from the test, so it has to follow the closes.
    if (!timedOut) GTEST_SKIP() << "the kernel kept accepting into a full backlog";
}

}  // namespace
}  // namespace mj
