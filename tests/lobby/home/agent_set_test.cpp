// The friend-room and AA-room list: its URL by room kind, the empty state, and the server's room-clean push.
#include <gtest/gtest.h>

#include <string>

#include "lobby/home/agent_set.h"
#include "lobby/home_fixture.h"

namespace mj::test {
namespace {

// Drives the room panel with a served HTTP answer and a socket push, then reads the outcome from
// the widgets, the log and the recorded requests. The room kind in clickroomway and the served
// answer are set before OpenSet, because activating the panel is what sends the request. After the
// log shows that an answer was read, one more frame runs before the widgets are checked.
class RoomSet : public HomeTest {
protected:
    void OpenSet() {
        // The panel is built once per test, so a second OpenSet only activates it again.
        if (!set) set = BuildAgentSetPanel(canvas);
        panel = set;  // Get() and Rows() look under it
        set->SetActive(true);
        h.Frames(1);
    }
    bool Shown(const std::string& name) { return Get(name)->activeSelf(); }
    GameObject* set = nullptr;
};

TEST_F(RoomSet, EmptyAnswerKeepsTheEmptyStateAndAPushReloads) {
    OnlineGameInfo::clickroomway = 4;
    Serve("GetAARoomServlet", "[]");
    OpenSet();
    ASSERT_TRUE(AwaitLog("房间详情的数据：[]"));
    h.Frames(1);
    EXPECT_EQ(To("GetAARoomServlet").at(0).query, "");
    EXPECT_TRUE(Shown("EmptyImgppr"));
    EXPECT_FALSE(Shown("EmptyImgqyr"));
    EXPECT_TRUE(Shown("btnOK"));

    // The new answer is served before the push, since the push carries no rooms itself and only
    // triggers another download.
    Serve("GetAARoomServlet", R"([{"name":"a","roomcode":11,"status":1},{"name":"b","roomcode":22}])");
    ASSERT_TRUE(DeliverLine(R"({"method":"onRoomDkClean"})"));
    ASSERT_TRUE(AwaitLog("详情数据的数组数量：2"));
    h.Frames(1);
    auto rows = Rows("agentScroll");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(TextIn(rows[0], "roomname"), "a");
    EXPECT_EQ(TextIn(rows[1], "Text"), "22");
    EXPECT_FALSE(Shown("EmptyImgppr"));
    EXPECT_FALSE(Shown("btnOK"));

    // A reload with an empty answer empties the list; the empty state stays as it was.
    Serve("GetAARoomServlet", "[]");
    ASSERT_TRUE(DeliverLine(R"({"method":"onRoomDkClean"})"));
    // The first empty answer is still in the log, so the wait asks for a second occurrence.
    ASSERT_TRUE(AwaitLog("房间详情的数据：[]", 2));
    h.Frames(1);
    EXPECT_TRUE(Rows("agentScroll").empty());
    EXPECT_FALSE(Shown("EmptyImgppr"));
    EXPECT_FALSE(Shown("btnOK"));
}

TEST_F(RoomSet, FriendRoomsAskForTheAgentAndOtherKindsAskNothing) {
    OnlineGameInfo::reportTo = std::string("88");
    OnlineGameInfo::clickroomway = 3;
    Serve("GetAARoomServlet", "[]");
    OpenSet();
    ASSERT_TRUE(AwaitLog("房间详情的数据：[]"));
    // Kind 3 sends reportTo as the query, where kind 4 sends an empty one.
    EXPECT_EQ(To("GetAARoomServlet").at(0).query, "a=88");
    EXPECT_TRUE(Shown("EmptyImgqyr"));
    EXPECT_FALSE(Shown("EmptyImgppr"));

    // The panel is switched off first so that opening it counts as a new activation.
    set->SetActive(false);
    OnlineGameInfo::clickroomway = 1;
    OpenSet();
    // Kind 1 gives no log line to wait for, so a few frames pass for a stray request to show up.
    h.Frames(3);
    EXPECT_EQ(To("GetAARoomServlet").size(), 1u);
}

TEST_F(RoomSet, APushAfterThePanelIsGoneDoesNothing) {
    OnlineGameInfo::clickroomway = 4;
    Serve("GetAARoomServlet", "[]");
    OpenSet();
    ASSERT_TRUE(AwaitLog("房间详情的数据：[]"));
    DestroyImmediate(set);
    // Both pointers name the destroyed object, so both are cleared.
    set = panel = nullptr;
    EXPECT_EQ(AgentSet::_instance, nullptr);
    ASSERT_TRUE(DeliverLine(R"({"method":"onRoomDkClean"})"));
    EXPECT_TRUE(h.log().Contains("hook not installed, skipped: cleanAgentRooms"));
    EXPECT_EQ(To("GetAARoomServlet").size(), 1u);
}

}  // namespace
}  // namespace mj::test
