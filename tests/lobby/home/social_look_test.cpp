// The club home with rows, the room list, the share and room-list panels and the notice bar on screen at 1280x720 and 1024x768: controls reachable and the screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "device/bridge/share_panel_view.h"
#include "lobby/home/notice_message.h"
#include "lobby/home/ui_builder.h"
#include "lobby/home_fixture.h"
#include "platform/data/resources.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/type_scale.h"
#include "platform/ui/ui_builder.h"
#include "support/screen_shot.h"

namespace mj::test {
namespace {

// Photographs the lobby's social panels in known states and checks that their controls can be
// tapped at each shot size. A test first sets the shared statics and any servlet answers, then
// activates a panel, since opening it is what starts its requests. Where data comes over HTTP it
// waits for the client's log line before ShootBoth takes the pictures. ShootBoth and Get work on
// the fixture's `panel`, so a test that builds another panel points that member at it first. Room
// writes one JSON record and does not escape the name, so names must hold no quotes or
// backslashes.
std::string Room(const std::string& name, int code, int playnum, int status) {
    return R"({"name":")" + name + R"(","roomcode":)" + std::to_string(code) +
           R"(,"maxusers":4,"payway":2,"roomway":2,"playnum":)" + std::to_string(playnum) + R"(,"loc":2,"status":)" +
           std::to_string(status) + "}";
}

class SocialLook : public HomeTest {
protected:
    SocialLook() {
        // A constructor can't use ASSERT_TRUE, which returns from the function, so this only
        // records the failure. Each test repeats the check with ASSERT_TRUE to stop there.
        EXPECT_TRUE(view.ok()) << "no off-screen renderer";
        // Larger than both shot sizes in each direction, so the felt fills the picture after a
        // resize as well.
        auto* felt = ui::Picture("bg", canvas, {0, 0}, {2000, 1200}, Resources::LoadSprite("ui/felt"),
                                 Image::Type::Simple, false);
        felt->gameObject()->SetAsFirstSibling();
        h.Frames(1);
    }

    void Resize(const ShotSize& s) { view.Resize(s.width, s.height); }
    void Shoot(const std::string& file) { EXPECT_TRUE(view.Shoot(file)) << file; }
    // Both sizes; the controls of `top` (the panel, or what covers it now) are checked.
    void ShootBoth(const std::string& name, GameObject* top = nullptr) {
        // Layout depends on the screen size, so the reachability check runs again after each
        // resize. The file name joins `name` and the size, so a name used twice would overwrite
        // the earlier picture.
        for (const ShotSize& s : kShotSizes) {
            SCOPED_TRACE(s.Name());
            Resize(s);
            ExpectReachable(top ? top : panel, s);
            Shoot(name + "_" + s.Name() + ".png");
        }
        // Back to the starting size, so that later taps and newly built panels don't depend on the
        // last shot.
        Resize(kShotSizes[0]);
    }

    // Every shown button and toggle of `root` lies inside the screen, is at
    // least 44 px high there and takes a tap at its centre.
    void ExpectReachable(GameObject* root, const ShotSize& s) {
        for (Selectable* c : ControlsUnder(root)) {
            GameObject* o = c->gameObject();
            if (WorldBounds(o).height <= 0 || !o->GetComponent<Graphic>()) continue;  // a row's own click area
            // The namespace is needed: the member of the same name and parameters hides the free
            // function, and an unqualified call would recurse.
            test::ExpectReachable(o, s);
        }
    }

