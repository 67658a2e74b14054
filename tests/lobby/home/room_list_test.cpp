// The older room-list lobby: stake groups, personal rooms from their queue, joining by name, and the history lists.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "connection/socket/packet_queue.h"
#include "connection/records/table_requests.h"
#include "lobby/home/agent_home_view.h"
#include "lobby/home/room_list_rows.h"
#include "lobby/home/ui_builder.h"
#include "lobby/room_panel_fixture.h"
#include "support/list_driver.h"

namespace mj::test {
namespace {

// Fills the room groups of a lobby panel and checks the rows shown, the join lines sent and the
// log. Rooms come from the roomList text when the panel is activated, or from queued messages that
// UpdatePersonalRoom applies; the history lists are filled by direct calls. Row helpers return
// only the rows in view, so the long-list tests scroll to an entry before reading it. A frame runs
// after each change so that the lists are up to date when read.
class RoomList : public RoomPanelTest {
protected:
    RoomList() {
        ConnectNow();
        // A queue the loom already has is kept; one is made only when there is none.
        if (!loom->pq) loom->pq = std::make_unique<PacketQueue>(loom);
        panel = BuildRoomListPanel(canvas);
        builder = panel->GetComponent<UIBuilder>();
    }
    void Show() {
        // Switching the panel off first gives a real activation even when it is already on.
        panel->SetActive(false);
        h.Frames(1);
        panel->SetActive(true);
        h.Frames(1);
    }
    std::vector<std::string> Names(int group) {
        std::vector<std::string> out;
        for (GameObject* row : ShownRowsOf(builder->roomNode[group].get())) {
            // Each row becomes one string such as "one 1/4", so a single comparison covers name,
            // counts and order.
            out.push_back(row->GetComponent<RoomItem>()->roomName->text() + " " +
                          row->GetComponent<RoomItem>()->peopleNum->text());
        }
        return out;
    }

    GameObject* panel = nullptr;
    UIBuilder* builder = nullptr;
};

TEST_F(RoomList, RoomsGoToTheirStakeGroupOnceEach) {
    // The group does not follow the order of the stakes: basecoin 1 goes to group 0, 5 to group 1
    // and 2 to group 2. The unknown member in the last room is passed over.
    builder->roomList = R"([{"roomid":1,"roomname":"one","players":1,"users":4,"basecoin":1},)"
                        R"({"roomid":2,"roomname":"five","players":2,"users":4,"basecoin":5},)"
                        R"({"roomid":3,"roomname":"two","players":3,"users":4,"basecoin":2,"extra":true}])";
    Show();
    // The second activation reads the same text again; if rows were appended, every name would now
    // appear twice.
    Show();
    h.Frames(1);
    EXPECT_EQ(Names(0), (std::vector<std::string>{"one 1/4"}));
    EXPECT_EQ(Names(1), (std::vector<std::string>{"five 2/4"}));
    EXPECT_EQ(Names(2), (std::vector<std::string>{"two 3/4"}));

    // A personal row does not join (its button is greyed); the others join by name with an empty password.
    auto* personalRow = builder->roomNode[2]->GetChild(0)->GetComponent<RoomItem>();
    EXPECT_FALSE(personalRow->btn->interactable());
    // The handler is called directly, past the greyed button. It logs the room name, but the
    // single line counted below belongs to the tap on "one".
    personalRow->ButtonClick();
    ASSERT_TRUE(Tap(builder->roomNode[0]->GetChild(0)->FindDeep("btn")));
    auto lines = LinesAfterMarker();
    ASSERT_EQ(lines.size(), 1u);
    // The captured line comes without the last two characters of the expected text, so they are
    // cut before comparing.
    EXPECT_EQ(lines[0], JoinRoomLine("one", "").substr(0, JoinRoomLine("one", "").size() - 2));
    EXPECT_TRUE(h.log().Contains("当前点击的房间是：two"));
}

TEST_F(RoomList, PersonalRoomsFollowTheirQueue) {
    Show();
    // Order matters here: p1 is added twice and then deleted once, which must leave no p1 at all.
    // The onOther message names p2 but must not change it.
    for (const char* line : {R"({"method":"onRoomAdd","roomname":"p1"})", R"({"method":"onRoomAdd","roomname":"p1"})",
                             R"({"method":"onRoomAdd","roomname":"p2"})", R"({"method":"onOther","roomname":"p2"})",
                             R"({"method":"onRoomDelete","roomname":"p1"})"}) {
        personal->messageQueue->Push(line);
    }
    // The messages wait in the queue until this call applies them.
    builder->UpdatePersonalRoom();
    h.Frames(1);
    // An added room comes without counts and is shown as 0/1.
    EXPECT_EQ(Names(2), (std::vector<std::string>{"p2 0/1"}));
    EXPECT_TRUE(h.log().Contains(R"(当前私人场解析的数据是：{"method":"onRoomDelete","roomname":"p1"})"));
}

// A huge list builds a screenful of rows and reaches its last room by scrolling; a reused row joins its own room.
TEST_F(RoomList, AHugeGroupBuildsOnlyTheRowsInViewAndReachesItsLastRoom) {
    constexpr int kRooms = 100000;
    std::string rooms = "[";
    for (int i = 0; i < kRooms; ++i) {
        // The comma goes before every room but the first, which keeps the array valid JSON.
        rooms += std::string(i ? "," : "") + R"({"roomid":)" + std::to_string(i) + R"(,"roomname":"room)" +
                 std::to_string(i) + R"(","players":)" + std::to_string(i % 4) + R"(,"users":4,"basecoin":1})";
    }
    builder->roomList = rooms + "]";
    Show();
    RecycledList* list = ListOn(builder->roomNode[0].get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), static_cast<std::size_t>(kRooms));
    const float pitch = list->cell.y + list->spacing;
    // Two rows are allowed beyond the view height for those partly visible at the edges. A view of
    // 500 with a pitch of 100 would allow 5 + 2 = 7 rows.
    const std::size_t screenful = static_cast<std::size_t>(std::ceil(list->view->size().y / pitch)) + 2;
    EXPECT_LE(list->rowsBuilt(), screenful);
    EXPECT_EQ(Names(0).front(), "room0 0/4");

    GameObject* last = ScrollToEntry(h, list, kRooms - 1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetComponent<RoomItem>()->roomName->text(), "room99999");
    // The player count is i % 4, and 99999 % 4 is 3.
    EXPECT_EQ(last->GetComponent<RoomItem>()->peopleNum->text(), "3/4");
    // The same limit must hold after scrolling through the whole list, which shows that rows are
    // reused and not added.
    EXPECT_LE(list->rowsBuilt(), screenful);
    // This row showed other rooms before, so the tap checks that its button now joins the room it
    // displays.
    ASSERT_TRUE(Tap(last->FindDeep("btn")));
    GameObject* middle = ScrollToEntry(h, list, 4321);
    ASSERT_NE(middle, nullptr);
    ASSERT_TRUE(Tap(middle->FindDeep("btn")));
    // The request queue sends the first join now and holds the second for its answer.
    auto lines = LinesAfterMarker();
    ASSERT_GE(lines.size(), 1u);
    const std::string first = JoinRoomLine("room99999", "");
    EXPECT_EQ(lines[0], first.substr(0, first.size() - 2));
    // The second join may not have been sent yet, so it is checked through the log and not through
    // the sent lines.
    EXPECT_TRUE(h.log().Contains("当前点击的房间是：room4321"));
    EXPECT_TRUE(h.log().Contains("向服务器发送创建房间请求房间名称：room4321"));
}

