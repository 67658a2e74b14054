// The socket client's own requests, sign-out and forced re-login, the address fetch, and what the log may show.
#include <gtest/gtest.h>

#include "connection/loom_fixture.h"
#include "connection/startup/scene_loader.h"
#include "connection/records/table_requests.h"
#include "platform/net/http_client.h"
#include "platform/net/network.h"
#include "support/http_server.h"
#include "support/test_ca.h"

namespace mj::test {
namespace {

using Requests = LoomTest;

TEST_F(Requests, LoginLineAndItsLog) {
    Settings::Set("client.token", "abcd123");
    Application::SetPlatform(RuntimePlatform::Android);
    ConnectNow();
    loom->Login("player1", "0123456789ABCDEF0123456789ABCDEF", "1700000000");
    ASSERT_TRUE(server.WaitForLines(1));
    EXPECT_EQ(server.Lines()[0],
              "{\"method\":\"login\",\"uname\":\"player1\",\"pass\":\"0123456789ABCDEF0123456789ABCDEF\","
              "\"timestamp\":\"1700000000\",\"directTo\":\"main\",\"username\":\"Android\",\"head\":\"1\","
              "\"credit\":\"1\",\"token\":\"abcd123\",\"ver\":\"110\"}");
    EXPECT_TRUE(h.log().Contains("login:"));
    EXPECT_TRUE(h.log().Contains("<color=red>sendMsg</color>: "));
    EXPECT_FALSE(h.log().Contains("0123456789ABCDEF"));
    EXPECT_FALSE(h.log().Contains("abcd123"));
    EXPECT_TRUE(h.log().Contains("player1"));
    Application::SetPlatform(RuntimePlatform::LinuxPlayer);
}

TEST_F(Requests, ReceivedPersonalDataStaysOutOfTheLog) {
    ConnectNow();
    ASSERT_TRUE(DeliverLine(
        "{\"method\":\"onLogin\",\"uid\":5,\"token\":\"TOKEN-SECRET\",\"email\":\"me@mail.example\",\"phone\":\"13912345678\","
        "\"truename\":\"张三丰\",\"idcard\":\"110101199003071234\",\"username\":\"shown\",\"flag\":\"0\"}"));
    ASSERT_TRUE(DeliverLine(
        "{\"method\":\"onReLogin\",\"uid\":5,\"token\":\"TOKEN-SECRET\",\"phone\":\"13912345678\",\"truename\":\"张三丰\","
        "\"idcard\":\"110101199003071234\",\"flag\":\"0\"}"));
    ASSERT_TRUE(DeliverLine("{\"method\":\"onLogin\",\"uid\":5,\"token\":\"TOKEN-SECRET\",\"flag\":\"bad\"}"));
    EXPECT_EQ(OnlineGameInfo::token.get(), "TOKEN-SECRET");
    EXPECT_TRUE(h.log().Contains("Onlogin："));
    EXPECT_TRUE(h.log().Contains("shown"));
    for (const char* secret : {"TOKEN-SECRET", "me@mail.example", "13912345678", "张三丰", "110101199003071234"}) {
        EXPECT_FALSE(h.log().Contains(secret)) << secret;
    }
}

TEST_F(Requests, SentSecretsStayOutOfTheLog) {
    ConnectNow();
    loom->JoinRoom("r", "room-pass");
    loom->SocketSendMessage(
        "{\"method\":\"responseWeixinLogin\",\"directTo\":\"main\",\"weixin\":{\"openid\":\"OPENID-1\",\"nickname\":\"nick\","
        "\"unionid\":\"UNION-1\"}}\r\n");
    loom->Get_PQ_info();
    ASSERT_TRUE(server.WaitForLines(2));
    EXPECT_EQ(server.CountContaining("OPENID-1"), 1);
    for (const char* secret : {"room-pass", "OPENID-1", "UNION-1"}) EXPECT_FALSE(h.log().Contains(secret)) << secret;
    EXPECT_TRUE(h.log().Contains("nick"));
}

TEST(Redaction, ValuesOfSecretKeysAreReplaced) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{\"uname\":\"u\",\"pass\":\"HASH\",\"token\":\"t\"}", "{\"uname\":\"u\",\"pass\":\"***\",\"token\":\"***\"}"},
        {"{\"pass\" : \"a\\\"b\" ,\"x\":1}", "{\"pass\" : \"***\" ,\"x\":1}"},
        {"{\"phone\":13800000000,\"email\":null}", "{\"phone\":\"***\",\"email\":null}"},
        {"{\"weixin\":{\"openid\":\"o\",\"unionid\":\"u\",\"city\":\"c\"}}",
         "{\"weixin\":{\"openid\":\"***\",\"unionid\":\"***\",\"city\":\"c\"}}"},
        {"{\"idcard\":{\"a\":[1,\"}\"]},\"truename\":\"n\"}", "{\"idcard\":\"***\",\"truename\":\"***\"}"},
        {"{\"\\u0074oken\":\"t\"}", "{\"\\u0074oken\":\"***\"}"},
        {"{\"words\":\"my pass is \\\"pass\\\":x\"}", "{\"words\":\"my pass is \\\"pass\\\":x\"}"},
        {"{\"password\":\"", "{\"password\":\"***\""},
        {"plain text", "plain text"},
        {"{\"passes\":2,\"tokens\":\"x\"}", "{\"passes\":2,\"tokens\":\"x\"}"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(RedactForLog(in), out) << in;
}

TEST_F(Requests, CreateRoomAndFinishSendPokersGoOutDirectly) {
    OnlineGameInfo::uid = 4321;
    ConnectNow();
    loom->CreatRoom();
    loom->FinishSendPokers();
    ASSERT_TRUE(server.WaitForLines(2));
    EXPECT_EQ(server.Lines(), (std::vector<std::string>{
                                  "{\"name\":\"room_4321\",\"basecoin\":1,\"maxUsers\":4,\"password\":\"4321\",\"way\":1,"
                                  "\"dou\":1,\"pay\":1,\"play\":0,\"ppcode\":0,\"loc\":0,\"method\":\"createRoom\","
                                  "\"directTo\":\"main\"}",
                                  "{\"method\":\"finishSendPokers\",\"directTo\":\"main\"}"}));
    EXPECT_FALSE(loom->pq->blocked());
}

TEST_F(Requests, SignOutWithoutLobbyLoadsTheStartScene) {
    ConnectNow();
    bool deleted = false;
    ConnectionHooks::deleteSavedLogin.Set([&] { deleted = true; });
    h.engine().scenes().LoadSceneNow("game");
    loom->ZhuXiao();
    h.Frames(1);
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(loom->isConnect());
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "roomMenu");
}

TEST_F(Requests, SignOutInTheLobbyShowsTheLoginPanel) {
    ConnectNow();
    std::vector<std::string> calls;
    ConnectionHooks::deleteSavedLogin.Set([&] { calls.push_back("delete"); });
    ConnectionHooks::showLoginPanel.Set([&] { calls.push_back("login"); });
    ConnectionHooks::hidePersonalPanel.Set([&] { calls.push_back("personal"); });
    loom->ZhuXiao();
    EXPECT_EQ(calls, (std::vector<std::string>{"delete", "login", "personal"}));
    EXPECT_FALSE(h.engine().scenes().loadPending());
    EXPECT_TRUE(server.WaitForClosed(0));
}

TEST_F(Requests, ForcedReLoginWithASavedLogin) {
    ConnectNow();
    ConnectionHooks::savedLogin.Set([] { return std::optional<SavedLogin>(SavedLogin{"u7", "HASH7", "170"}); });
    loom->TestLogin();
    ASSERT_TRUE(server.WaitForConnections(2));
    ASSERT_TRUE(Await([&] { return server.LinesOf(1).size() == 1; }));
    EXPECT_NE(server.LinesOf(1)[0].find("\"uname\":\"u7\",\"pass\":\"HASH7\",\"timestamp\":\"170\""), std::string::npos);
    EXPECT_TRUE(h.log().Contains("ForceOutTheGame"));
    EXPECT_TRUE(h.log().Contains("ForceOutTheGameEnd"));
}

TEST_F(Requests, ForcedReLoginWithoutASavedLogin) {
    ConnectNow();
    h.engine().scenes().LoadSceneNow("game");
    OnlineGameInfo::isConnectServe = true;
    popup->otherLoginPanelShown = true;
    loom->TestLogin();
    h.Frames(1);
    EXPECT_FALSE(OnlineGameInfo::isConnectServe.load());
    EXPECT_FALSE(popup->otherLoginPanelShown);
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "roomMenu");
    EXPECT_EQ(server.connectionCount(), 1);
}

