// The sign-in paths and the login-answer consumer against the scripted game server on loopback.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "connection/signin/cookie_helper.h"
#include "connection/socket/hooks.h"
#include "connection/startup/init_singleton.h"
#include "connection/loom_fixture.h"
#include "connection/startup/menu_ui_manager.h"
#include "connection/popups/popup_message.h"
#include "connection/popups/popup_view.h"
#include "connection/socket/queue_holders.h"
#include "connection/signin/socket_message_login.h"
#include "connection/socket/test_loom.h"
#include "platform/core/application.h"
#include "platform/core/files.h"
#include "platform/core/game_object.h"
#include "platform/net/network.h"
#include "platform/data/settings.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"
#include "support/game_server.h"
#include "support/harness.h"
#include "support/offline_lobby.h"

namespace mj::test {
namespace {

// Hands the object back so that a caller can chain AddComponent, as BuildLobby does for the input
// and text fields.
GameObject* Panel(GameObject* parent, const char* name, bool active) {
    GameObject* o = GameObject::Create(name, parent);
    o->SetActive(active);
    return o;
}

// A small lobby: the objects MenuUIManager looks up by name.
void BuildLobby() {
    GameObject* canvas = GameObject::Create("LobbyCanvas");
    // Created inactive, so a test that later finds one of them open can put that down to the code
    // it ran.
    for (const char* name : {"loginPanel", "weChatLoginPanel", "maskPanel", "RegPanel", "GuidPanel", "RoomMessage"}) {
        Panel(canvas, name, false);
    }
    Panel(canvas, "mainPanel_active", true);
    // Starts active in spite of its name, so that the agent room test can see onCreateRoom hide
    // it.
    Panel(canvas, "creatRoomPanel_deactive", true);
    Panel(canvas, "username", true)->AddComponent<InputField>();
    // The three s are part of the name. Type() looks the field up by the same spelling, so the two
    // must change together.
    Panel(canvas, "passsword", true)->AddComponent<InputField>();
    for (const char* name : {"showIP", "playerName", "playerGold", "playerUid"}) {
        Panel(canvas, name, true)->AddComponent<Text>();
    }
    // Created last, so the objects it looks up already exist whenever its start-up code runs.
    GameObject::Create("MenuUIManager")->AddComponent<MenuUIManager>();
}

// Tests compare this text with the whole received line, so the order of the members counts. The
// account goes out as "uname", while "username" carries the platform name. The token is the
// "client.token" setting made in the fixture constructor. There is no line end here because the
// server hands lines back without it.
std::string LoginLine(const std::string& uname, const std::string& pass, const std::string& time,
                      const std::string& platform = "LinuxPlayer") {
    return "{\"method\":\"login\",\"uname\":\"" + uname + "\",\"pass\":\"" + pass + "\",\"timestamp\":\"" + time +
           "\",\"directTo\":\"main\",\"username\":\"" + platform +
           "\",\"head\":\"1\",\"credit\":\"1\",\"token\":\"abcd123\",\"ver\":\"110\"}";
}

// "card" and "flag" are texts, as onLogin needs them. The token has a striking value so that a
// test can search the log for it.
constexpr const char* kOnLogin =
    R"({"method":"onLogin","uid":42,"username":"shown","card":"7","token":"TK-SECRET","idcard":"","flag":"0"})";
constexpr const char* kOnReLogin =
    R"({"method":"onReLogin","uid":42,"token":"TK-SECRET","roomname":"room_42","roomway":1,"flag":"0"})";

// Much of what the sign-in code works on is static (OnlineGameInfo, ConstInfo, MenuUIManager), so
// the constructor sets a known state for each test instead of relying on what the previous one
// left.
class SignInFlow : public ::testing::Test {
protected:
    SignInFlow() {
        ResetForOfflineLobby({{"client.token", "abcd123"}});
        MenuUIManager::isShow = true;
        Application::SetPlatform(RuntimePlatform::LinuxPlayer);
        // The sign-in paths ask for the reachability, so it is set here and the result does not
        // depend on the network of the machine running the tests.
        Network::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
        // The shape picks the table scene: 1920 x 1080 leads to "game", while the 4:3 shape 1024 x
        // 768 leads to "game_ipad".
        Screen::SetSize(1920, 1080);
        // Registered as a builder, so each load of "roomMenu" makes a new lobby with its own
        // MenuUIManager. The table scenes below stay empty because the tests ask just for their
        // names.
        h.engine().scenes().Register("roomMenu", BuildLobby);
        h.engine().scenes().Register("game", [] {});
        h.engine().scenes().Register("game_ipad", [] {});
        h.engine().scenes().LoadSceneNow("roomMenu");

        root = GameObject::Create("NetworkRoot");
        loom = root->AddComponent<TestLoom>();
        ui = root->AddComponent<SocketMessageUI>();
        login = root->AddComponent<SocketMessageLogin>();
        root->AddComponent<SocketMessageChat>();
        root->AddComponent<SocketAudioChatQueue>();
        // Several tests load another scene while connected. The connection and its queues must
        // outlive that load, unlike the lobby objects.
        root->DontDestroyOnLoad();
        GameObject* popupObject = CreatePopupObject();
        popupObject->DontDestroyOnLoad();
        popup = popupObject->GetComponent<PopupMessage>();
        // One frame lets the new components start before a test uses them.
        h.Frames(1);
        ConstInfo::ip = std::string(ScriptedGameServer::kHost);
        // The server member is built before this body runs, so its port is already known here.
        ConstInfo::port = server.port();
    }
    // These values are static and would otherwise leak into the next test of the same process.
    ~SignInFlow() override {
        Network::SetReachabilityOverride(std::nullopt);
        Application::SetPlatform(RuntimePlatform::LinuxPlayer);
        MenuUIManager::isShow = true;
    }

