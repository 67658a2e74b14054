// The lobby controller: login panels, masks, player texts and the first-login views, on the virtual clock.
#include <gtest/gtest.h>

#include <string>

#include "connection/startup/button_by_toggle.h"
#include "connection/socket/hooks.h"
#include "connection/startup/menu_ui_manager.h"
#include "connection/socket/test_loom.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/data/settings.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"
#include "support/game_server.h"
#include "support/harness.h"
#include "support/offline_lobby.h"

namespace mj::test {
namespace {

// These objects make up the test lobby. A name the controller looks for but does not find here,
// such as its password field, leaves the matching member empty.
constexpr const char* kPanels[] = {"loginPanel", "weChatLoginPanel", "maskPanel", "personalPanel", "tgyuanPanel",
                                   "trueNamePanel", "GuidPanel", "RegPanel", "RoomMessage"};
constexpr const char* kTexts[] = {"showIP", "playerName", "playerGold", "playerUid", "reportID",
                                  "nameTxt", "idTxt", "ipTxt"};

void BuildLobby() {
    GameObject* canvas = GameObject::Create("LobbyCanvas");
    // The panels start hidden, so a panel seen active later was opened by the code under test.
    for (const char* name : kPanels) GameObject::Create(name, canvas)->SetActive(false);
    GameObject::Create("mainPanel_active", canvas);
    GameObject::Create("BlackBg", canvas);
    for (const char* name : kTexts) GameObject::Create(name, canvas)->AddComponent<Text>();
    GameObject::Create("ActiveImg", canvas)->AddComponent<Image>();
    // Comes last, so that everything the controller looks up by name is already in the scene.
    GameObject::Create("MenuUIManager")->AddComponent<MenuUIManager>();
}

class MenuUIManagerTest : public ::testing::Test {
protected:
    MenuUIManagerTest() {
        ResetForOfflineLobby();
        // isShow is static and survives scene changes. It is set to true before and after each
        // test, because opening a first-login view turns it off.
        MenuUIManager::isShow = true;
        h.engine().scenes().Register("roomMenu", BuildLobby);
        // An empty scene, needed only to leave the lobby.
        h.engine().scenes().Register("game", [] {});
        h.engine().scenes().LoadSceneNow("roomMenu");
        h.Frames(1);
        // Valid until the scene changes. The test that reloads the lobby reads _instance again
        // instead of using this pointer.
        menu = MenuUIManager::_instance;
    }
    ~MenuUIManagerTest() override { MenuUIManager::isShow = true; }

    static GameObject* Obj(const char* name) { return FindAnywhere(name); }
    // Looks only at the object's own switch, not at its parents. A missing object counts as
    // inactive, so a false result alone does not prove that the panel exists.
    static bool Active(const char* name) { return Obj(name) && Obj(name)->activeSelf(); }
    static std::string TextOf(const char* name) { return Obj(name)->GetComponent<Text>()->text(); }

    // Steps frames of `dt` until `done` holds; the game time when it first held, or -1.
    double TimeUntil(const std::function<bool()>& done, double limit, float dt) {
        double start = h.engine().time();
        // `done` is asked only after a step, so the result is late by up to one `dt`: an event due
        // at 3 s is reported between 3.0 and 3.05 with steps of 0.05.
        while (h.engine().time() - start < limit) {
            h.engine().Step(dt);
            if (done()) return h.engine().time() - start;
        }
        return -1;
    }