TEST_F(Requests, SendHeartOnDisableWhileSignedIn) {
    ConnectNow();
    GameObject* holder = GameObject::Create("heart");
    auto* heartSender = holder->AddComponent<SendHeart>();
    heartSender->SetEnabled(false);  // not signed in: nothing
    heartSender->SetEnabled(true);
    OnlineGameInfo::isConnectServe = true;
    heartSender->SetEnabled(false);
    ASSERT_TRUE(server.WaitForLines(1));
    EXPECT_EQ(server.Lines(), std::vector<std::string>{"{\"method\":\"responseHeart\",\"directTo\":\"main\"}"});
}

TEST_F(Requests, TheNetworkRootSurvivesSceneLoads) {
    ConnectNow();
    h.engine().scenes().LoadScene("game");
    h.Frames(1);
    h.engine().scenes().LoadScene("roomMenu");
    h.Frames(1);
    EXPECT_EQ(TestLoom::_instance, loom);
    EXPECT_EQ(SocketMessageUI::_instance, ui);
    EXPECT_TRUE(loom->isConnect());
}

TEST_F(Requests, AddressFetchOverHttps) {
    TestCa ca;
    auto https = TestHttpServer::Https(ca);
    https->ServeText("/lanshimj/ip.txt", "127.0.0.9");
    HttpClient::SetDefaultCaFile(ca.caFile());
    loom->HTTPSGet(https->Url("/lanshimj/ip.txt"));
    EXPECT_EQ(ConstInfo::ip.get(), "127.0.0.9");

    auto untrusted = TestHttpServer::Https(ca, true);
    untrusted->ServeText("/lanshimj/ip.txt", "127.0.0.10");
    loom->HTTPSGet(untrusted->Url("/lanshimj/ip.txt"));
    EXPECT_EQ(ConstInfo::ip.get(), "127.0.0.9");

    // Only a numeric IPv4 address may become the server address.
    https->ServeText("/lanshimj/bad.txt", "evil.example/x?y=");
    loom->HTTPSGet(https->Url("/lanshimj/bad.txt"));
    EXPECT_EQ(ConstInfo::ip.get(), "127.0.0.9");
    HttpClient::SetDefaultCaFile("");
}