    // Null while a table scene is loaded, so a test that leaves the lobby must not use it until
    // "roomMenu" is back.
    MenuUIManager* menu() const { return MenuUIManager::_instance; }
    static GameObject* FindIn(const char* name) { return FindAnywhere(name); }
    bool Active(const char* name) const {
        GameObject* o = FindIn(name);
        // A missing object counts as inactive, so a false result alone does not prove that the
        // object exists.
        return o && o->activeSelf();
    }
    void Type(const std::string& user, const std::string& pass) {
        FindIn("username")->GetComponent<InputField>()->SetText(user);
        FindIn("passsword")->GetComponent<InputField>()->SetText(pass);
    }
    // SaveCookie takes the user name as its argument and the hash and time stamp from
    // OnlineGameInfo. Both are emptied afterwards, so a test that finds them filled knows that the
    // sign-in code did it.
    static void Save(const std::string& user, const std::string& hash, const std::string& time) {
        OnlineGameInfo::finalstr = hash;
        OnlineGameInfo::timestamp = time;
        CookieHelper::SaveCookie(user);
        OnlineGameInfo::finalstr = std::string();
        OnlineGameInfo::timestamp = std::string();
    }

    // `count` is the total number of connections the server should have seen by then, not the
    // number to add: the second call in a test passes 2.
    void ConnectNow(int count = 1) { ConnectAndAccept(*loom, server, count); }
    bool Await(const std::function<bool()>& done, double wallSeconds = 5.0) {
        return h.StepUntil(done, wallSeconds, 0.0f);
    }
    // Sends `line` and a heartbeat, and waits until the heartbeat was dispatched;
    // then a few frames apply the login answer and what it posted.
    bool Deliver(const std::string& line) { return DeliverBeforeHeartbeat(h, server, line + "\r\n", 3); }
    // Sends `line` (an answer that closes the connection, so no heartbeat can
    // follow it) and steps until `done`; then a few frames for what it posted.
    bool DeliverUntil(const std::string& line, const std::function<bool()>& done) {
        if (!server.SendLine(line)) return false;
        bool ok = Await(done);
        // These frames run even when the wait failed; the result of the wait is what the caller
        // gets.
        h.engine().StepFrames(3, 0.0f);
        return ok;
    }
    // Sends a marker request and waits for it: every earlier request has arrived.
    std::vector<std::string> LinesAfterMarker() {
        loom->SocketSendMessage("{\"method\":\"marker\"}\r\n");
        EXPECT_TRUE(server.WaitForLineContaining("marker"));
        std::vector<std::string> lines = server.Lines();
        // Takes the marker itself off the end. An empty result therefore means that nothing was
        // sent before it, which a plain look at the server could not tell from a line still on its
        // way.
        lines.pop_back();
        return lines;
    }

