// The socket client over loopback: framing, connect, send, close, reconnect, watchdog, focus and keys.
#include <gtest/gtest.h>

#include <thread>

#include "connection/loom_fixture.h"
#include "connection/startup/scene_loader.h"
#include "connection/records/table_requests.h"
#include "platform/core/input.h"
#include "platform/net/tcp_socket.h"

namespace mj::test {
namespace {

// The framing tests read chat lines back from the chat queue, as a live table chat would.
class SocketClient : public LoomTest {
protected:
    SocketClient() { SocketMessageChat::hasReader = true; }
};

TEST_F(SocketClient, TwoLinesInOneReadAreDispatchedInOrder) {
    ConnectNow();
    HeartBeat::connectTime = 2.5f;
    ASSERT_TRUE(Deliver("{\"method\":\"ShowUserOutBone\",\"pos\":1}\r\n{\"method\":\"ShowUserPG\",\"pos\":2}\r\n"));
    EXPECT_EQ(Drain(*ui->messageQueue), (std::vector<std::string>{"{\"method\":\"ShowUserOutBone\",\"pos\":1}",
                                                                   "{\"method\":\"ShowUserPG\",\"pos\":2}"}));
    EXPECT_EQ(HeartBeat::connectTime.load(), 0.0f);
}

TEST_F(SocketClient, ALineSplitAtAnyByteArrivesIdentical) {
    ConnectNow();
    const std::string line = "{\"method\":\"onShowWords\",\"index\":2,\"words\":\"碰一下\"}";
    const std::string bytes = line + "\r\n";
    for (std::size_t k = 1; k < bytes.size(); ++k) {
        SCOPED_TRACE("cut after byte " + std::to_string(k));
        int incomplete = h.log().Count("接收包不完整,接着接收");
        ASSERT_TRUE(server.SendCut(bytes, k));
        // The first part is read on its own before the rest is sent.
        ASSERT_TRUE(Await([&] { return h.log().Count("接收包不完整,接着接收") > incomplete; }));
        EXPECT_TRUE(chat->messageQueue->Empty());
        ASSERT_TRUE(server.SendRest());
        ASSERT_TRUE(Deliver(""));
        ASSERT_EQ(Drain(*chat->messageQueue), std::vector<std::string>{line});
    }
}

TEST_F(SocketClient, ACompleteLineIsDispatchedThoughTheReadEndsMidLine) {
    ConnectNow();
    ASSERT_TRUE(server.Send("{\"method\":\"onShowReady\"}\r\n{\"method\":\"onShow"));
    ASSERT_TRUE(Await([&] { return ui->messageQueue->Count() == 1; }));
    ASSERT_TRUE(Deliver("Time\"}\r\n"));
    EXPECT_EQ(Drain(*ui->messageQueue),
              (std::vector<std::string>{"{\"method\":\"onShowReady\"}", "{\"method\":\"onShowTime\"}"}));
}

TEST_F(SocketClient, ALessThanSignInAChatTextCostsNoLine) {
    ConnectNow();
    ASSERT_TRUE(Deliver("{\"method\":\"ShowUserOutBone\",\"pos\":0}\r\n{\"method\":\"onShowWords\",\"words\":\"<3 a<b\"}\r\n"));
    EXPECT_EQ(ui->messageQueue->Count(), 1u);
    EXPECT_EQ(Drain(*chat->messageQueue), std::vector<std::string>{"{\"method\":\"onShowWords\",\"words\":\"<3 a<b\"}"});
}

TEST_F(SocketClient, PolicyAnswerIsDroppedAndTheLineBesideItKept) {
    ConnectNow();
    const std::string policy = "<cross-domain-policy><allow-access-from domain=\"*\"/></cross-domain-policy>";
    ASSERT_TRUE(Deliver(policy + std::string(1, '\0') + "{\"method\":\"onShowBuy\"}\r\n"));
    ASSERT_TRUE(Deliver(policy + "{\"method\":\"onShowDismiss\"}\r\n"));
    EXPECT_EQ(Drain(*ui->messageQueue),
              (std::vector<std::string>{"{\"method\":\"onShowBuy\"}", "{\"method\":\"onShowDismiss\"}"}));
    // Logged once the read's lines are handled, so after the heartbeat that ends the delivery.
    EXPECT_TRUE(Await([&] { return h.log().Count("cross-domain policy answer dropped") == 2; })) << h.log().Joined();
}

TEST_F(SocketClient, MoreThanOneMebibyteWithoutALineEndClosesTheConnection) {
    ConnectNow();
    // Just under the bound is one line.
    std::string big = "{\"method\":\"onShowWords\",\"words\":\"" + std::string(900 * 1024, 'w') + "\"}";
    ASSERT_TRUE(DeliverLine(big));
    EXPECT_EQ(Drain(*chat->messageQueue), std::vector<std::string>{big});

    OnlineGameInfo::isConnectServe = true;
    std::string endless(3 * 1024 * 1024, 'z');
    (void)server.Send("{\"words\":\"" + endless);  // the client hangs up part way
    ASSERT_TRUE(server.WaitForClosed(0));
    ASSERT_TRUE(Await([&] { return h.log().Contains("more than 1 MiB without a line end"); }));
    ASSERT_TRUE(Await([&] { return !loom->isConnect(); }));
    EXPECT_TRUE(chat->messageQueue->Empty());

    // A new connection starts with an empty buffer.
    ConnectNow(2);
    ASSERT_TRUE(DeliverLine("{\"method\":\"onShowWords\",\"words\":\"ok\"}"));
    EXPECT_EQ(Drain(*chat->messageQueue), std::vector<std::string>{"{\"method\":\"onShowWords\",\"words\":\"ok\"}"});
}

TEST_F(SocketClient, ConnectWhileConnectedOnlyLogs) {
    ConnectNow();
    EXPECT_FALSE(loom->Connect());
    EXPECT_TRUE(h.log().Contains("socket已经连接不需要再次连接，请关闭后再连接"));
    EXPECT_EQ(server.connectionCount(), 1);
    EXPECT_TRUE(loom->isConnect());
}

TEST_F(SocketClient, ConnectFailuresShowTheErrorText) {
    struct Case {
        std::string ip;
        int port;
        std::string part;
    };
    // A port nobody listens on: bind one and release it.
    ScriptedGameServer* closed = new ScriptedGameServer();
    int freePort = closed->port();
    delete closed;
    const std::vector<Case> cases = {
        {"game.example", server.port(), "invalid IP address"},
        {"127.0.0.1", freePort, "refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ip);
        ConstInfo::ip = c.ip;
        ConstInfo::port = c.port;
        int shown = popup->shownCount;
        EXPECT_FALSE(loom->Connect());
        EXPECT_FALSE(loom->isConnect());
        h.engine().StepFrames(1, 0.0f);
        EXPECT_EQ(popup->shownCount, shown + 1);
        EXPECT_NE(popup->shownText.find(c.part), std::string::npos) << popup->shownText;
    }
}

TEST_F(SocketClient, AFailedConnectLeavesTheCurrentConnectionAlone) {
    ConnectNow();
    server.Drop();
    ASSERT_TRUE(Await([&] { return !loom->isConnect(); }));
    ConstInfo::ip = std::string("not-an-address");
    EXPECT_FALSE(loom->Connect());
    ConstInfo::ip = std::string(ScriptedGameServer::kHost);
    ConnectNow(2);
    EXPECT_TRUE(h.log().Contains("关闭上一次的线程"));
    ASSERT_TRUE(DeliverLine("{\"method\":\"onShowReady\"}"));
    EXPECT_EQ(ui->messageQueue->Count(), 1u);
}

TEST_F(SocketClient, RequestsGoOutWholeAndInOrder) {
    ConnectNow();
    std::vector<std::string> sent;
    for (int i = 0; i < 300; ++i) {
        std::string line = "{\"method\":\"responseTalk\",\"directTo\":\"main\",\"words\":\"" + std::to_string(i) +
                           std::string(static_cast<std::size_t>(i % 97) * 50, 'x') + "\"}";
        sent.push_back(line);
        loom->SocketSendMessage(line + "\r\n");
    }
    ASSERT_TRUE(server.WaitForLines(sent.size()));
    EXPECT_EQ(server.LinesOf(0), sent);
}

TEST_F(SocketClient, RequestsFromSeveralThreadsEachArriveWhole) {
    ConnectNow();
    constexpr int kThreads = 4, kEach = 100;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < kEach; ++i) {
                loom->SocketSendMessage("{\"method\":\"responseTalk\",\"words\":\"t" + std::to_string(t) + "-" +
                                        std::to_string(i) + "\"}\r\n");
            }
        });
    }
    for (auto& t : threads) t.join();
    ASSERT_TRUE(server.WaitForLines(kThreads * kEach));
    std::vector<int> next(kThreads, 0);
    for (const auto& line : server.LinesOf(0)) {
        int t = line[line.find("\"t") + 2] - '0';
        ASSERT_GE(t, 0);
        ASSERT_LT(t, kThreads);
        EXPECT_EQ(line, "{\"method\":\"responseTalk\",\"words\":\"t" + std::to_string(t) + "-" +
                            std::to_string(next[t]) + "\"}");
        ++next[t];
    }
    EXPECT_EQ(next, std::vector<int>(kThreads, kEach));
}

