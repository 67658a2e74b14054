/*
 * Drives TcpSocket over real loopback connections, covering connect, send, read, close and the
 * error text of each failure. ScriptedGameServer plays a peer that accepts, answers and drops
 * connections, while RawListener gives a port that refuses or never accepts. Tests wait for the
 * server to report a connection, line or close before the next step, so that results don't hang on
 * thread timing. The last group tests the scripted server itself, because the socket tests rely on
 * its line splitting, connection indexes and send target.
 */
#include "platform/net/tcp_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "support/game_server.h"

namespace mj {
namespace {

using test::ScriptedGameServer;
using Clock = std::chrono::steady_clock;

// A loopback socket bound to a free port that never accepts; listening or not.
struct RawListener {
    // Binds to port zero and reads back the port the kernel chose. Checks use EXPECT because
    // ASSERT returns from the function, which a constructor doesn't allow.
    explicit RawListener(bool listening, int backlog = 0) {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        if (listening) {
            EXPECT_EQ(::listen(fd, backlog), 0);
        }
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
    }
    // Closing frees the port, so the object must outlive the connection attempts aimed at it.
    ~RawListener() { ::close(fd); }
    int fd = -1;
    int port = 0;
};

// Reads until `n` bytes arrived or the stream ended.
std::string ReadExactly(TcpSocket& s, std::size_t n) {
    std::string out;
    char buf[512];
    // One send may arrive in several reads, hence the loop. Each read asks for a full buffer, so
    // the result can be longer than n if more bytes were waiting, and it is shorter after an error
    // or end of stream.
    while (out.size() < n) {
        auto r = s.Read(buf, sizeof buf);
        if (!r.ok() || r.value() == 0) break;
        out.append(buf, r.value());
    }
    return out;
}

// True once the thread `tid` sleeps in the kernel (blocked in a call).
bool WaitUntilSleeping(long tid, double wallSeconds) {
    auto deadline = Clock::now() + std::chrono::duration<double>(wallSeconds);
    std::string path = "/proc/self/task/" + std::to_string(tid) + "/stat";
    while (Clock::now() < deadline) {
        std::ifstream in(path);
        std::string stat((std::istreambuf_iterator<char>(in)), {});
        // The thread name stands in parentheses and may itself contain spaces or ")", so the
        // search starts from the end. In "77 (reader) S 1" the last ")" is at index 10 and the
        // state letter at 12.
        auto close = stat.rfind(')');
        // "S" means an interruptible sleep but doesn't tell which call the thread sleeps in.
        if (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'S') return true;
        std::this_thread::yield();
    }
    return false;
}

TEST(TcpSocketTest, SendsAndReadsBackOverLoopback) {
    ScriptedGameServer server;
    server.AnswerWhen("\"method\":\"ping\"", "{\"method\":\"pong\",\"text\":\"中文\"}");
    TcpSocket socket;
    ASSERT_TRUE(socket.Connect(ScriptedGameServer::kHost, server.port(), 2000).ok());
    EXPECT_TRUE(socket.connected());

    ASSERT_TRUE(socket.SendAll("{\"method\":\"ping\"}\r\n", 1000).ok());
    // The answer was registered without a line ending; the server adds it when sending, and strips
    // it from the lines it records.
    const std::string expected = "{\"method\":\"pong\",\"text\":\"中文\"}\r\n";
    // size() counts bytes, not characters: 中文 takes six in UTF-8.
    EXPECT_EQ(ReadExactly(socket, expected.size()), expected);
    ASSERT_TRUE(server.WaitForLines(1));
    EXPECT_EQ(server.Lines().at(0), "{\"method\":\"ping\"}");
    EXPECT_EQ(server.connectionCount(), 1);
}

TEST(TcpSocketTest, LargeSendArrivesWhole) {
    ScriptedGameServer server;
    TcpSocket socket;
    ASSERT_TRUE(socket.Connect(ScriptedGameServer::kHost, server.port(), 2000).ok());
    // 4 MiB, meant to be more than a single write takes, so SendAll has to carry on after partial
    // writes.
    std::string big(4 << 20, '\0');
    // A repeating alphabet makes a lost or repeated block visible: dropping 4096 bytes would shift
    // the letters after it by 14.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
    // The server counts a line only at its ending, so WaitForLines needs this.
    big += "\r\n";
    ASSERT_TRUE(socket.SendAll(big, 10000).ok());
    ASSERT_TRUE(server.WaitForLines(1, 10));
    EXPECT_EQ(server.RawOf(0), big);
}

TEST(TcpSocketTest, RefusedConnectionGivesSystemText) {
    RawListener closedPort(/*listening=*/false);  // bound, not listening: the kernel refuses
    TcpSocket socket;
    auto status = socket.Connect("127.0.0.1", closedPort.port, 2000);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error(), "Connection refused");
    EXPECT_FALSE(socket.connected());
}

TEST(TcpSocketTest, AddressesThatAreNotNumericIpv4FailWithoutLookup) {
    ScriptedGameServer server;
    // Besides names, the list has a short form, a number above 255, a leading space, IPv6 and a
    // port suffix, so the whole string must be one plain dotted address.
    for (const char* address : {"localhost", "example.invalid", "", "127.0.0", "256.0.0.1", " 127.0.0.1", "::1",
                                "127.0.0.1:80"}) {
        SCOPED_TRACE(address);
        TcpSocket socket;
        auto status = socket.Connect(address, server.port(), 2000);
        ASSERT_FALSE(status.ok());
        EXPECT_NE(status.error().find("An invalid IP address was specified"), std::string::npos);
        EXPECT_FALSE(socket.connected());
    }
    // Had "localhost" been looked up it would have reached the server before this socket.
    TcpSocket marker;
    ASSERT_TRUE(marker.Connect("127.0.0.1", server.port(), 2000).ok());
    ASSERT_TRUE(marker.SendAll("marker\r\n", 1000).ok());
    ASSERT_TRUE(server.WaitForLines(1));
    EXPECT_EQ(server.connectionCount(), 1);
    EXPECT_EQ(server.LinesOf(0), std::vector<std::string>{"marker"});
}

TEST(TcpSocketTest, BadPortIsAnError) {
    // Cut to 16 bits, -1 would become the valid port 65535 and 65536 would become 0, so the range
    // must be checked on the int.
    for (int port : {0, -1, 65536}) {
        TcpSocket socket;
        EXPECT_FALSE(socket.Connect("127.0.0.1", port, 100).ok()) << port;
    }
}

TEST(TcpSocketTest, ConnectToFullBacklogTimesOutWithinItsBound) {
    RawListener listener(/*listening=*/true, /*backlog=*/0);
    std::vector<std::unique_ptr<TcpSocket>> fillers;
    for (int i = 0; i < 8; ++i) {
        auto s = std::make_unique<TcpSocket>();
        auto start = Clock::now();
        auto status = s->Connect("127.0.0.1", listener.port, 300);
        auto took = Clock::now() - start;
        if (status.ok()) {
            // Keeps the connection open; destroying the socket here would stop it from holding its
            // place in the queue.
            fillers.push_back(std::move(s));
            continue;
        }
        EXPECT_EQ(status.error(), "Connection timed out");
        // Far above the timeout passed in, to allow for a slow machine, yet well below the time
        // the kernel spends on its own connection retries.
        EXPECT_LT(took, std::chrono::seconds(3));
        EXPECT_FALSE(s->connected());
        return;
    }
    GTEST_SKIP() << "the kernel kept accepting into a full backlog";
}

TEST(TcpSocketTest, CloseFromAnotherThreadWakesBlockedRead) {
    ScriptedGameServer server;
    // Shared with the reader's lambda, so the socket lives as long as the thread that reads from
    // it.
    auto socket = std::make_shared<TcpSocket>();
    ASSERT_TRUE(socket->Connect(ScriptedGameServer::kHost, server.port(), 2000).ok());

    // Declared before the reader because the thread uses it by reference: the future from
    // std::async is destroyed first, and its destructor waits for the thread.
    std::promise<long> tidPromise;
    auto reader = std::async(std::launch::async, [socket, &tidPromise] {
        tidPromise.set_value(static_cast<long>(::syscall(SYS_gettid)));
        char buf[64];
        auto r = socket->Read(buf, sizeof buf);
        return r.ok() ? std::string("read ") + std::to_string(r.value()) : r.error();
    });
    long tid = tidPromise.get_future().get();
    // Without this wait, Close() could run before Read() starts, and the test wouldn't show that a
    // blocked call is woken.
    ASSERT_TRUE(WaitUntilSleeping(tid, 5));

    socket->Close();
    ASSERT_EQ(reader.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    // A close on this side must give its own error, not the zero bytes that stand for a close by
    // the peer.
    EXPECT_EQ(reader.get(), TcpSocket::kClosedError);
    EXPECT_FALSE(socket->connected());
    EXPECT_TRUE(server.WaitForClosed(0));

    auto send = socket->SendAll("late\r\n", 100);
    ASSERT_FALSE(send.ok());
    EXPECT_EQ(send.error(), TcpSocket::kClosedError);
    socket->Close();  // a second close is harmless
}

TEST(TcpSocketTest, ShutdownWakesReadAndClosesOnceTheReaderLeaves) {
    ScriptedGameServer server;
    auto socket = std::make_shared<TcpSocket>();
    ASSERT_TRUE(socket->Connect(ScriptedGameServer::kHost, server.port(), 2000).ok());
    auto reader = std::async(std::launch::async, [socket] {
        char buf[64];
        for (;;) {
            // The line sent below may or may not be read before the shutdown; the loop discards
            // it, so the result is the same either way.
            auto r = socket->Read(buf, sizeof buf);
            if (!r.ok()) return r.error();
            if (r.value() == 0) return std::string("eof");
        }
    });
    ASSERT_TRUE(server.WaitForConnections(1));
    ASSERT_TRUE(server.SendLine("{\"a\":1}"));
    socket->Shutdown();
    ASSERT_EQ(reader.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(reader.get(), TcpSocket::kClosedError);
    // No Close() is called in this test, so the end the server sees comes from Shutdown() and the
    // reader leaving.
    EXPECT_TRUE(server.WaitForClosed(0));
}

TEST(TcpSocketTest, ReadAfterPeerCloseReturnsZero) {
    ScriptedGameServer server;
    TcpSocket socket;
    ASSERT_TRUE(socket.Connect(ScriptedGameServer::kHost, server.port(), 2000).ok());
    ASSERT_TRUE(server.WaitForConnections(1));
    ASSERT_TRUE(server.SendLine("bye"));
    server.Drop();
    // Bytes sent before the peer closed must still be delivered; only the read after them returns
    // zero.
    EXPECT_EQ(ReadExactly(socket, 5), "bye\r\n");
    char buf[16];
    auto r = socket.Read(buf, sizeof buf);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r.value(), 0u);
    // The read that returned zero is enough to end the connected state, with no Close() on this
    // side.
    EXPECT_FALSE(socket.connected());
}

TEST(TcpSocketTest, ReadAfterPeerResetGivesResetText) {
    ScriptedGameServer server;
    TcpSocket socket;
    ASSERT_TRUE(socket.Connect(ScriptedGameServer::kHost, server.port(), 2000).ok());
    ASSERT_TRUE(server.WaitForConnections(1));
    server.Reset();
    // Waits until the server has finished the reset, so the read doesn't run ahead of it.
    ASSERT_TRUE(server.WaitForClosed(0));
    char buf[16];
    auto r = socket.Read(buf, sizeof buf);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), "Connection reset by peer");
    EXPECT_FALSE(socket.connected());
}