TEST_F(RoomList, PersonalRoomsAddedPastAScreenfulAreAllReachable) {
    Show();
    for (int i = 0; i < 300; ++i) personal->messageQueue->Push(R"({"method":"onRoomAdd","roomname":"p)" + std::to_string(i) + R"("})");
    // Deleting p5 leaves 299 rooms and moves each later one up by one place, so p6 is at index 5
    // and p299 at index 298.
    personal->messageQueue->Push(R"({"method":"onRoomDelete","roomname":"p5"})");
    builder->UpdatePersonalRoom();
    h.Frames(1);
    RecycledList* list = ListOn(builder->roomNode[2].get());
    ASSERT_EQ(list->count(), 299u);
    GameObject* last = ScrollToEntry(h, list, 298);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetComponent<RoomItem>()->roomName->text(), "p299");
    // Rows reached by scrolling must stay greyed like the first ones.
    EXPECT_FALSE(last->GetComponent<RoomItem>()->btn->interactable());
    GameObject* sixth = ScrollToEntry(h, list, 5);
    ASSERT_NE(sixth, nullptr);
    EXPECT_EQ(sixth->GetComponent<RoomItem>()->roomName->text(), "p6");  // p5 is gone
}

TEST_F(RoomList, HistoryListsRebuildFromTheirTexts) {
    builder->InitHistroyList(R"([{"winloseI":12,"startTimeT":"08:00"},{"winloseI":-3,"startTimeT":"09:00"}])");
    builder->InitHistroyDetailList(R"([{"winloseI":7,"usernameC":"<b>甲</b>","uidI":5}])");
    h.Frames(1);
    auto* root = builder->histroyRoot.get();
    ASSERT_EQ(ShownRowsOf(root).size(), 2u);
    auto* second = ShownRowsOf(root)[1]->GetComponent<MHistroyItem>();
    EXPECT_EQ(second->timeLabel->text(), "09:00");
    EXPECT_EQ(second->winloseILabel->text(), "-3");
    auto* detail = builder->histroyDetaiRoot->GetChild(0)->GetComponent<MHistroyDetailItem>();
    // Tags in a player name are shown as typed and do not format the label.
    EXPECT_EQ(detail->uname->DisplayedText(), "<b>甲</b>");
    EXPECT_TRUE(h.log().Contains("该历史记录输赢：-3"));
    EXPECT_TRUE(h.log().Contains("该历史记录输赢detail：7"));

    // Each call replaces the rows of the one before, so an empty array clears the two rows above.
    builder->InitHistroyList("[]");
    h.Frames(1);
    EXPECT_TRUE(ShownRowsOf(root).empty());
    EXPECT_TRUE(h.log().Contains("当前玩家没有历史记录"));
    // A text that is not JSON also clears the list: the detail row built earlier is gone, and no
    // exception reaches the caller.
    builder->InitHistroyDetailList("not json");
    h.Frames(1);
    EXPECT_TRUE(ShownRowsOf(builder->histroyDetaiRoot.get()).empty());
}

}  // namespace
}  // namespace mj::test