TEST_F(SocketClient, ClosingOnPurposeEndsQuietly) {
    ConnectNow();
    bool relogin = false;
    ConnectionHooks::autoLogin.Set([&] { relogin = true; });
    OnlineGameInfo::logined = true;
    OnlineGameInfo::isConnectServe = true;
    loom->CloseConnect();
    EXPECT_FALSE(loom->isConnect());
    EXPECT_FALSE(OnlineGameInfo::logined.load());
    EXPECT_FALSE(OnlineGameInfo::isConnectServe.load());
    ASSERT_TRUE(server.WaitForClosed(0));
    h.engine().StepFrames(5, 0.0f);
    EXPECT_EQ(popup->shownCount, 0);
    EXPECT_FALSE(relogin);
    EXPECT_FALSE(h.log().Contains("receive 异常信息"));
    EXPECT_FALSE(h.log().Contains("没有连上"));
}

TEST_F(SocketClient, CloseEmptiesTheTableLoginKeepAliveAndChatQueuesOnly) {
    ui->messageQueue->Push("{\"method\":\"onShowReady\"}");
    login->messageQueue->Push("{\"method\":\"onLoginError\"}");
    heart->messageQueue->Push("{\"method\":\"onRoomClear\"}");
    chat->messageQueue->Push("{\"method\":\"onShowWords\"}");
    voice->messageQueue->Push("{\"method\":\"PlayerTalk\"}");
    bool cleared = false;
    ConnectionHooks::tableClearOldInfo.Set([&] { cleared = true; });
    loom->isWaitMsg = true;
    loom->CloseConnect();
    EXPECT_TRUE(cleared);
    EXPECT_TRUE(ui->messageQueue->Empty());
    EXPECT_TRUE(login->messageQueue->Empty());
    EXPECT_TRUE(heart->messageQueue->Empty());
    EXPECT_TRUE(chat->messageQueue->Empty());
    EXPECT_EQ(voice->messageQueue->Count(), 1u);
    EXPECT_FALSE(loom->isWaitMsg.load());
    for (const char* text : {"断线后清除SocketMessageUI队列消息", "断线后清除SocketMessageLogin队列消息",
                             "断线后清除HeartBeat队列消息", "断线后清除SocketMessageChat队列消息"}) {
        EXPECT_EQ(h.log().Count(text), 1) << text;
    }
    loom->CloseConnect();  // nothing to clear, no socket: no new log lines, no error
    EXPECT_EQ(h.log().Count("断线后清除SocketMessageUI队列消息"), 1);
}