// Loopback addresses all answer, so the addresses that stay silent are chosen here.
class SilentAddresses : public NetworkBackend {
public:
    explicit SilentAddresses(std::vector<std::string> silent) : silent_(std::move(silent)) {}
    NetworkReachability Reachability() override { return NetworkReachability::ReachableViaLocalAreaNetwork; }
    Result<int> Ping(const std::string& ip, int) override {
        pinged.push_back(ip);
        for (const auto& s : silent_) {
            if (s == ip) return Error{"Request timed out"};
        }
        return 1;
    }
    std::vector<std::string> pinged;

private:
    std::vector<std::string> silent_;
};

TEST_F(Requests, CheckServerFallsBackToTheFirstServerThatAnswers) {
    struct Case {
        const char* name;
        std::vector<std::string> silent;
        std::string expectedIp;
        std::vector<std::string> expectedPings;
        int failures;
    };
    const std::vector<std::string> list = {"127.0.0.2", "127.0.0.1", "127.0.0.3", "127.0.0.4"};
    const std::vector<Case> cases = {
        {"the current server answers", {}, "127.0.0.1", {"127.0.0.1"}, 0},
        {"the first other answers", {"127.0.0.1"}, "127.0.0.2", {"127.0.0.1", "127.0.0.2"}, 1},
        {"the current one is skipped", {"127.0.0.1", "127.0.0.2"}, "127.0.0.3",
         {"127.0.0.1", "127.0.0.2", "127.0.0.3"}, 2},
        {"nobody answers", {"127.0.0.1", "127.0.0.2", "127.0.0.3", "127.0.0.4"}, "127.0.0.1",
         {"127.0.0.1", "127.0.0.2", "127.0.0.3", "127.0.0.4"}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto backend = std::make_shared<SilentAddresses>(c.silent);
        Network::SetBackend(backend);
        ConstInfo::ip = std::string("127.0.0.1");
        h.log().Clear();
        loom->CheckServer(list);
        EXPECT_EQ(ConstInfo::ip.get(), c.expectedIp);
        EXPECT_EQ(backend->pinged, c.expectedPings);
        EXPECT_EQ(h.log().Count("Ping failed"), c.failures);
    }
    Network::SetBackend(nullptr);
}

TEST(SceneShape, IpadScreensByRatio) {
    struct Case {
        int w, h;
        bool ipad;
    };
    for (const auto& c : std::vector<Case>{{1024, 768, true}, {1920, 1080, false}, {1334, 1000, false},
                                           {1333, 1000, true}, {4, 3, true}, {2732, 2048, false}, {0, 0, false}}) {
        EXPECT_EQ(SceneLoader::IsIpad(c.w, c.h), c.ipad) << c.w << "x" << c.h;
    }
}

}  // namespace
}  // namespace mj::test