    // Declared before the harness, so it is built first and destroyed last: the client side goes
    // down while the server is still there.
    ScriptedGameServer server;
    Harness h;
    // These pointers do not own their objects. A test that destroys one, such as the network root,
    // has to set the pointer again before it uses a helper that goes through it.
    GameObject* root = nullptr;
    TestLoom* loom = nullptr;
    SocketMessageUI* ui = nullptr;
    SocketMessageLogin* login = nullptr;
    PopupMessage* popup = nullptr;
};

// ---- account sign-in ----

TEST_F(SignInFlow, ClickLoginSendsOneLoginLineAndSavesIt) {
    // An older saved login lies there first, so the cookie checks below prove a replacement and
    // not just a first save.
    Save("old", "OLDHASH", "1");
    Type("alice", "secret");
    MenuUIManager::ClickLogin();
    ASSERT_TRUE(server.WaitForLines(1));
    // The time stamp is made during the click, so the test reads it back and computes the expected
    // hash from it.
    const std::string t = OnlineGameInfo::timestamp.get();
    const std::string hash = MenuUIManager::LoginHash("alice", t, "secret");
    EXPECT_EQ(OnlineGameInfo::finalstr.get(), hash);
    EXPECT_EQ(LinesAfterMarker(), std::vector<std::string>{LoginLine("alice", hash, t)});
    // The test never connected by itself, so this one connection was opened by ClickLogin.
    EXPECT_EQ(server.connectionCount(), 1);
    EXPECT_EQ(CookieHelper::Getusername(), "alice");
    EXPECT_EQ(CookieHelper::GetfinalStr(), hash);
    EXPECT_EQ(CookieHelper::GetTimeStamp(), t);
    EXPECT_TRUE(menu()->maskShown());
    EXPECT_TRUE(popup->connectPanelShown);
    EXPECT_TRUE(h.log().Contains("uid:alice"));
    EXPECT_TRUE(h.log().Contains("timeStamp:" + t));
    EXPECT_TRUE(h.log().Contains("DeleteCookie"));
    // AutoLogin can sign in with the hash alone, so the hash has to stay out of the log just like
    // the password and the token.
    EXPECT_FALSE(h.log().Contains(hash));
    EXPECT_FALSE(h.log().Contains("secret"));
    EXPECT_FALSE(h.log().Contains("abcd123"));
}

TEST_F(SignInFlow, ClickLoginWithAnEmptyUserNameConnectsAndSendsNothing) {
    Save("old", "OLDHASH", "1");
    Type("", "secret");
    MenuUIManager::ClickLogin();
    // The connection is opened even though the name is empty; the missing name stops the login
    // line, not the connect.
    EXPECT_TRUE(loom->isConnect());
    ASSERT_TRUE(server.WaitForConnections(1));
    EXPECT_TRUE(LinesAfterMarker().empty());
    EXPECT_TRUE(h.log().Contains("username为空！！！"));
    // The old login must survive an attempt that sends nothing, or the player would lose the
    // automatic sign-in.
    EXPECT_EQ(CookieHelper::Getusername(), "old");
    EXPECT_EQ(CookieHelper::GetfinalStr(), "OLDHASH");
}

TEST_F(SignInFlow, ManualPathsWithoutNetworkLogAndStop) {
    Network::SetReachabilityOverride(NetworkReachability::NotReachable);
    Type("alice", "secret");
    MenuUIManager::ClickLogin();
    MenuUIManager::WeixinLogin("77", "pw");
    // One message for each of the two paths.
    EXPECT_EQ(h.log().Count("当前网络不可用，请检查网络"), 2);
    EXPECT_FALSE(loom->isConnect());
    EXPECT_EQ(server.connectionCount(), 0);
    EXPECT_FALSE(CookieHelper::HasCookie());
}

// ---- automatic re-login ----

TEST_F(SignInFlow, AutoLoginWithoutNetworkLeavesTheConnectionAlone) {
    Save("alice", "HASH", "170");
    // With a network, AutoLogin closes an open connection before it signs in. This one is opened
    // to show that the network check comes before that close.
    ConnectNow();
    Network::SetReachabilityOverride(NetworkReachability::NotReachable);
    MenuUIManager::AutoLogin();
    EXPECT_TRUE(loom->isConnect());
    EXPECT_TRUE(LinesAfterMarker().empty());
    EXPECT_EQ(server.connectionCount(), 1);
}

TEST_F(SignInFlow, AutoLoginWithoutSavedLoginLoadsTheLobby) {
    // Starts at a table, since in the lobby a load of "roomMenu" could not be told from no load at
    // all.
    h.engine().scenes().LoadSceneNow("game");
    ASSERT_EQ(menu(), nullptr);
    MenuUIManager::AutoLogin();
    EXPECT_TRUE(h.log().Contains("no finalStr and TimeStamp: cant auto login!!!!!!!!!"));
    // The load takes effect while frames run, not inside the call to AutoLogin.
    h.Frames(2);
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "roomMenu");
    EXPECT_NE(menu(), nullptr);
    EXPECT_EQ(server.connectionCount(), 0);
}

TEST_F(SignInFlow, AutoLoginResendsTheSavedLoginExactly) {
    // The name holds "!", "@" and ".", which have to come back from the cookie and reach the
    // server unchanged.
    Save("a!b@c.d", "0123456789ABCDEF0123456789ABCDEF", "1577836800");
    MenuUIManager::AutoLogin();
    EXPECT_EQ(LinesAfterMarker(),
              std::vector<std::string>{LoginLine("a!b@c.d", "0123456789ABCDEF0123456789ABCDEF", "1577836800")});
    EXPECT_TRUE(popup->connectPanelShown);
    EXPECT_EQ(OnlineGameInfo::finalstr.get(), "");  // the desktop does not copy the saved values
}

TEST_F(SignInFlow, AutoLoginOnThePhoneCopiesTheSavedValues) {
    Application::SetPlatform(RuntimePlatform::Android);
    Save("张三", "HASH", "170");
    ConnectNow();
    MenuUIManager::AutoLogin();  // closes the open connection first
    ASSERT_TRUE(server.WaitForConnections(2));
    ASSERT_TRUE(server.WaitForLines(1));
    // Connections count from 0, so LinesOf(1) is the second one. The name travels as JSON escapes:
    // its two characters are U+5F20 and U+4E09. "Android" takes the place of the desktop platform
    // name.
    EXPECT_EQ(server.LinesOf(1), std::vector<std::string>{LoginLine("\\u5F20\\u4E09", "HASH", "170", "Android")});
    EXPECT_EQ(OnlineGameInfo::finalstr.get(), "HASH");
    EXPECT_EQ(OnlineGameInfo::timestamp.get(), "170");
}

TEST_F(SignInFlow, StartRoutineWithASavedLoginSendsExactlyOneLoginLine) {
    Save("alice", "HASH", "170");
    loom->StartCoroutine(RunTestLoomStart(*loom));
    // This log line shows that the start routine has got past the remote configuration. A second
    // login line sent up to then would appear in the comparison below.
    ASSERT_TRUE(Await([&] { return h.log().Contains("remote configuration not read"); }));
    EXPECT_EQ(LinesAfterMarker(), std::vector<std::string>{LoginLine("alice", "HASH", "170")});
}

TEST_F(SignInFlow, ReconnectSendsTheSignedInValues) {
    // No cookie is saved here: Reconnect works from the values in memory and sends the uid, 42, as
    // "uname".
    OnlineGameInfo::uid = 42;
    OnlineGameInfo::finalstr = std::string("H42");
    OnlineGameInfo::timestamp = std::string("99");
    MenuUIManager::Reconnect();
    EXPECT_EQ(LinesAfterMarker(), std::vector<std::string>{LoginLine("42", "H42", "99")});
}

TEST_F(SignInFlow, DesktopTestLoginActsOnlyOnTheWindowsPlayer) {
    MenuUIManager::WindowsAutoLogin();
    // The fixture runs as LinuxPlayer, so the first call must not even connect.
    EXPECT_EQ(server.connectionCount(), 0);
    Application::SetPlatform(RuntimePlatform::WindowsPlayer);
    MenuUIManager::WindowsAutoLogin();
    std::vector<std::string> lines = LinesAfterMarker();
    ASSERT_EQ(lines.size(), 1u);
    // rfind with start position 0 matches at the beginning or not at all, so this is a "starts
    // with" check. The openid value and what follows it are left open.
    EXPECT_EQ(lines[0].rfind("{\"method\":\"responseWeixinLogin\",\"directTo\":\"main\",\"weixin\":{\"openid\":\"", 0), 0u);
}

// ---- without a network root ----

TEST_F(SignInFlow, EveryPathWithoutANetworkRootSendsNothingAndAsksForTheVersionCheck) {
    Save("alice", "HASH", "170");
    Type("alice", "secret");
    // Takes effect at once, not at the end of a frame, so the instance is already gone in the next
    // line.
    DestroyImmediate(root);
    ASSERT_EQ(TestLoom::_instance, nullptr);
    std::vector<std::function<void()>> retries;
    // Keeps each retry instead of running it, so the test can choose the moment at which one of
    // them runs.
    ConnectionHooks::rerunVersionCheck.Set([&](std::function<void()> then) {
        retries.push_back(std::move(then));
        return true;
    });
    // The order matters: the hook stores the retries in this order, and retries[2] below is taken
    // to be the one of AutoLogin.
    const std::vector<std::pair<const char*, std::function<void()>>> paths = {
        {"ClickLogin", [] { MenuUIManager::ClickLogin(); }},
        {"WeixinLogin", [] { MenuUIManager::WeixinLogin("77", "pw"); }},
        {"AutoLogin", [] { MenuUIManager::AutoLogin(); }},
        {"Reconnect", [] { MenuUIManager::Reconnect(); }},
    };
    for (const auto& [name, run] : paths) {
        run();
        EXPECT_TRUE(h.log().Contains(std::string(name) + ": no connection yet")) << name;
    }
    EXPECT_EQ(retries.size(), paths.size());
    h.Frames(2);
    EXPECT_EQ(server.connectionCount(), 0);
    EXPECT_EQ(CookieHelper::Getusername(), "alice");  // ClickLogin did not get as far as deleting it

    // Once the start-up made the network root, the retry of AutoLogin signs in.
    GameObject* again = GameObject::Create("NetworkRoot");
    // The old pointer went away with the first root, and LinesAfterMarker sends through `loom`.
    loom = again->AddComponent<TestLoom>();
    again->AddComponent<SocketMessageLogin>();
    h.Frames(1);
    retries[2]();
    EXPECT_EQ(LinesAfterMarker(), std::vector<std::string>{LoginLine("alice", "HASH", "170")});

    // With no version check due, the attempt is only logged.
    DestroyImmediate(again);
    ConnectionHooks::rerunVersionCheck.Clear();
    MenuUIManager::AutoLogin();
    EXPECT_TRUE(h.log().Contains("AutoLogin: no connection yet; nothing sent"));
}

// ---- the login-answer consumer ----

TEST_F(SignInFlow, OnLoginInTheLobbyAppliesAtOnce) {
    // Set before the answer arrives, because the handling of onLogin sends this location to the
    // server.
    OnlineGameInfo::locationInfo = std::string("39.9=116.4");
    ConnectNow();
    // Both panels and the popup are opened first, so the checks below show that the answer closed
    // them.
    menu()->ShowLoginPanel();
    menu()->ShowMaskPanel();
    popup->ShowMessage("房间不存在！！！");
    ASSERT_TRUE(Deliver(kOnLogin));
    EXPECT_TRUE(OnlineGameInfo::islogined.load());
    EXPECT_FALSE(Active("loginPanel"));
    EXPECT_FALSE(Active("weChatLoginPanel"));
    EXPECT_FALSE(menu()->maskShown());
    EXPECT_FALSE(popup->messagePanelShown);
    EXPECT_EQ(FindIn("playerName")->GetComponent<Text>()->text(), "shown");
    EXPECT_EQ(FindIn("playerGold")->GetComponent<Text>()->text(), "7");
    EXPECT_EQ(LinesAfterMarker(), std::vector<std::string>{
                                      R"({"method":"responseLocation","directTo":"main","address":"","points":"39.9=116.4"})"});
    EXPECT_TRUE(h.log().Contains("SendLocation39.9=116.4"));
    EXPECT_TRUE(login->messageQueue->Empty());
    EXPECT_FALSE(h.log().Contains("TK-SECRET"));
}

TEST_F(SignInFlow, OnLoginAtTheTableIsAppliedOnceTheLobbyIsUp) {
    OnlineGameInfo::locationInfo = std::string("1=2");
    ConnectNow();
    h.engine().scenes().LoadSceneNow("game");
    ASSERT_EQ(menu(), nullptr);
    login->SetEnabled(false);  // the answer waits in the queue until the next step
    ASSERT_TRUE(server.SendLine(kOnLogin));
    ASSERT_TRUE(Await([&] { return !login->messageQueue->Empty(); }));
    login->SetEnabled(true);
    h.engine().Step(0.0f);  // handled at the table: lobby load requested, line queued again
    // The step that handles the line also carries out the load it asked for, so the lobby is up
    // when Step returns.
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "roomMenu");
    ASSERT_NE(menu(), nullptr);
    // The lobby texts do not exist at the table. The line is queued again so that the new lobby
    // can fill them.
    EXPECT_EQ(login->messageQueue->Count(), 1u);
    h.engine().Step(0.0f);  // handled in the lobby
    EXPECT_TRUE(login->messageQueue->Empty());
    EXPECT_EQ(FindIn("playerName")->GetComponent<Text>()->text(), "shown");
    std::vector<std::string> lines = LinesAfterMarker();
    // The line was handled twice, once at the table and once in the lobby, and each time the
    // location was sent.
    EXPECT_EQ(lines.size(), 2u);
    for (const std::string& line : lines) EXPECT_NE(line.find("responseLocation"), std::string::npos);
}