TEST_F(SocketClient, ServerCloseIsReportedThroughThePopup) {
    ConnectNow();
    server.Drop();
    ASSERT_TRUE(Await([&] { return popup->shownCount > 0; }));
    EXPECT_TRUE(h.log().Contains("receive 异常信息: "));
    h.engine().StepFrames(5, 0.0f);
    EXPECT_EQ(popup->shownCount, 1);
    EXPECT_NE(popup->shownText.find("Connection"), std::string::npos);
    EXPECT_FALSE(loom->isConnect());
}

TEST_F(SocketClient, ConnectionClosedMidLineLosesOnlyThatLine) {
    ConnectNow();
    ASSERT_TRUE(server.Send("{\"method\":\"onShowReady\"}\r\n{\"method\":\"onShowT"));
    ASSERT_TRUE(Await([&] { return ui->messageQueue->Count() == 1; }));
    server.Drop();
    ASSERT_TRUE(Await([&] { return !loom->isConnect(); }));
    ConnectNow(2);
    // The new connection's first bytes are not glued to the old half line.
    ASSERT_TRUE(Deliver("ime\"}\r\n{\"method\":\"onShowBuy\"}\r\n"));
    EXPECT_EQ(Drain(*ui->messageQueue),
              (std::vector<std::string>{"{\"method\":\"onShowReady\"}", "{\"method\":\"onShowBuy\"}"}));
}