TEST(TcpSocketTest, SendToClosedPeerFailsWithoutSigpipe) {
    ScriptedGameServer server;
    TcpSocket socket;
    ASSERT_TRUE(socket.Connect(ScriptedGameServer::kHost, server.port(), 2000).ok());
    ASSERT_TRUE(server.WaitForConnections(1));
    server.Drop();
    ASSERT_TRUE(server.WaitForClosed(0));
    // The first write may still be taken; the peer's reset makes a later one fail (EPIPE).
    Status status;
    // The loop stops at the first failure, and 50 tries leave time for the peer's reset to come
    // back.
    for (int i = 0; i < 50 && status.ok(); ++i) status = socket.SendAll("{\"method\":\"x\"}\r\n", 500);
    // By default SIGPIPE ends the process, so reaching this check at all shows that the send
    // didn't raise it unhandled.
    ASSERT_FALSE(status.ok());
    EXPECT_FALSE(socket.connected());
}

TEST(TcpSocketTest, SendTimesOutWhenThePeerNeverReads) {
    RawListener listener(/*listening=*/true, /*backlog=*/4);  // connections wait unaccepted
    TcpSocket socket;
    // Succeeds although nobody calls accept, because the kernel completes the handshake for
    // connections waiting in the queue.
    ASSERT_TRUE(socket.Connect("127.0.0.1", listener.port, 2000).ok());
    // 64 MiB, meant to exceed what the send and receive buffers hold together, so the send stalls
    // once they are full.
    std::string huge(64 << 20, 'x');
    auto start = Clock::now();
    auto status = socket.SendAll(huge, 300);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error(), "Send timed out");
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
}