TEST_F(SignInFlow, OnReLoginMovesTheLineToTheTableAndLoadsIt) {
    ConnectNow();
    menu()->ShowMaskPanel();
    popup->ShowMessage("房间不存在！！！");
    ASSERT_TRUE(Deliver(kOnReLogin));
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "game");
    // The line goes over unchanged from the login queue to the table queue, where it waits for the
    // table that is being loaded.
    EXPECT_EQ(ui->messageQueue->Peek().value_or(""), kOnReLogin);
    EXPECT_EQ(ui->messageQueue->Count(), 1u);
    EXPECT_TRUE(login->messageQueue->Empty());
    EXPECT_FALSE(popup->messagePanelShown);
    EXPECT_FALSE(popup->otherLoginPanelShown);
    // At the table already: no second load.
    ASSERT_TRUE(Deliver(kOnReLogin));
    // Nothing reads the table queue in this test, so the first line is still there and the second
    // makes two.
    EXPECT_EQ(ui->messageQueue->Count(), 2u);
    EXPECT_FALSE(h.engine().scenes().loadPending());
}

TEST_F(SignInFlow, OnReLoginOnAnIpadShapedScreenLoadsTheIpadTable) {
    Screen::SetSize(1024, 768);
    ConnectNow();
    ASSERT_TRUE(Deliver(kOnReLogin));
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "game_ipad");
}