    // Initialised after the HomeTest base, which supplies `h`, and before the constructor body,
    // which already reads view.ok().
    OffscreenView view{h, kShotSizes[0].width, kShotSizes[0].height};
};

TEST_F(SocialLook, ClubHomeWithRows) {
    ASSERT_TRUE(view.ok());
    OnlineGameInfo::agentid = 7;
    // Routes are served before Open, because showing the panel requests the first list at once.
    Serve("GetMyRoomsServlet", "[" + Room("r1", 1111, 1, 0) + "," + Room("r2", 2222, 3, 1) + "]");
    // The names include Chinese text and one with markup, and the rows cover online and offline
    // members and a zero card count.
    Serve("GetMyUsersServlet", R"([{"uid":100231,"name":"阿明","online":1,"cards":25},)"
                               R"({"uid":100232,"name":"小红同学","online":0,"cards":3},)"
                               R"({"uid":100233,"name":"<b>老王</b>","online":1,"cards":0}])");
    // The sums of each game cancel out: 32 - 12 - 8 - 12 = 0 and -4 + 4 = 0. One game has four
    // players and the other two, so both row shapes are in the picture.
    Serve("GetDkRoomResultServlet",
          R"([{"id":801,"name":"好友房 8821","startTimeT":"2026-12-27 20:15","result":[{"nick":"阿明","sum":32},)"
          R"({"nick":"小红同学","sum":-12},{"nick":"老王","sum":-8},{"nick":"东东","sum":-12}]},)"
          R"({"id":802,"name":"AA房 9013","startTimeT":"2026-12-26 21:40","result":[{"nick":"阿明","sum":-4},)"
          R"({"nick":"老王","sum":4}]}])");
    Serve("GetRankServlet", R"([{"name":"阿明","sum":320},{"name":"小红同学","sum":210},{"name":"老王","sum":150},)"
                            R"({"name":"东东","sum":90},{"name":"西西","sum":-20}])");
    Open();
    ASSERT_TRUE(AwaitLog("这是代理房间的信息："));
    ShootBoth("club_home_rooms");

    TapTab(1);
    ASSERT_TRUE(AwaitLog("这是成员信息："));
    ShootBoth("club_home_members");
    TapTab(3);
    ASSERT_TRUE(AwaitLog("战况列表的数据："));
    ShootBoth("club_home_reports");
    TapTab(4);
    ASSERT_TRUE(AwaitLog("排行榜的数据："));
    ShootBoth("club_home_ranking");

    TapTab(0);
    // The first visit already logged this line once, so waiting for a count of 1 would return
    // immediately. The second answer must also be read before the route below changes, or the list
    // itself could receive the new rooms.
    ASSERT_TRUE(AwaitLog("这是代理房间的信息：", 2));
    h.Frames(1);
    Serve("GetMyRoomsServlet", "[" + Room("二楼雅间", 3301, 2, 1) + "," + Room("三楼", 3302, 0, 0) + "]");
    // at(0) throws when the list has no row, which fails the test instead of reading past the end.
    ASSERT_TRUE(Tap(Rows("roomRootContent").at(0)->FindDeep("btnDetail")));
    ASSERT_TRUE(AwaitLog("房间详情的数据："));
    ShootBoth("club_home_room_detail", Get("roomDetailPanel"));

    // Handed straight to HomeMessage without a server line. The codes are those of rooms r1 and
    // r2, and the second name carries markup.
    HomeMessage::AddMessage(onJoinRoomOtherUser{{}, 1201, std::string("路人甲"), 1111});
    HomeMessage::AddMessage(onJoinRoomOtherUser{{}, 1202, std::string("<i>乙</i>"), 2222});
    TapTab(2);
    ShootBoth("club_home_notices", Get("roomDetailPanel"));
    Tap(Get("btnBind"));
    ShootBoth("club_home_bind", Get("bindPanel"));
}

TEST_F(SocialLook, PlayersHomeAndRoomList) {
    ASSERT_TRUE(view.ok());
    OnlineGameInfo::agentid = 0;
    OnlineGameInfo::clickroomway = 4;
    Serve("GetAARoomServlet", "[" + Room("AA 一", 5101, 2, 1) + "," + Room("AA 二", 5102, 1, 0) + "]");
    Open();
    ASSERT_TRUE(AwaitLog("普通用户的房间信息："));
    ShootBoth("club_home_player");

    // This local hides the fixture's HomeMessage pointer of the same name. It keeps the old panel
    // so it can be hidden once `panel` points to the new one.
    GameObject* home = panel;
    panel = BuildAgentSetPanel(canvas);
    home->SetActive(false);
    panel->SetActive(true);
    h.Frames(1);
    ASSERT_TRUE(AwaitLog("详情数据的数组数量："));
    ShootBoth("room_set");
    Serve("GetAARoomServlet", "[]");
    // Switching the panel off and on makes it load again, this time from the empty route.
    panel->SetActive(false);
    panel->SetActive(true);
    // The awaited text includes the empty array, so an earlier answer with rooms can't satisfy the
    // wait.
    ASSERT_TRUE(AwaitLog("房间详情的数据：[]"));
    ShootBoth("room_set_empty");
}

TEST_F(SocialLook, SharePanelsAndOlderRoomList) {
    ASSERT_TRUE(view.ok());
    // These statics describe the room to share and are set before either share panel is built.
    OnlineGameInfo::roomcode = 1234;
    OnlineGameInfo::way = 2;
    OnlineGameInfo::locway = 1;
    OnlineGameInfo::pay = 2;
    OnlineGameInfo::maxPlayer = 4;
    panel = BuildRoomSharePanel(canvas);
    panel->SetActive(true);
    ShootBoth("share_room");
    // Hidden before the next panel goes up on the same canvas, so it can't cover that panel's
    // controls.
    panel->SetActive(false);
    panel = BuildInvitePanel(canvas);
    panel->SetActive(true);
    ShootBoth("share_invite");
    panel->SetActive(false);

    panel = BuildRoomListPanel(canvas);
    auto* builder = panel->GetComponent<UIBuilder>();
    // The room list is given as JSON on the component, before activation, and no servlet is
    // involved. The second room is full, with 4 of 4 players.
    builder->roomList = R"([{"roomname":"新手一号","players":2,"users":4,"basecoin":1},)"
                        R"({"roomname":"新手二号","players":4,"users":4,"basecoin":1},)"
                        R"({"roomname":"高手场","players":1,"users":4,"basecoin":5},)"
                        R"({"roomname":"私人 808","players":3,"users":4,"basecoin":2}])";
    panel->SetActive(true);
    h.Frames(1);
    builder->InitHistroyList(R"([{"winloseI":12,"startTimeT":"2026-12-27 08:00"},{"winloseI":-3,"startTimeT":"2026-12-27 09:30"}])");
    builder->InitHistroyDetailList(R"([{"winloseI":12,"usernameC":"阿明"},{"winloseI":-12,"usernameC":"小红"}])");
    ShootBoth("room_list_lobby");
}

TEST_F(SocialLook, NoticeMarqueeAndPushedNotice) {
    ASSERT_TRUE(view.ok());
    // The address must be in place before InstallNoticeBar, and the two-line text is served from
    // the same loopback server.
    ConstInfo::noticeUrl = http.Url("/notice.txt");
    http.ServeText("/notice.txt", "文明游戏，拒绝赌博。\n房卡问题请联系客服，工作时间 9:00-22:00。\n");
    GameObject* main = ui::Make("mainPanel_active", canvas, {0, 0}, {1280, 720});
    GameObject* bar = ui::Picture("noticeBar", main, {0, 220}, {900, 46}, Resources::LoadSprite("ui/panel"),
                                  Image::Type::Sliced, false)
                          ->gameObject();
    GameObject* tag = ui::Picture("noticeTag", bar, {-404, 0}, {76, 34}, Resources::LoadSprite("ui/button_red"),
                                  Image::Type::Sliced, false)
                          ->gameObject();
    ui::Label("Text", tag, {0, 0}, {76, 34}, "公告", 20, Color::Rgb(0xF7F1E1), true);
    ui::Label("noticeText", bar, {40, 0}, {780, 40}, "欢迎来到麻将大厅", 20, Color::Rgb(0xEEF2F4), false,
              TextAnchor::MiddleLeft);
    InstallNoticeBar(bar, 900);
    panel = main;
    h.Frames(1);
    ASSERT_TRUE(AwaitLog("文明游戏"));
    h.Frames(3);
    // Lets the marquee run for a while, so the shot shows the notice on its way.
    h.Advance(1.5);
    ShootBoth("notice_marquee");

    ASSERT_TRUE(DeliverLine(R"({"method":"showNotice","message":"<b>今晚 23:00 停服维护一小时</b>，请提前结束对局。"})"));
    h.Advance(3.0);
    ShootBoth("notice_pushed");
    // Checked after three seconds and both shots: the pushed notice must still be up by then.
    EXPECT_TRUE(bar->Find("messagePanel")->activeSelf());
}

}  // namespace
}  // namespace mj::test