TEST_F(SocketClient, ReconnectAfterCloseDispatchesEachLineOnce) {
    ConnectNow();
    ASSERT_TRUE(server.Send("{\"method\":\"onShowReady\"}\r\n{\"method\":\"onShowT"));
    ASSERT_TRUE(Await([&] { return ui->messageQueue->Count() == 1; }));
    loom->CloseConnect();
    EXPECT_TRUE(ui->messageQueue->Empty());
    ConnectNow(2);
    ASSERT_TRUE(DeliverLine("{\"method\":\"onShowBuy\"}"));
    EXPECT_EQ(Drain(*ui->messageQueue), std::vector<std::string>{"{\"method\":\"onShowBuy\"}"});
    EXPECT_EQ(h.log().Count("TestLoom:onShowBuy"), 1);
}

TEST_F(SocketClient, SendWithoutConnectionReportsNotConnected) {
    loom->SocketSendMessage("{\"method\":\"responseReady\",\"directTo\":\"main\"}\r\n");
    EXPECT_TRUE(h.log().Contains("SENDMSG:"));
    h.engine().StepFrames(1, 0.0f);
    EXPECT_EQ(popup->messgae.get(), TestLoom::kNotConnected);
    EXPECT_TRUE(loom->isWaitMsg.load());
}

// ---- watchdog ----

TEST_F(SocketClient, WatchdogTripsOnceAfterMoreThanThreeSecondsOfSilence) {
    ConnectNow();
    server.SetSilent(true);
    int relogins = 0;
    ConnectionHooks::autoLogin.Set([&] { ++relogins; });
    loom->SocketSendMessage("{\"method\":\"responseReady\",\"directTo\":\"main\"}\r\n");
    ASSERT_TRUE(loom->isWaitMsg.load());

    h.engine().StepFrames(12, 0.25f);  // exactly 3.0 s
    EXPECT_EQ(relogins, 0);
    EXPECT_TRUE(loom->isConnect());
    EXPECT_FLOAT_EQ(loom->waitTime.load(), 3.0f);

    h.engine().StepFrames(1, 0.25f);
    EXPECT_EQ(relogins, 1);
    EXPECT_FALSE(loom->isConnect());
    EXPECT_FALSE(loom->isWaitMsg.load());

    h.engine().StepFrames(40, 0.25f);
    EXPECT_EQ(relogins, 1);
}

TEST_F(SocketClient, WatchdogAtSixtyFramesPerSecond) {
    ConnectNow();
    int relogins = 0;
    ConnectionHooks::autoLogin.Set([&] { ++relogins; });
    loom->SocketSendMessage("{\"method\":\"responseReady\"}\r\n");
    h.engine().StepFrames(170, 1.0f / 60.0f);
    EXPECT_EQ(relogins, 0);
    h.engine().StepFrames(20, 1.0f / 60.0f);
    EXPECT_EQ(relogins, 1);
}