TEST(TcpSocketTest, CallsOnAnUnconnectedSocketFail) {
    TcpSocket socket;
    char buf[4];
    EXPECT_EQ(socket.SendAll("x", 100).error(), "Transport endpoint is not connected");
    EXPECT_EQ(socket.Read(buf, sizeof buf).error(), "Transport endpoint is not connected");
    socket.Close();
    // Close() is final even on a socket that never connected: the error is the closed one, not a
    // refusal from port 1.
    EXPECT_EQ(socket.Connect("127.0.0.1", 1, 100).error(), TcpSocket::kClosedError);
}

TEST(TcpSocketTest, ConnectsOnlyOnce) {
    ScriptedGameServer server;
    TcpSocket socket;
    ASSERT_TRUE(socket.Connect(ScriptedGameServer::kHost, server.port(), 2000).ok());
    EXPECT_FALSE(socket.Connect(ScriptedGameServer::kHost, server.port(), 2000).ok());
    // The rejected second call must leave the first connection working.
    EXPECT_TRUE(socket.connected());
}


// Reads everything until the peer closes.
std::string ReadToEnd(TcpSocket& s) {
    std::string out;
    char buf[512];
    // Needs no byte count, so unlike ReadExactly it also shows that nothing followed the expected
    // text. An error ends it just like a normal close, so callers can compare only the bytes.
    for (;;) {
        auto r = s.Read(buf, sizeof buf);
        if (!r.ok() || r.value() == 0) return out;
        out.append(buf, r.value());
    }
}

