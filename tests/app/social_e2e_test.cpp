// The real start scene against the loopback cloud, servlets and game server: the club home, its room list, the share and invitation panels and the room-list lobby reached from the lobby's buttons, and the server's pushes reaching the notice bar and the notices tab.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/scenes.h"
#include "connection/hooks.h"
#include "connection/menu_ui_manager.h"
#include "connection/test_loom.h"
#include "connection/virsion_controller.h"
#include "lobby/agent_set.h"
#include "lobby/home_message.h"
#include "platform/application.h"
#include "platform/game_object.h"
#include "platform/host/host_activity.h"
#include "platform/network.h"
#include "platform/settings.h"
#include "platform/ui/text.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"
#include "support/game_server.h"
#include "support/harness.h"
#include "support/http_server.h"
#include "support/scene_driver.h"

namespace mj::test {
namespace {

const char* kOnLogin =
    R"({"method":"onLogin","uid":10086,"head":"","token":"tk","gold":"0","username":"张三丰","usersize":1,)"
    R"("ip":"127.0.0.1","sex":1,"card":"28","reportTo":"","agentid":0,"email":"","phone":"","truename":"",)"
    R"("idcard":"x","flag":"0"})";

class Social : public ::testing::Test {
protected:
    Social() {
        Settings::ResetToDefaults();
        Settings::Set("cloud.endpoint", cloud.Url("/"));
        Settings::Set("server.address", "127.0.0.2");
        Settings::Set("server.servletPort", cloud.port());
        Settings::Set("server.socketPort", game.port());
        ConstInfo::ResetForTests();
        OnlineGameInfo::ResetForTests();
        ConnectionHooks::ResetForTests();
        VirsionController::ResetForTests();
        MessagesList::DelectMessage();
        MenuUIManager::isShow = true;
        Application::SetPlatform(RuntimePlatform::LinuxPlayer);
        Network::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
        HostActivity::ResetForTests();
        host = HostActivity::Current();
        host->battery().SetRoot(noBattery.path());

        cloud.ServeText("/lanshimj/ip.txt", "127.0.0.1\n");
        cloud.ServeText("/gameLzMahjong/SetCorpinfo", "110=110");
        cloud.ServeText("/lanshimj/LantingConfig.txt", R"({"downAppUrlStr":"https://dl.example/app"})");
        cloud.ServeText("/gameLzMahjong/GetAARoomServlet",
                        R"([{"name":"aa1","roomcode":4321,"maxusers":4,"payway":1,"roomway":5,"playnum":2,"loc":1}])");
        game.AnswerWhen("\"method\":\"responseHeart\"", R"({"method":"heartbeat"})");
        game.AnswerWhen("\"method\":\"login\"", kOnLogin);
        RegisterClientScenes(h.engine().scenes());
        h.engine().scenes().LoadSceneNow("roomMenu");
    }
    ~Social() override {
        Network::SetReachabilityOverride(std::nullopt);
        HostActivity::ResetForTests();
        MessagesList::DelectMessage();
    }

    void Tap(const std::string& path) { TapPath(h, path); }

    void SignIn() {
        ASSERT_TRUE(h.Await([&] { return TestLoom::_instance && Shown("Canvas/weChatLoginPanel"); }, 10.0))
            << h.log().Joined();
        Tap("Canvas/weChatLoginPanel/btnAccount");
        TypeInto(h, "Canvas/loginPanel/box/username", "alice");
        TypeInto(h, "Canvas/loginPanel/box/passsword", "pw");
        Tap("Canvas/loginPanel/box/btnLogin");
        ASSERT_TRUE(h.Await([&] { return OnlineGameInfo::logined.load() && !Shown("Canvas/loginPanel"); }, 10.0))
            << h.log().Joined();
        h.Advance(0.6);
        if (Shown("Canvas/GuidPanel")) Tap("Canvas/GuidPanel/frame/btnClose");
    }

    std::string TextAt(const std::string& path) {
        GameObject* o = FindPath(path);
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text() : "<none>";
    }

    TestHttpServer cloud;
    ScriptedGameServer game;
    Harness h;
    TempDir noBattery;
    std::shared_ptr<HostActivity> host;
};

TEST_F(Social, EveryPanelIsReachedFromTheLobbysButtons) {
    SignIn();
    Tap("Canvas/mainPanel_active/btnClubs");
    ASSERT_TRUE(Shown("Canvas/clubPanel"));
    ASSERT_NE(HomeMessage::_instance, nullptr);
    EXPECT_TRUE(Shown("Canvas/clubPanel/box/header/nomalObject"));

    Tap("Canvas/clubPanel/box/header/nomalObject/btnAARooms");
    ASSERT_TRUE(h.Await([&] { return h.log().Contains("普通用户的房间信息：[{"); }));
    h.Frames(1);
    GameObject* content = FindPath("Canvas/clubPanel/box/header/nomalObject/NomalUserBack/NomalUserList/NomalUserContent");
    ASSERT_NE(content, nullptr);
    ASSERT_EQ(content->childCount(), 1);
    std::string row = content->GetChild(0)->Path();

    // The row's invitation opens the share panel with that room's head.
    Tap(row + "/inviteFriend");
    ASSERT_TRUE(Shown("Canvas/sharePanel"));
    EXPECT_EQ(TextAt("Canvas/sharePanel/box/roomHead"), "房号：[4321]，小花，非定位房，玩一圈");
    host->ClearJournal();
    Tap("Canvas/sharePanel/box/btnCopy");
    EXPECT_EQ(host->clipboard().GetText(),
              "房号：[4321]，小花，非定位房，玩一圈，速来剋牌！ —— 远帆游戏。<a href=\"https://dl.example/app\">下载</a>");
    Tap("Canvas/sharePanel/box/btnClose");

    Tap("Canvas/clubPanel/box/header/nomalObject/btnRoomSet");
    ASSERT_TRUE(Shown("Canvas/RoomMessage"));
    EXPECT_NE(AgentSet::_instance, nullptr);
    ASSERT_TRUE(h.Await([&] { return FindPath("Canvas/RoomMessage/box/agentList/agentScroll")->childCount() == 1; }));
    // Its rows' invitation comes over the list too.
    Tap(FindPath("Canvas/RoomMessage/box/agentList/agentScroll")->GetChild(0)->Path() + "/inviteFriend");
    Tap("Canvas/sharePanel/box/btnClose");
    Tap("Canvas/RoomMessage/box/btnClose");

    Tap("Canvas/clubPanel/box/header/btnInvite");
    ASSERT_TRUE(Shown("Canvas/invitePanel"));
    Tap("Canvas/invitePanel/box/btnCopyLink");
    EXPECT_EQ(host->clipboard().GetText().rfind("歡迎下載岚石麻將", 0), 0u);
    Tap("Canvas/invitePanel/box/btnClose");

    Tap("Canvas/clubPanel/box/header/btnRoomHall");
    EXPECT_TRUE(Shown("Canvas/roomListPanel"));
    Tap("Canvas/roomListPanel/box/btnClose");

    // Tabs: a notice arriving while the panel is live marks tab 2.
    game.SendLine(R"({"method":"onJoinRoomOtherUser","uid":7,"nick":"访客","roomcode":4321})");
    ASSERT_TRUE(h.Await([&] { return Shown("Canvas/clubPanel/box/tabs/tab2/newMsgRedTag"); }));
    Tap("Canvas/clubPanel/box/tabs/tab2");
    EXPECT_FALSE(Shown("Canvas/clubPanel/box/tabs/tab2/newMsgRedTag"));
    GameObject* notices = FindPath("Canvas/clubPanel/box/roomDetailPanel/roomDetailList/roomDetailContent");
    ASSERT_EQ(notices->childCount(), 1);
    EXPECT_EQ(TextAt(notices->GetChild(0)->Path() + "/text"), "微信用户访客(7)申请加入不成功");
}

TEST_F(Social, ThePushedNoticeScrollsInTheNoticeBar) {
    SignIn();
    EXPECT_FALSE(Shown("Canvas/mainPanel_active/noticeBar/messagePanel"));
    game.SendLine(R"({"method":"showNotice","message":"今晚维护"})");
    ASSERT_TRUE(h.Await([&] { return Shown("Canvas/mainPanel_active/noticeBar/messagePanel"); }));
    const std::string text = "Canvas/mainPanel_active/noticeBar/messagePanel/messageMask/messageAnchor/meaasgeTxt";
    EXPECT_EQ(TextAt(text), "今晚维护");
    float before = FindPath(text)->localPosition().x;
    h.Advance(1.0);
    EXPECT_LT(FindPath(text)->localPosition().x, before - 50);
}

}  // namespace
}  // namespace mj::test