TEST_F(SignInFlow, EachLoginErrorShowsItsTextAndKeepsTheSavedLoginOnlyForCode3) {
    struct Case {
        const char* code;
        const char* text;  // null: nothing shown
        bool kept;
    };
    // Codes 1 and 3 show the same text but differ in what happens to the saved login. The unknown
    // code "5" and the empty code show nothing and still delete it.
    const Case cases[] = {
        {"-1", "帐号或密码错误", false},
        {"0", "用户不存在", false},
        {"1", "您的帐号已被其他玩家登录，请稍后重试", false},
        {"2", "您登录的ip地址异常，请稍后重试", false},
        {"3", "您的帐号已被其他玩家登录，请稍后重试", true},
        {"4", "登录失败，请稍后重试", false},
        {"-10", "帐号不存在", false},
        {"-18", "您的账号涉嫌违法，将被封禁7日，请端正态度，远离赌博。", false},
        {"5", nullptr, false},
        {"", nullptr, false},
    };
    // Each answer closes the connection, so each case needs a new one. ConnectNow wants the
    // running total.
    int connection = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Saved again for each case, since most cases delete it and the last check would otherwise
        // see the result of an earlier one.
        Save("alice", "HASH", "170");
        OnlineGameInfo::isConnectServe = true;
        ConnectNow(++connection);
        popup->HideMessagePanel();
        FindIn("loginPanel")->SetActive(false);
        // The popup counter and the log run on across the cases, so both are compared with their
        // values from before the answer.
        int shown = popup->shownCount;
        int handled = h.log().Count("onLoginError=");
        ASSERT_TRUE(DeliverUntil(std::string(R"({"method":"onLoginError","error":")") + c.code + "\"}",
                                 [&] { return h.log().Count("onLoginError=") > handled; }));
        EXPECT_FALSE(loom->isConnect());
        EXPECT_FALSE(OnlineGameInfo::isConnectServe.load());
        EXPECT_TRUE(Active("loginPanel"));
        EXPECT_TRUE(h.log().Contains(std::string("onLoginError=") + c.code));
        if (c.text) {
            EXPECT_EQ(popup->shownCount, shown + 1);
            EXPECT_EQ(popup->panelText, c.text);
            EXPECT_TRUE(popup->messagePanelShown);
        } else {
            EXPECT_EQ(popup->shownCount, shown);
        }
        EXPECT_EQ(CookieHelper::HasCookie(), c.kept);
    }
}