TEST(ScriptedGameServerTest, CutsLinesAcrossWritesAndKeepsThemPerConnection) {
    ScriptedGameServer server;
    TcpSocket first;
    TcpSocket second;
    ASSERT_TRUE(first.Connect(ScriptedGameServer::kHost, server.port(), 2000).ok());
    // Waiting after each connect fixes the indexes: 0 is first and 1 is second.
    ASSERT_TRUE(server.WaitForConnections(1));
    ASSERT_TRUE(second.Connect(ScriptedGameServer::kHost, server.port(), 2000).ok());
    ASSERT_TRUE(server.WaitForConnections(2));

    ASSERT_TRUE(first.SendAll("ab", 1000).ok());
    ASSERT_TRUE(second.SendAll("x\r\n", 1000).ok());
    // Only "x" can satisfy this, since "ab" has no line ending yet. It also makes sure that "x" is
    // recorded before "abc" is completed.
    ASSERT_TRUE(server.WaitForLines(1));
    // Ends the line begun by "ab" and starts "d", whose ending comes in the next write.
    ASSERT_TRUE(first.SendAll("c\r\nd", 1000).ok());
    ASSERT_TRUE(first.SendAll("\r\n", 1000).ok());
    ASSERT_TRUE(server.WaitForLines(3));

    // Lines are listed in the order they were completed, not the order in which their first bytes
    // were sent.
    EXPECT_EQ(server.Lines(), (std::vector<std::string>{"x", "abc", "d"}));
    EXPECT_EQ(server.LinesOf(0), (std::vector<std::string>{"abc", "d"}));
    EXPECT_EQ(server.LinesOf(1), (std::vector<std::string>{"x"}));
    EXPECT_EQ(server.RawOf(0), "abc\r\nd\r\n");
    EXPECT_EQ(server.CountContaining("d"), 1);
    EXPECT_TRUE(server.WaitForLineContaining("bc"));

    // Sends go to the latest open connection; once it closes, to the one before.
    ASSERT_TRUE(server.SendLine("to second"));
    // Nine characters plus the two-byte line ending make 11.
    EXPECT_EQ(ReadExactly(second, 11), "to second\r\n");
    second.Close();
    // The server must have noticed the close, or the next SendLine could still choose the second
    // connection.
    ASSERT_TRUE(server.WaitForClosed(1));
    EXPECT_TRUE(server.IsOpen(0));
    ASSERT_TRUE(server.SendLine("to first"));
    EXPECT_EQ(ReadExactly(first, 10), "to first\r\n");
}

