// The real start scene against the loopback cloud, servlets and game server: the club home, its room list, the share and invitation panels and the room-list lobby reached from the lobby's buttons, and the server's pushes reaching the notice bar and the notices tab.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "connection/socket/test_loom.h"
#include "lobby/home/agent_set.h"
#include "lobby/home/home_message.h"
#include "platform/core/game_object.h"
#include "platform/host/host_activity.h"
#include "platform/ui/text.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"
#include "support/scene_driver.h"
#include "support/start_scene_fixture.h"

namespace mj::test {
namespace {

class Social : public StartSceneTest {
protected:
    Social() : StartSceneTest(StartSceneOptions(R"({"downAppUrlStr":"https://dl.example/app"})")) {
        MessagesList::DelectMessage();
        host = HostActivity::Current();
        cloud.ServeText("/gameLzMahjong/GetAARoomServlet",
                        R"([{"name":"aa1","roomcode":4321,"maxusers":4,"payway":1,"roomway":5,"playnum":2,"loc":1}])");
        h.engine().scenes().LoadSceneNow("roomMenu");
    }
    ~Social() override { MessagesList::DelectMessage(); }

    void Tap(const std::string& path) { TapPath(h, path); }

    void SignIn() {
        SignInWithAccount();
        if (HasFatalFailure()) return;
        CloseGuide();
        // The share texts carry the download link of the remote configuration: wait for it (clock held).
        ASSERT_TRUE(h.Await([] { return !ConstInfo::downAppUrlStr.get().empty(); })) << h.log().Joined();
    }

    std::string TextAt(const std::string& path) {
        GameObject* o = FindPath(path);
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text() : "<none>";
    }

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