TEST_F(SignInFlow, LoginErrorWithoutPopupLoadsTheStartSceneAndKeepsTheLogin) {
    Save("alice", "HASH", "170");
    h.engine().scenes().LoadSceneNow("game");
    DestroyImmediate(popup->gameObject());
    ASSERT_EQ(PopupMessage::_instance, nullptr);
    ConnectNow();
    // Code -1 deletes the saved login when a popup can show the error. Without a popup the start
    // scene is loaded instead and the login stays.
    ASSERT_TRUE(DeliverUntil(R"({"method":"onLoginError","error":"-1"})", [&] { return !loom->isConnect(); }));
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "roomMenu");
    EXPECT_TRUE(CookieHelper::HasCookie());
    EXPECT_FALSE(loom->isConnect());
}

TEST_F(SignInFlow, OtherLoginFromTheSameAddressChangesNothing) {
    ConnectNow();
    // Equal addresses mean the same place signed in again, so the connection stays open and
    // Deliver can use its heartbeat.
    ASSERT_TRUE(Deliver(R"({"method":"onOtherLogin","directTo":"main","newip":"1.2.3.4","oldip":"1.2.3.4"})"));
    EXPECT_TRUE(loom->isConnect());
    EXPECT_FALSE(popup->otherLoginPanelShown);
    EXPECT_FALSE(h.log().Contains("ShowOtherLoginPanel"));

    // Different addresses close the connection, which is why this half waits with DeliverUntil.
    ASSERT_TRUE(DeliverUntil(R"({"method":"onOtherLogin","directTo":"main","newip":"5.6.7.8","oldip":"1.2.3.4"})",
                             [&] { return !loom->isConnect(); }));
    EXPECT_FALSE(loom->isConnect());
    EXPECT_TRUE(popup->otherLoginPanelShown);
    EXPECT_EQ(popup->test->text(), "oldip:1.2.3.4\nnewip:5.6.7.8");
}

