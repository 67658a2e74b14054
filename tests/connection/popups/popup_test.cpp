// The popup: socket texts mapped to player texts, texts posted from threads, the connecting popup's time-out,
// the other-login, loading and server panels, the server choice and the address fetch.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "connection/signin/cookie_helper.h"
#include "connection/loom_fixture.h"
#include "connection/startup/menu_ui_manager.h"
#include "connection/popups/popup_view.h"
#include "connection/startup/server_list.h"
#include "platform/net/http_client.h"
#include "platform/net/network.h"
#include "platform/net/tcp_socket.h"
#include "platform/ui/event_system.h"
#include "support/http_server.h"
#include "support/test_ca.h"

namespace mj::test {
namespace {

// Checks the popup by giving it a text or calling a panel method, stepping a frame, and reading
// its panels, labels and log lines. Posted texts wait until the next frame, which is why almost
// every check follows a StepFrames call. Sign-in is observed through the autoLogin hook, replaced
// here by a counter, and the connection tests run over the base fixture's real sockets. The server
// list, the address and the settings are static, so the tests set them before use.
constexpr const char* kLoginMethod = "\"method\":\"login\"";

// The scripted server and network root, with the popup built as the start-up builds it.
class Popup : public LoomTest {
protected:
    // The base fixture has already added a bare PopupMessage without panels. It is destroyed at
    // once, before the full popup is built, so that two popups are never live together.
    Popup() {
        DestroyImmediate(popup->gameObject());
        GameObject* popupObject = CreatePopupObject();
        popupObject->DontDestroyOnLoad();
        popup = popupObject->GetComponent<PopupMessage>();
        // Counts the sign-in requests instead of signing in; a test that needs the real sign-in
        // sets the hook again.
        ConnectionHooks::autoLogin.Set([this] { ++autoLogins; });
        ServerList::serverIP.clear();
    }
    // The server list and the default CA file are static and would otherwise carry over into the
    // next test.
    ~Popup() override {
        ServerList::serverIP.clear();
        HttpClient::SetDefaultCaFile("");
    }

    // Gives false for an empty handle too, so a missing button counts as hidden.
    bool Shown(const Handle<Button>& b) const { return b && b->gameObject()->activeSelf(); }

    // Returns the texts the popup has logged, in order and without the prefix: "popup: " has seven
    // characters, hence substr(7). This shows texts that a later one has already replaced on the
    // panel.
    std::vector<std::string> PopupLog() {
        std::vector<std::string> out;
        for (const auto& line : h.log().Lines()) {
            if (line.rfind("popup: ", 0) == 0) out.push_back(line.substr(7));
        }
        return out;
    }