TEST(ScriptedGameServerTest, CutWriteArrivesInTwoParts) {
    ScriptedGameServer server;
    TcpSocket socket;
    ASSERT_TRUE(socket.Connect(ScriptedGameServer::kHost, server.port(), 2000).ok());
    ASSERT_TRUE(server.WaitForConnections(1));
    const std::string line = "{\"method\":\"中\"}\r\n";
    // The text before 中 is 11 bytes long, so a cut at 13 sends two of its three bytes. The line
    // has 18 bytes, which leaves five for SendRest.
    ASSERT_TRUE(server.SendCut(line, 13));  // inside the three bytes of 中
    char buf[64];
    // The rest isn't sent until SendRest() is called, so this read can't run past the cut.
    auto r = socket.Read(buf, sizeof buf);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(std::string(buf, r.value()), line.substr(0, 13));
    ASSERT_TRUE(server.SendRest());
    EXPECT_EQ(ReadExactly(socket, line.size() - 13), line.substr(13));
}

TEST(ScriptedGameServerTest, DelayedSendArrivesLater) {
    ScriptedGameServer server;
    TcpSocket socket;
    ASSERT_TRUE(socket.Connect(ScriptedGameServer::kHost, server.port(), 2000).ok());
    ASSERT_TRUE(server.WaitForConnections(1));
    server.SendAfter("late\r\n", std::chrono::milliseconds(50));
    // Blocks until the delayed bytes arrive; the test checks that they come, not how long they
    // took.
    EXPECT_EQ(ReadExactly(socket, 6), "late\r\n");
}

TEST(ScriptedGameServerTest, SilentServerSendsNoAutomaticAnswer) {
    ScriptedGameServer server;
    server.AnswerWhen("responseHeart", "{\"method\":\"onHeart\"}");
    TcpSocket socket;
    ASSERT_TRUE(socket.Connect(ScriptedGameServer::kHost, server.port(), 2000).ok());
    server.SetSilent(true);
    ASSERT_TRUE(socket.SendAll("{\"method\":\"responseHeart\",\"n\":1}\r\n", 1000).ok());
    // The first line must be recorded while the server is still silent; otherwise it might be
    // handled after the switch and answered too.
    ASSERT_TRUE(server.WaitForLines(1));
    server.SetSilent(false);
    ASSERT_TRUE(socket.SendAll("{\"method\":\"responseHeart\",\"n\":2}\r\n", 1000).ok());
    ASSERT_TRUE(server.WaitForLines(2));
    // Dropping the connection gives ReadToEnd its end, so the check proves there was exactly one
    // answer, not at least one.
    server.Drop();
    EXPECT_EQ(ReadToEnd(socket), "{\"method\":\"onHeart\"}\r\n");
}

TEST(ScriptedGameServerTest, DropAllClosesEveryConnectionAndNewOnesAreCounted) {
    ScriptedGameServer server;
    TcpSocket a;
    TcpSocket b;
    ASSERT_TRUE(a.Connect(ScriptedGameServer::kHost, server.port(), 2000).ok());
    ASSERT_TRUE(b.Connect(ScriptedGameServer::kHost, server.port(), 2000).ok());
    ASSERT_TRUE(server.WaitForConnections(2));
    server.DropAll();
    EXPECT_EQ(ReadToEnd(a), "");
    EXPECT_EQ(ReadToEnd(b), "");
    // With no connection open there is nobody to send to, and Send reports that by returning
    // false.
    EXPECT_FALSE(server.Send("nobody"));
    TcpSocket c;
    ASSERT_TRUE(c.Connect(ScriptedGameServer::kHost, server.port(), 2000).ok());
    ASSERT_TRUE(server.WaitForConnections(3));
    // Counts every connection accepted so far, not those still open: two dropped plus one new.
    EXPECT_EQ(server.connectionCount(), 3);
    EXPECT_TRUE(server.Send("hi"));
}

}  // namespace
}  // namespace mj