TEST_F(SignInFlow, WeixinLoginedSignsInWithTheAccountItGives) {
    Save("old", "OLD", "1");
    ConnectNow();
    // The consumer leaves the current connection and signs in over a new one, so the second
    // connection marks the end of the wait.
    ASSERT_TRUE(DeliverUntil(R"({"method":"onWeixinLogined","uid":"77","pass":"pw-secret"})",
                             [&] { return server.connectionCount() == 2; }));
    EXPECT_EQ(OnlineGameInfo::uid.load(), 77);
    ASSERT_TRUE(server.WaitForConnections(2));
    ASSERT_TRUE(server.WaitForLines(1));
    const std::string t = OnlineGameInfo::timestamp.get();
    // The password in the answer is hashed with the new time stamp, in the same way as one typed
    // by the player.
    const std::string hash = MenuUIManager::LoginHash("77", t, "pw-secret");
    EXPECT_EQ(server.LinesOf(1), std::vector<std::string>{LoginLine("77", hash, t)});
    EXPECT_EQ(CookieHelper::Getusername(), "77");
    EXPECT_EQ(CookieHelper::GetfinalStr(), hash);
    EXPECT_TRUE(h.log().Contains("cookie:True"));
    EXPECT_FALSE(h.log().Contains("pw-secret"));
    EXPECT_FALSE(h.log().Contains(hash));
}