    // Number of autoLogin hook calls since the test began or last set it to 0.
    int autoLogins = 0;
};

// ---- the mapping ----

TEST_F(Popup, SocketTextsBecomePlayerTexts) {
    struct Case {
        std::string text;
        std::optional<std::string> shown;  // nullopt: nothing is shown
        // close and quit tell which buttons must be visible, and relogin whether the text must
        // trigger a sign-in. The buttons are compared only for rows that show a text.
        bool close, quit, relogin;
    };
    const std::string kReconnecting = "网络异常，正在重新连接...";
    const std::vector<Case> cases = {
        // what our socket layer reports (the system's texts and its own)
        {"Connection refused", kReconnecting, false, false, false},
        {"Connection reset by peer", kReconnecting, false, false, false},
        {"Connection timed out", kReconnecting, false, false, false},
        {"Connection closed by the server", kReconnecting, false, false, false},
        {"Network is unreachable", "没有检测到网络", true, false, false},
        {TcpSocket::kClosedError, std::nullopt, false, false, false},
        {TestLoom::kNotConnected, std::nullopt, false, false, false},
        {"Broken pipe", "Broken pipe", true, false, false},
        // the peers' texts
        {"由于目标计算机积极拒绝，无法连接。", "服务器正在维护，请稍候重试", false, true, false},
        {"由于套接字没有连接并且(当使用一个 sendto 调用发送数据报套接字时)没有提供地址，发送或接收数据的请求没有被接受。",
         std::nullopt, false, false, false},
        {"Cannot send after socket shutdown", std::nullopt, false, false, true},
        {"The object was used after being disposed.", std::nullopt, false, false, true},
        {"Network subsystem is down", "网络错误", true, false, false},
        {"Cannot access a disposed object.", std::nullopt, false, false, false},
        // the first row that matches decides, case-sensitively
        {"Connection was shut down", kReconnecting, false, false, false},
        {"connection refused", "connection refused", true, false, false},
        {"Host Unreachable", "Host Unreachable", true, false, false},
        // the client's own texts are shown as they are
        {"房间不存在！！！", "房间不存在！！！", true, false, false},
        {"房卡不够,请充值", "房卡不够,请充值", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        popup->HideMessagePanel();
        // A marker text: if it is still there after the frame, the popup has not written to the
        // label.
        popup->meaasgeTxt->SetText("before");
        autoLogins = 0;
        PopupMessage::Post(c.text);
        h.engine().StepFrames(1, 0.0f);
        // The field keeps the text as it was posted, also for rows that are shown in other words
        // or not at all.
        EXPECT_EQ(popup->messgae.get(), c.text);
        EXPECT_EQ(autoLogins, c.relogin ? 1 : 0);
        if (!c.shown) {
            EXPECT_FALSE(popup->messagePanel->activeSelf());
            EXPECT_EQ(popup->meaasgeTxt->text(), "before");
            continue;
        }
        EXPECT_TRUE(popup->messagePanel->activeSelf());
        EXPECT_EQ(popup->meaasgeTxt->text(), *c.shown);
        EXPECT_EQ(Shown(popup->closBtn), c.close);
        EXPECT_EQ(Shown(popup->quitBtn), c.quit);
    }
}

// Here the text is put into the field and ShowMessage is called without an argument. The same
// mapping applies, and the result is there without a frame in between.
TEST_F(Popup, TheOlderPathShowsTheFieldsText) {
    popup->messgae = std::string("Network is unreachable");
    popup->ShowMessage();
    EXPECT_EQ(popup->panelText, "没有检测到网络");
    EXPECT_TRUE(popup->messagePanelShown);
}

TEST_F(Popup, ARefusedConnectShowsTheReconnectingTextWithoutButtons) {
    // A server is started only to get a port number that was just free; with the server gone,
    // connecting to it is refused.
    ScriptedGameServer* closed = new ScriptedGameServer();
    ConstInfo::port = closed->port();
    delete closed;  // nobody listens there now
    EXPECT_FALSE(loom->Connect());
    h.engine().StepFrames(1, 0.0f);
    EXPECT_EQ(popup->meaasgeTxt->text(), "网络异常，正在重新连接...");
    EXPECT_TRUE(popup->messagePanel->activeSelf());
    EXPECT_FALSE(Shown(popup->closBtn));
    EXPECT_FALSE(Shown(popup->quitBtn));
}

// ---- texts from several threads ----

TEST_F(Popup, TextsPostedByTwoThreadsBeforeAFrameAreAllShownInOrder) {
    std::thread first([] { PopupMessage::Post("房间不存在！！！"); });
    // Joining the first thread before the second starts fixes the order of the posts, and no frame
    // runs between them. Both must therefore be waiting when the frame comes, and the later text
    // is the one left on the panel.
    first.join();
    std::thread second([] { PopupMessage::Post("房间已经满了，请换一个试试"); });
    second.join();
    h.engine().StepFrames(1, 0.0f);
    EXPECT_EQ(PopupLog(), (std::vector<std::string>{"房间不存在！！！", "房间已经满了，请换一个试试"}));
    EXPECT_EQ(popup->shownCount, 2);
    EXPECT_EQ(popup->meaasgeTxt->text(), "房间已经满了，请换一个试试");
}

// How the two threads interleave is left open, but each one's own texts must arrive complete and
// in order, 400 in all.
TEST_F(Popup, TextsPostedTogetherByTwoThreadsAreNeitherLostNorMixed) {
    constexpr int kEach = 200;
    auto post = [](char who) {
        for (int i = 0; i < kEach; ++i) PopupMessage::Post(std::string(1, who) + std::to_string(i));
    };
    std::thread a(post, 'a');
    std::thread b(post, 'b');
    a.join();
    b.join();
    h.engine().StepFrames(1, 0.0f);
    std::vector<std::string> shown = PopupLog();
    ASSERT_EQ(shown.size(), 2u * kEach);
    // The number expected next from each thread. After "a0", "b0", "a1" it holds {2, 1}, so a
    // lost, doubled or swapped text fails at the next comparison.
    int next[2] = {0, 0};
    for (const auto& text : shown) {
        int who = text[0] - 'a';
        // Must come before the lookup below, since who is used as an index into an array of two.
        ASSERT_TRUE(who == 0 || who == 1) << text;
        EXPECT_EQ(text.substr(1), std::to_string(next[who])) << text;
        ++next[who];
    }
    EXPECT_EQ(popup->shownCount, 2 * kEach);
}

TEST_F(Popup, APostForAConnectionClosedMeanwhileShowsNothing) {
    auto closed = std::make_shared<std::atomic<bool>>(false);
    PopupMessage::Post("房间不存在！！！", closed);
    // Set after the post but before the frame, so the flag has to be read when the text is
    // handled, not when it is posted.
    closed->store(true);
    h.engine().StepFrames(1, 0.0f);
    EXPECT_EQ(popup->shownCount, 0);
    EXPECT_FALSE(popup->messagePanel->activeSelf());
}

// ---- buttons ----

TEST_F(Popup, TheCloseButtonHidesTheMessageAndTheQuitButtonQuits) {
    PopupMessage::Post("房间不存在！！！");
    h.engine().StepFrames(1, 0.0f);
    ASSERT_TRUE(EventSystem::Get().Click(popup->closBtn->gameObject()));
    h.engine().StepFrames(1, 0.0f);
    EXPECT_FALSE(popup->messagePanel->activeSelf());

    PopupMessage::Post("由于目标计算机积极拒绝，无法连接。");
    h.engine().StepFrames(1, 0.0f);
    // Showing the text with the quit button must not quit by itself; only the click does.
    EXPECT_FALSE(h.engine().quitRequested());
    ASSERT_TRUE(EventSystem::Get().Click(popup->quitBtn->gameObject()));
    h.engine().StepFrames(1, 0.0f);
    EXPECT_TRUE(h.engine().quitRequested());
}

TEST_F(Popup, OneShownButtonSitsInTheMiddle) {
    PopupMessage::Post("房间不存在！！！");
    h.engine().StepFrames(1, 0.0f);
    EXPECT_EQ(popup->closBtn->gameObject()->localPosition().x, 0.0f);
    // Turned on by hand, so the next message has to hide it again and put the close button back in
    // the middle.
    popup->quitBtn->gameObject()->SetActive(true);
    PopupMessage::Post("房间不存在！！！");
    h.engine().StepFrames(1, 0.0f);  // close shown, quit hidden again
    EXPECT_FALSE(Shown(popup->quitBtn));
    EXPECT_EQ(popup->closBtn->gameObject()->localPosition().x, 0.0f);
}

// ---- connecting popup ----

TEST_F(Popup, TheConnectingPopupHidesItselfThreeSecondsAfterTheFirstCall) {
    popup->ShowConnectPopPanel();
    h.Advance(1.0);
    popup->ShowConnectPopPanel();
    EXPECT_TRUE(popup->connectPanel->activeSelf());
    // The first call's wait ends at 3.0 s. If the second call, made at 1.0 s, restarted the wait,
    // the popup would still be up until 4.0 s and the check at 3.05 s would fail.
    h.Advance(1.9);  // 2.9 s after the first call
    EXPECT_TRUE(popup->connectPanelShown);
    h.Advance(0.15);
    EXPECT_FALSE(popup->connectPanelShown);
    EXPECT_FALSE(popup->connectPanel->activeSelf());
    h.Advance(2.0);  // the second call's wait ends without effect
    EXPECT_FALSE(popup->connectPanelShown);
}

TEST_F(Popup, AReceivedLineHidesTheConnectingPopup) {
    ConnectNow();
    popup->ShowConnectPopPanel();
    // The frames stepped while delivering add no game time, so the three-second time-out cannot be
    // what hides the popup.
    ASSERT_TRUE(DeliverLine("{\"method\":\"onShowReady\"}"));
    EXPECT_FALSE(popup->connectPanel->activeSelf());
}

// ---- other panels ----

TEST_F(Popup, TheOtherLoginPanelNamesBothAddresses) {
    popup->ShowOtherLoginPanel("10.0.0.1", "192.168.3.44");
    EXPECT_TRUE(popup->otherLoginPanel->activeSelf());
    EXPECT_EQ(popup->test->text(), "oldip:10.0.0.1\nnewip:192.168.3.44");
    popup->HideOtherLoginPanel();
    EXPECT_FALSE(popup->otherLoginPanel->activeSelf());
    EXPECT_FALSE(popup->otherLoginPanelShown);
}

TEST_F(Popup, PanelsStartHiddenAndFollowTheirCalls) {
    for (GameObject* panel : {popup->messagePanel.get(), popup->connectPanel.get(), popup->otherLoginPanel.get(),
                              popup->loadingPanel.get(), popup->serverPanel.get()}) {
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->activeSelf()) << panel->name();
    }
    popup->ShowLoadingPanel();
    popup->ShowServerPanel();
    EXPECT_TRUE(popup->loadingPanel->activeSelf());
    EXPECT_TRUE(popup->serverPanel->activeSelf());
    popup->HideLoadingPanel();
    popup->HideServerPanel();
    EXPECT_FALSE(popup->loadingPanel->activeSelf());
    EXPECT_FALSE(popup->serverPanel->activeSelf());
}

// The template is built under an inactive parent, then copied, and the copy is switched on. The
// copy must register itself as the instance and refer to its own panel and buttons, not to those
// of the template.
TEST_F(Popup, ACopyOfTheTemplateIsTheLivePopupWithItsOwnButtons) {
    DestroyImmediate(popup->gameObject());
    ASSERT_EQ(PopupMessage::_instance, nullptr);
    GameObject* holder = GameObject::Create("templates");
    holder->SetActive(false);
    GameObject* templ = CreatePopupObject(holder);
    EXPECT_EQ(PopupMessage::_instance, nullptr);  // a template does not wake

    GameObject* copy = Instantiate(templ);
    copy->SetActive(true);
    PopupMessage* live = copy->GetComponent<PopupMessage>();
    ASSERT_EQ(PopupMessage::_instance, live);
    ASSERT_TRUE(live->messagePanel);
    // A reference still pointing into the template would fail here, and the post below would then
    // open a panel nobody sees.
    EXPECT_TRUE(live->messagePanel->IsChildOf(copy));
    PopupMessage::Post("房间不存在！！！");
    h.engine().StepFrames(1, 0.0f);
    EXPECT_TRUE(live->messagePanel->activeSelf());
    ASSERT_TRUE(EventSystem::Get().Click(live->closBtn->gameObject()));
    h.engine().StepFrames(1, 0.0f);
    EXPECT_FALSE(live->messagePanel->activeSelf());
    // The popup the fixture held was destroyed at the start of this test, so the pointer is moved
    // to the live one.
    popup = live;
}

// ---- server choice ----

TEST_F(Popup, ChooseTakesTheToggledServerAndSignsInAgainThere) {
    struct Case {
        bool firstOn;
        std::string expectedIp;
    };
    ServerList::serverIP = {"127.0.0.9", ScriptedGameServer::kHost};
    // The stored values and the saved cookie stand for an earlier sign-in; the name in the cookie
    // has to turn up in the login line.
    OnlineGameInfo::finalstr = std::string("0123456789ABCDEF0123456789ABCDEF");
    OnlineGameInfo::timestamp = std::string("1700000000");
    CookieHelper::SaveCookie("player1");
    // Makes the sign-in see a local network whatever the machine running the test has.
    Network::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    // Replaces the fixture's hook with one that still counts but also signs in for real.
    ConnectionHooks::autoLogin.Set([this] {
        ++autoLogins;
        MenuUIManager::AutoLogin();
    });
    for (const auto& c : std::vector<Case>{{true, "127.0.0.9"}, {false, ScriptedGameServer::kHost}}) {
        SCOPED_TRACE(c.expectedIp);
        popup->HideMessagePanel();  // a refused connect shows it over the server panel
        popup->ShowServerPanel();
        (c.firstOn ? popup->server : popup->server1)->SetIsOn(true);
        EXPECT_NE(popup->server->isOn(), popup->server1->isOn());  // one group
        GameObject* choose = popup->serverPanel->FindDeep("chooseBtn");
        ASSERT_TRUE(EventSystem::Get().Click(choose));
        h.engine().StepFrames(1, 0.0f);
        EXPECT_FALSE(popup->serverPanel->activeSelf());
        EXPECT_EQ(ConstInfo::ip.get(), c.expectedIp);
    }
    EXPECT_EQ(autoLogins, 2);
    // nobody listens on the first address; the second is the scripted game server
    ASSERT_TRUE(server.WaitForConnections(1));
    ASSERT_TRUE(server.WaitForLineContaining(kLoginMethod));
    EXPECT_EQ(server.CountContaining(kLoginMethod), 1);
    EXPECT_NE(server.Lines().at(0).find("\"uname\":\"player1\""), std::string::npos);
    // The override is static, so it is removed for the tests that follow.
    Network::SetReachabilityOverride(std::nullopt);
}

TEST_F(Popup, ChooseWithoutTheEntryKeepsTheAddress) {
    ConstInfo::ip = std::string("127.0.0.1");
    // With one entry in the list and the first toggle off, there is no address to take: neither
    // the address nor the sign-in count may change. Switching the first toggle on makes the same
    // call succeed.
    ServerList::serverIP = {"127.0.0.5"};
    popup->server->SetIsOn(false);
    popup->Choose();
    EXPECT_EQ(ConstInfo::ip.get(), "127.0.0.1");
    EXPECT_EQ(autoLogins, 0);
    popup->server->SetIsOn(true);
    popup->Choose();
    EXPECT_EQ(ConstInfo::ip.get(), "127.0.0.5");
    EXPECT_EQ(autoLogins, 1);
}

// A host name in the chosen place is refused altogether: the numeric entry after it is not taken
// instead, and no sign-in starts.
TEST_F(Popup, ChooseRefusesAnEntryThatIsNotANumericAddress) {
    ConstInfo::ip = std::string("127.0.0.1");
    ServerList::serverIP = {"evil.example.com", "127.0.0.5"};
    popup->server->SetIsOn(true);
    popup->Choose();
    EXPECT_EQ(ConstInfo::ip.get(), "127.0.0.1");
    EXPECT_EQ(autoLogins, 0);
}

// ---- address fetch ----

TEST_F(Popup, ReGetIpTakesTheTrimmedAddressOverHttps) {
    TestCa ca;
    auto https = TestHttpServer::Https(ca);
    auto untrusted = TestHttpServer::Https(ca, true);
    // The body starts with a UTF-8 byte order mark and a space and ends with a line break; all of
    // it has to go before the address is usable.
    https->ServeText("/lanshimj/ip.txt", "\xEF\xBB\xBF 127.0.0.7\r\n");
    // This server offers a well-formed address, so if its certificate were accepted the address
    // would change and the case would fail.
    untrusted->ServeText("/lanshimj/ip.txt", "127.0.0.8");
    HttpClient::SetDefaultCaFile(ca.caFile());
    struct Case {
        const char* name;
        TestHttpServer* at;
        std::string path;
        std::string expectedIp;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"the address file", https.get(), "/", "127.0.0.7", nullptr},
        {"no such file", https.get(), "/missing/", "127.0.0.1", "ReGetIp: "},
        {"an untrusted certificate", untrusted.get(), "/", "127.0.0.1", "ReGetIp: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Put back in each round; otherwise the address fetched by the first case would still be
        // there when the failing ones are checked.
        ConstInfo::ip = std::string("127.0.0.1");
        Settings::Set("cloud.endpoint", c.at->Url(c.path));
        // Cleared so that a log line from the round before cannot satisfy this one.
        h.log().Clear();
        popup->ReGetIp();
        EXPECT_EQ(ConstInfo::ip.get(), c.expectedIp);
        if (c.logged) {
            EXPECT_TRUE(h.log().Contains(c.logged)) << h.log().Joined();
        }
    }
}

// The request itself succeeds here, with a trusted certificate and an existing file. Only the
// content is wrong, so the text has to be checked as an address before it replaces the current
// one.
TEST_F(Popup, ReGetIpKeepsTheAddressWhenTheAnswerIsNoAddress) {
    TestCa ca;
    auto https = TestHttpServer::Https(ca);
    https->ServeText("/lanshimj/ip.txt", "<html>maintenance</html>");
    HttpClient::SetDefaultCaFile(ca.caFile());
    Settings::Set("cloud.endpoint", https->Url("/"));
    ConstInfo::ip = std::string("127.0.0.1");
    popup->ReGetIp();
    EXPECT_EQ(ConstInfo::ip.get(), "127.0.0.1");
}

}  // namespace
}  // namespace mj::test