    Harness h;
    MenuUIManager* menu = nullptr;
};

TEST_F(MenuUIManagerTest, FindsItsObjectsAndBecomesTheInstance) {
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->maskPanel);
    EXPECT_TRUE(menu->RegPanel);
    EXPECT_TRUE(menu->playerGold);
    EXPECT_FALSE(menu->passsword);  // missing objects stay empty
    EXPECT_EQ(menu->picUrls[0], ConstInfo::getPicUrl("actimg/sm.jpg"));
    EXPECT_EQ(menu->picUrls[4], ConstInfo::getPicUrl("actimg/dqds.jpg"));
}

TEST_F(MenuUIManagerTest, ShowLoginPanelFollowsTheWeChatSwitch) {
    struct Case {
        bool weixin;
        bool account;
        bool wechat;
    };
    // The panels are not hidden between the two cases, so the second also checks that opening the
    // WeChat panel closes the account panel.
    for (Case c : {Case{false, true, false}, Case{true, false, true}}) {
        ConstInfo::weixinLogin = c.weixin;
        menu->ShowLoginPanel();
        EXPECT_EQ(Active("loginPanel"), c.account) << c.weixin;
        EXPECT_EQ(Active("weChatLoginPanel"), c.wechat) << c.weixin;
    }
    menu->HideLoginPanel();
    EXPECT_FALSE(Active("loginPanel"));
    EXPECT_FALSE(Active("weChatLoginPanel"));
}

TEST_F(MenuUIManagerTest, MasksHideAfterThreeAndTenSeconds) {
    menu->ShowMaskPanel();
    double hidden = TimeUntil([&] { return !menu->maskShown(); }, 5, 0.05f);
    // The margin of 1e-6 absorbs the rounding of many added steps; the upper bound is one step
    // after the due time.
    EXPECT_GE(hidden, 3.0 - 1e-6);
    EXPECT_LT(hidden, 3.05 + 1e-6);

    menu->ShowWXMaskPanel();
    hidden = TimeUntil([&] { return !menu->maskShown(); }, 12, 0.05f);
    EXPECT_GE(hidden, 10.0 - 1e-6);
    EXPECT_LT(hidden, 10.05 + 1e-6);
}

TEST_F(MenuUIManagerTest, ASecondMaskDoesNotPushBackTheFirstTimer) {
    menu->ShowMaskPanel();
    h.Advance(1.0);
    menu->ShowMaskPanel();
    double hidden = TimeUntil([&] { return !menu->maskShown(); }, 5, 0.05f);
    // One of the 3 seconds has passed when the second mask is shown, so 3 - 1 = 2 remain. A
    // restarted timer would give 3.
    EXPECT_GE(hidden, 2.0 - 1e-6);
    EXPECT_LT(hidden, 2.05 + 1e-6);
}

TEST_F(MenuUIManagerTest, HideMaskIsImmediate) {
    menu->ShowWXMaskPanel();
    EXPECT_TRUE(Active("maskPanel"));
    // No frame is stepped between the calls, so hiding may not depend on a timer or an update.
    menu->HideWXMaskPanel();
    EXPECT_FALSE(Active("maskPanel"));
    menu->ShowMaskPanel();
    menu->HideMaskPanel();
    EXPECT_FALSE(menu->maskShown());
}

TEST_F(MenuUIManagerTest, RegistrationViewOpensAfterPointTwoSecondsWithoutIdCard) {
    // The identity card number is still empty after the reset, which selects the registration view
    // over the guide.
    OnlineGameInfo::logined = true;
    double opened = TimeUntil([] { return Active("RegPanel"); }, 2, 0.05f);
    EXPECT_GE(opened, 0.2 - 1e-6);
    EXPECT_LT(opened, 0.3);
    EXPECT_FALSE(Active("GuidPanel"));
    // Opening the view turns the switch off, and this is what keeps it from opening a second time.
    EXPECT_FALSE(MenuUIManager::isShow);
}

TEST_F(MenuUIManagerTest, GuideViewOpensAfterHalfASecondWithIdCard) {
    OnlineGameInfo::idcard = std::string("110101199003071234");
    OnlineGameInfo::logined = true;
    double opened = TimeUntil([] { return Active("GuidPanel"); }, 2, 0.05f);
    EXPECT_GE(opened, 0.5 - 1e-6);
    EXPECT_LT(opened, 0.6);
    EXPECT_FALSE(Active("RegPanel"));
}

TEST_F(MenuUIManagerTest, FirstLoginViewOpensOncePerSignInCycle) {
    OnlineGameInfo::logined = true;
    h.Advance(1.0);
    ASSERT_TRUE(Active("RegPanel"));
    // Closes the view as a player would; the 2 s that follow are ten times the delay after which
    // it first opened.
    Obj("RegPanel")->SetActive(false);
    h.Advance(2.0);
    EXPECT_FALSE(Active("RegPanel"));  // not again in this cycle

    MenuUIManager::isShow = true;  // sign-out starts a new cycle
    h.Advance(1.0);
    EXPECT_TRUE(Active("RegPanel"));
}

TEST_F(MenuUIManagerTest, FirstLoginViewWaitsForTheMainPanelAndTheSignIn) {
    h.Advance(1.0);
    EXPECT_FALSE(Active("RegPanel"));  // not signed in
    OnlineGameInfo::logined = true;
    Obj("mainPanel_active")->SetActive(false);
    h.Advance(1.0);
    EXPECT_FALSE(Active("RegPanel"));
    // Waiting must not use up the cycle: isShow stays true, so the view can still open when the
    // main panel returns.
    EXPECT_TRUE(MenuUIManager::isShow);
    Obj("mainPanel_active")->SetActive(true);
    h.Advance(1.0);
    EXPECT_TRUE(Active("RegPanel"));
}

TEST_F(MenuUIManagerTest, PlayerTextsAndTheServerAddress) {
    OnlineGameInfo::name = std::string("小明");
    OnlineGameInfo::card = std::string("12");
    OnlineGameInfo::uid = 42;
    OnlineGameInfo::ip = std::string("10.0.0.9");
    OnlineGameInfo::reportTo = std::string("8001");
    menu->InitPlayerUI();
    EXPECT_EQ(TextOf("playerName"), "小明");
    EXPECT_EQ(TextOf("nameTxt"), "小明");
    EXPECT_EQ(TextOf("playerGold"), "12");
    EXPECT_EQ(TextOf("playerUid"), "42");
    EXPECT_EQ(TextOf("idTxt"), "42");
    EXPECT_EQ(TextOf("ipTxt"), "10.0.0.9");
    EXPECT_EQ(TextOf("reportID"), "8001");

    OnlineGameInfo::card = std::string("3");
    // The changed count reaches the screen through this hook, without filling in all the player
    // texts again.
    ConnectionHooks::updateCard();
    EXPECT_EQ(TextOf("playerGold"), "3");

    ConstInfo::ip = std::string("192.0.2.1");
    // The server address needs no call: the controller picks up the new value within a frame.
    h.Frames(1);
    EXPECT_EQ(TextOf("showIP"), "192.0.2.1");
}

TEST_F(MenuUIManagerTest, LoginAfterTheVersionAnswer) {
    ScriptedGameServer server;
    GameObject* root = GameObject::Create("NetworkRoot");
    TestLoom* loom = root->AddComponent<TestLoom>();
    h.Frames(1);
    ConstInfo::ip = std::string(ScriptedGameServer::kHost);
    ConstInfo::port = server.port();
    // A real connection is needed, because Login also sends a line that the scripted server has to
    // receive.
    ASSERT_TRUE(loom->Connect());

    // The flag chooses between the two outcomes: false opens the login panel, true hides both
    // login panels.
    OnlineGameInfo::isConnectServe = false;
    menu->Login();
    EXPECT_TRUE(Active("loginPanel"));
    EXPECT_EQ(Application::targetFrameRate(), ConstInfo::targetFrame);
    ASSERT_TRUE(server.WaitForLines(1));
    EXPECT_EQ(server.Lines()[0], R"({"method":"regetCard"})");

    OnlineGameInfo::isConnectServe = true;
    menu->Login();
    EXPECT_FALSE(Active("loginPanel"));
    EXPECT_FALSE(Active("weChatLoginPanel"));
    // The frame rate belongs to the application and not to the scene, so it is put back for later
    // tests.
    Application::SetTargetFrameRate(-1);
}

TEST_F(MenuUIManagerTest, PanelTogglesAndTheAgentRoomList) {
    menu->ShowPersonalPanel();
    EXPECT_TRUE(Active("personalPanel"));
    // The hook must act on the same controller that opened the panel.
    ConnectionHooks::hidePersonalPanel();
    EXPECT_FALSE(Active("personalPanel"));
    menu->ShowTgyuan();
    EXPECT_TRUE(Active("tgyuanPanel"));
    Obj("trueNamePanel")->SetActive(true);
    menu->HideTrueNamePanel();
    EXPECT_FALSE(Active("trueNamePanel"));
    // Not part of BuildLobby and created after the controller, so AgentRoomList has to find it at
    // the time of the call.
    GameObject* create = GameObject::Create("creatRoomPanel_deactive");
    menu->AgentRoomList();
    EXPECT_FALSE(create->activeSelf());
    EXPECT_TRUE(Active("RoomMessage"));
}

TEST_F(MenuUIManagerTest, GuidePictureActions) {
    menu->SwitchPic(4);  // no "dqds.hotpack" yet
    // The index moves on even when the picture cannot be loaded, so a click acts on the chosen
    // page.
    EXPECT_EQ(menu->curGuideIndex, 4);
    EXPECT_EQ(Obj("ActiveImg")->GetComponent<Image>()->sprite(), nullptr);
    EXPECT_FALSE(ConstInfo::dictAB.Contains("dqds"));

    ConstInfo::newGameAppUrlStr = std::string("http://example.invalid/new");
    // The link is already set, so only the index decides: page 2 opens nothing, page 4 opens the
    // link.
    menu->curGuideIndex = 2;
    menu->SendClickToShop();
    EXPECT_FALSE(h.log().Contains("OpenURL"));
    menu->curGuideIndex = 4;
    menu->SendClickToShop();
    EXPECT_TRUE(h.log().Contains("OpenURL http://example.invalid/new"));
    // picUrls is filled up to index 4; one past it gives an empty name instead of reading beyond
    // the list.
    EXPECT_EQ(MenuUIManager::GuideName(5), "");
    EXPECT_EQ(MenuUIManager::GuideName(1), "fxyl");
}

TEST_F(MenuUIManagerTest, ANewLobbyTakesThePlaceOfTheOldOne) {
    EXPECT_TRUE(ConnectionHooks::showLoginPanel.IsSet());
    h.engine().scenes().LoadSceneNow("game");
    // Leaving the scene destroys the controller, which has to clear _instance and its panel hooks,
    // or later calls would reach a dead object.
    EXPECT_EQ(MenuUIManager::_instance, nullptr);
    EXPECT_FALSE(ConnectionHooks::showLoginPanel.IsSet());
    EXPECT_TRUE(ConnectionHooks::autoLogin.IsSet());  // the re-login works from any scene
    h.engine().scenes().LoadSceneNow("roomMenu");
    h.Frames(1);
    ASSERT_NE(MenuUIManager::_instance, nullptr);
    EXPECT_TRUE(ConnectionHooks::showLoginPanel.IsSet());
}

TEST_F(MenuUIManagerTest, LoginButtonSignsInOnlyWithTheAgreementAccepted) {
    GameObject* button = GameObject::Create("loginBtn");
    // The toggle is a child of the button and has to exist before the frame in which the button
    // looks for it.
    Toggle* agreement = GameObject::Create("m_toggle", button)->AddComponent<Toggle>();
    ButtonByToggle* login = button->AddComponent<ButtonByToggle>();
    h.Frames(1);
    ASSERT_EQ(login->m_toggle.get(), agreement);
    login->ClickBtnLogin();
    EXPECT_FALSE(h.log().Contains("点击登陆"));
    agreement->SetIsOn(true);
    // SendMessage calls the method by its name, as a scene's button event does, and returns true
    // when a component has handled it.
    EXPECT_TRUE(button->SendMessage("ClickBtnLogin"));
    EXPECT_TRUE(h.log().Contains("点击登陆"));
    // The sign-in gets past the agreement and stops at the missing connection, which shows that
    // the click was passed on.
    EXPECT_TRUE(h.log().Contains("ClickLogin: no connection yet"));  // no network root in this test
}

}  // namespace
}  // namespace mj::test