TEST_F(SignInFlow, WeixinLoginedWithANonNumericUidIsDropped) {
    ConnectNow();
    // A lenient conversion would read "7x" as 7 and sign in with the wrong account. The whole text
    // has to be a number.
    ASSERT_TRUE(Deliver(R"({"method":"onWeixinLogined","uid":"7x","pass":"pw"})"));
    EXPECT_EQ(server.connectionCount(), 1);
    EXPECT_TRUE(loom->isConnect());
}

TEST_F(SignInFlow, JoinNoticeAndAgentRoomReachTheLobby) {
    std::vector<std::string> notices;
    ConnectionHooks::joinRoomOtherUser.Set([&](int uid, const std::string& nick, int roomcode) {
        notices.push_back(std::to_string(uid) + "/" + nick + "/" + std::to_string(roomcode));
    });
    ConnectNow();
    ASSERT_TRUE(Deliver(R"({"method":"onJoinRoomOtherUser","uid":9,"nick":"小明","roomcode":1234})"));
    EXPECT_EQ(notices, std::vector<std::string>{"9/小明/1234"});
    // "play" 2 marks an agent room. The dispatch passes such a line on to the login queue; with 1
    // it would not get here.
    ASSERT_TRUE(Deliver(R"({"method":"onCreateRoom","roomname":"r","roomid":1,"basecoin":1,"roomcode":555,"play":2})"));
    EXPECT_TRUE(Active("RoomMessage"));
    EXPECT_FALSE(Active("creatRoomPanel_deactive"));
}

TEST_F(SignInFlow, OneAnswerPerFrameAndBadLinesAreDropped) {
    // Pushed straight into the queue, with no server involved, so the test controls how many lines
    // wait.
    login->messageQueue->Push(R"({"method":"onOtherLogin","newip":"a","oldip":"a"})");
    login->messageQueue->Push("not json");
    login->messageQueue->Push(R"({"method":"onJoinRoomOtherUser","uid":"not a number"})");
    login->messageQueue->Push(R"({"method":"somethingElse"})");
    login->Execute();
    // Four lines went in and one Execute takes one, which leaves 3. One frame leaves 2, and two
    // more empty the queue, so a bad line uses up its turn like a good one.
    EXPECT_EQ(login->messageQueue->Count(), 3u);
    h.Frames(1);
    EXPECT_EQ(login->messageQueue->Count(), 2u);
    h.Frames(2);
    EXPECT_TRUE(login->messageQueue->Empty());
    EXPECT_TRUE(h.log().Contains("login answer dropped"));
    // An unknown method is logged by its name, while the unreadable lines give "login answer
    // dropped".
    EXPECT_TRUE(h.log().Contains("socketmessageLOgin:somethingElse"));
}

TEST_F(SignInFlow, SendLocationWithoutALocationSendsNothing) {
    ConnectNow();
    SocketMessageLogin::SendLocation();
    EXPECT_TRUE(LinesAfterMarker().empty());
}

}  // namespace
}  // namespace mj::test