TEST_F(SocketClient, ResponseNoDismissDisarmsTheWatchdog) {
    ConnectNow();
    int relogins = 0;
    ConnectionHooks::autoLogin.Set([&] { ++relogins; });
    loom->SocketSendMessage("{\"method\":\"responseReady\",\"directTo\":\"main\"}\r\n");
    h.engine().StepFrames(8, 0.25f);
    loom->SocketSendMessage("{\"method\":\"responseNoDismiss\",\"directTo\":\"main\"}\r\n");
    EXPECT_FALSE(loom->isWaitMsg.load());
    h.engine().StepFrames(40, 0.25f);
    EXPECT_EQ(relogins, 0);
    EXPECT_EQ(loom->waitTime.load(), 0.0f);
}

TEST_F(SocketClient, AnyReceivedLineEndsTheWait) {
    ConnectNow();
    int relogins = 0;
    ConnectionHooks::autoLogin.Set([&] { ++relogins; });
    server.AnswerWhen("responseHeart", "{\"method\":\"doubtTheGame\"}");
    loom->SocketSendMessage(wire::Line(responseHeart{}));
    ASSERT_TRUE(Await([&] { return !loom->isWaitMsg.load(); }));
    h.engine().StepFrames(40, 0.25f);
    EXPECT_EQ(relogins, 0);
}

TEST_F(SocketClient, AJsonLineThatIsNotAnObjectStillEndsTheWait) {
    ConnectNow();
    loom->SocketSendMessage("{\"method\":\"responseReady\"}\r\n");
    ASSERT_TRUE(loom->isWaitMsg.load());
    ASSERT_TRUE(server.SendLine("[1,2]"));
    ASSERT_TRUE(Await([&] { return h.log().Contains("not a JSON object"); }));
    EXPECT_FALSE(loom->isWaitMsg.load());
}

TEST_F(SocketClient, ALineThatDoesNotParseDoesNotEndTheWait) {
    ConnectNow();
    int relogins = 0;
    ConnectionHooks::autoLogin.Set([&] { ++relogins; });
    loom->SocketSendMessage("{\"method\":\"responseReady\"}\r\n");
    ASSERT_TRUE(server.Send("{\"method\":\"onShowReady\"\r\n"));
    ASSERT_TRUE(Await([&] { return h.log().Contains("received line dropped"); }));
    EXPECT_TRUE(loom->isWaitMsg.load());
    h.engine().StepFrames(13, 0.25f);
    EXPECT_EQ(relogins, 1);
}

// ---- focus, keys, quit ----

TEST_F(SocketClient, FocusChangesSendAHeartbeatOnlyAtTheTable) {
    ConnectNow();
    h.engine().SetFocus(false);
    h.engine().SetFocus(true);
    h.engine().scenes().LoadScene("game");
    h.engine().StepFrames(1, 0.0f);
    ASSERT_EQ(h.engine().scenes().activeSceneName(), "game");
    h.engine().SetFocus(false);
    h.engine().SetFocus(true);
    ASSERT_TRUE(server.WaitForLines(2));
    EXPECT_EQ(server.Lines(), (std::vector<std::string>(2, "{\"method\":\"responseHeart\",\"directTo\":\"main\"}")));
}

TEST_F(SocketClient, SpaceTogglesAutoPlay) {
    EXPECT_FALSE(ConstInfo::autoOut.load());
    h.engine().input().PressKey(KeyCode::Space);
    h.Frames(2);
    EXPECT_TRUE(ConstInfo::autoOut.load());
    h.engine().input().PressKey(KeyCode::Space);
    h.Frames(2);
    EXPECT_FALSE(ConstInfo::autoOut.load());
}

TEST_F(SocketClient, QuitClosesTheConnection) {
    ConnectNow();
    h.engine().RequestQuit();
    EXPECT_FALSE(loom->isConnect());
    EXPECT_TRUE(server.WaitForClosed(0));
}

TEST_F(SocketClient, DestroyingTheClientEndsItsThreads) {
    ConnectNow();
    DestroyImmediate(root);
    EXPECT_TRUE(server.WaitForClosed(0));
    EXPECT_EQ(TestLoom::_instance, nullptr);
    EXPECT_EQ(SocketMessageUI::LiveQueue(), nullptr);
}

}  // namespace
}  // namespace mj::test
