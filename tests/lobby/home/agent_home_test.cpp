// The club home against the loopback servlets: each list's URL, rows and texts, the tab race, the room rows' requests, join notices and the bind panel.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "lobby/home/bind_panel.h"
#include "lobby/home/home_rows.h"
#include "lobby/home_fixture.h"
#include "platform/data/texture.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"

namespace mj::test {
namespace {

constexpr const char* kRooms = "GetMyRoomsServlet";
constexpr const char* kAARooms = "GetAARoomServlet";
constexpr const char* kPlayers = "GetRoomPlayersServlet";
constexpr const char* kUsers = "GetMyUsersServlet";
constexpr const char* kReports = "GetDkRoomResultServlet";
constexpr const char* kRank = "GetRankServlet";

// Builds one room as the servlets send it. The arguments do not stand in the order of the JSON
// keys: status comes before way, pay and loc. The name is inserted without escaping, so it must
// not hold quotes or backslashes.
std::string Room(const std::string& name, int code, int playnum, int maxusers, int status, int way = 2, int pay = 2,
                 int loc = 2) {
    return R"({"name":")" + name + R"(","roomcode":)" + std::to_string(code) + R"(,"maxusers":)" +
           std::to_string(maxusers) + R"(,"payway":)" + std::to_string(pay) + R"(,"roomway":)" + std::to_string(way) +
           R"(,"playnum":)" + std::to_string(playnum) + R"(,"loc":)" + std::to_string(loc) + R"(,"status":)" +
           std::to_string(status) + "}";
}

using Home = HomeTest;

TEST_F(Home, AgentSeesHisRoomsInAnswerOrder) {
    // An agentid other than 0 opens the agent's side of the home; with 0 the player's side is
    // shown.
    OnlineGameInfo::agentid = 7;
    Serve(kRooms, "[" + Room("r1", 1111, 1, 4, 0) + "," + Room("r2", 2222, 2, 4, 1) + "]");
    Open();
    ASSERT_TRUE(AwaitLog("这是代理房间的信息："));
    h.Frames(1);

    auto requests = To(kRooms);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Param("id"), std::to_string(kUid));
    // The agent's list is asked for with his uid and c=0. The same servlet with a room code in c
    // gives the details of that room.
    EXPECT_EQ(requests[0].Param("c"), "0");
    auto rows = Rows("roomRootContent");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(TextIn(rows[0], "roomCode"), "1111");
    EXPECT_EQ(TextIn(rows[1], "roomCode"), "2222");
    EXPECT_TRUE(Get("agentObject")->activeSelf());
    EXPECT_FALSE(Get("nomalObject")->activeSelf());
}

TEST_F(Home, PlayersRoomListFollowsTheRoomKind) {
    // The ampersand and the blank must be escaped, or the parameter would end after the first
    // letter.
    OnlineGameInfo::reportTo = std::string("a&b c");
    Serve(kAARooms, "[" + Room("x", 1, 1, 4, 0) + "," + Room("y", 2, 2, 4, 0) + "," + Room("z", 3, 3, 4, 0) + "]");
    struct Case {
        int clickroomway;
        bool asks;
        std::string rawQuery;  // as sent
    };
    // Kinds 0 and 1 ask for nothing, kind 3 asks for the rooms of the player's agent, and kind 4
    // asks without any parameter.
    const Case cases[] = {{0, false, ""}, {1, false, ""}, {3, true, "a=a%26b%20c"}, {4, true, ""}};
    std::size_t asked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clickroomway);
        OnlineGameInfo::clickroomway = c.clickroomway;
        // The log runs on through the cases, so the wait is for one line more than there was
        // before opening.
        int answers = h.log().Count("普通用户的房间信息：");
        // The panel of the previous case is closed before the next opening; on the first pass
        // there is none yet.
        if (panel) panel->SetActive(false);
        Open();
        if (c.asks) {
            ASSERT_TRUE(AwaitLog("普通用户的房间信息：", answers + 1));
            h.Frames(1);
            ++asked;
            auto requests = To(kAARooms);
            ASSERT_EQ(requests.size(), asked);
            EXPECT_EQ(requests.back().query, c.rawQuery);
            EXPECT_EQ(requests.back().Param("a"), c.rawQuery.empty() ? "" : "a&b c");
            auto rows = Rows("NomalUserContent");
            ASSERT_EQ(rows.size(), 3u);  // reverse answer order
            EXPECT_EQ(TextIn(rows[0], "roomname"), "z");
            EXPECT_EQ(TextIn(rows[2], "roomname"), "x");
            EXPECT_EQ(TextIn(rows[0], "Text_UserNum"), "3");
        } else {
            h.Frames(2);
            // asked counts over all cases, so an unchanged number means that this opening sent
            // nothing.
            EXPECT_EQ(To(kAARooms).size(), asked);
            EXPECT_TRUE(Rows("NomalUserContent").empty());
        }
        EXPECT_TRUE(Get("nomalObject")->activeSelf());
        EXPECT_FALSE(Get("agentObject")->activeSelf());
    }
}

TEST_F(Home, MembersShowTheirStateAndNamesAsPlainText) {
    OnlineGameInfo::agentid = 7;
    Serve(kRooms, "[]");
    // The second member comes without cards, which must show as 0. The first one's name holds
    // markup, which must appear as typed instead of turning bold.
    Serve(kUsers, R"([{"uid":11,"name":"<b>阿明</b>","online":1,"cards":5},{"uid":12,"name":"小红","online":0}])");
    Open();
    ASSERT_TRUE(AwaitLog("这是代理房间的信息："));
    // An empty array is a valid answer with no rooms in it, so it must not be logged as an error.
    EXPECT_TRUE(h.log().Count("这是代理房间的错误信息") == 0);
    TapTab(1);
    ASSERT_TRUE(AwaitLog("这是成员信息："));
    h.Frames(1);
    // The members are asked for by the agent's id, 7, unlike the rooms, which go by the uid.
    EXPECT_EQ(To(kUsers).at(0).Param("id"), "7");
    auto rows = Rows("roomRootContent");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(TextIn(rows[0], "id"), "11");
    EXPECT_EQ(TextIn(rows[0], "uname"), "<b>阿明</b>");
    EXPECT_EQ(TextIn(rows[0], "state"), "在线");
    EXPECT_EQ(TextIn(rows[0], "cards"), "5");
    EXPECT_EQ(TextIn(rows[1], "state"), "离线");
    EXPECT_EQ(TextIn(rows[1], "cards"), "0");
    // The off-transition of tab 0 fetched nothing.
    EXPECT_EQ(To(kRooms).size(), 1u);
}

TEST_F(Home, BattleReportsFillTheirSlotsWithinBounds) {
    OnlineGameInfo::agentid = 7;
    Serve(kRooms, "[]");
    // Makes n results with the scores -5, 5, 15 and so on, so that a negative score is covered and
    // each slot has a value of its own.
    auto result = [](int n) {
        std::string out = "[";
        for (int k = 0; k < n; ++k) {
            out += (k ? "," : "") + std::string(R"({"nick":"p)") + std::to_string(k) + R"(","sum":)" +
                   std::to_string(10 * k - 5) + "}";
        }
        return out + "]";
    };
    // Reports 1 and 2 have no results, one lacking the key and one with an empty list. They get no
    // row, so the first row shown is report 3.
    Serve(kReports, R"([{"id":1,"name":"none"},{"id":2,"name":"empty","result":[]},)"
                    R"({"id":3,"name":"six","startTimeT":"2026-12-27 20:00","result":)" + result(6) + "}," +
                        R"({"id":4,"name":"two","result":)" + result(2) + "}]");
    Open();
    ASSERT_TRUE(AwaitLog("这是代理房间的信息："));
    TapTab(3);
    ASSERT_TRUE(AwaitLog("战况列表的数据："));
    h.Frames(1);
    EXPECT_EQ(To(kReports).at(0).Param("id"), std::to_string(kUid));
    auto rows = Rows("roomRootContent");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(TextIn(rows[0], "idText"), "3");
    EXPECT_EQ(TextIn(rows[0], "timeText"), "2026-12-27 20:00");
    auto* six = rows[0]->GetComponent<ZhanKuangItemUI>();
    ASSERT_EQ(six->players.size(), 4u);
    // Six results meet four slots: p0 to p3 are shown with -5, 5, 15 and 25, and the two left over
    // are reported in the log instead of being written past the last slot.
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(six->players[k]->activeSelf()) << k;
        EXPECT_EQ(six->playersName[k]->text(), "p" + std::to_string(k));
        EXPECT_EQ(six->playersScore[k]->text(), std::to_string(10 * k - 5));
    }
    EXPECT_TRUE(h.log().Contains("battle report 3: 6 results for 4 slots"));
    auto* two = rows[1]->GetComponent<ZhanKuangItemUI>();
    EXPECT_EQ(TextIn(rows[1], "roomNameText"), "two");
    EXPECT_TRUE(two->players[1]->activeSelf());
    // Slots without a result are hidden, so two results leave the third and fourth inactive.
    EXPECT_FALSE(two->players[2]->activeSelf());
    EXPECT_FALSE(two->players[3]->activeSelf());
}

TEST_F(Home, RankingShowsMedalsForTheFirstThree) {
    OnlineGameInfo::agentid = 7;
    Serve(kRooms, "[]");
    Serve(kRank, R"([{"name":"a","sum":90},{"name":"b","sum":80},{"name":"c","sum":70},{"name":"d","sum":60},)"
                 R"({"name":"e","sum":-5}])");
    Open();
    ASSERT_TRUE(AwaitLog("这是代理房间的信息："));
    TapTab(4);
    ASSERT_TRUE(AwaitLog("排行榜的数据："));
    h.Frames(1);
    // The club's ranking asks with the agent's id and way=1.
    EXPECT_EQ(To(kRank).at(0).query, "id=7&way=1");
    auto rows = Rows("roomRootContent");
    ASSERT_EQ(rows.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        auto* ui = rows[i]->GetComponent<RankItemUI>();
        // The place number is filled in for all five rows, also for those with a medal; the medal
        // picture is what goes away from the fourth row on.
        EXPECT_EQ(ui->rankText->text(), std::to_string(i + 1));
        EXPECT_EQ(ui->ImgRank->gameObject()->activeSelf(), i < 3);
        if (i < 3) {
            EXPECT_EQ(ui->ImgRank->sprite(), ui->RankSprit[i]);
        }
    }
    EXPECT_EQ(TextIn(rows[4], "sumText"), "-5");
}

TEST_F(Home, AHundredThousandMembersAreAllReachableWithAScreenfulOfRows) {
    OnlineGameInfo::agentid = 7;
    constexpr int kMembers = 100000;
    std::string users = "[";
    // State and cards are derived from the index, so a row can be checked against its number
    // alone. Member 51234 is even and thus offline, and has 51234 % 7 = 1 card.
    for (int i = 0; i < kMembers; ++i) {
        users += std::string(i ? "," : "") + "{\"uid\":" + std::to_string(i) + ",\"name\":\"m" + std::to_string(i) +
                 "\",\"online\":" + std::to_string(i % 2) + ",\"cards\":" + std::to_string(i % 7) + "}";
    }
    Serve(kRooms, "[]");
    Serve(kUsers, users + "]");
    Open();
    ASSERT_TRUE(AwaitLog("这是代理房间的信息："));
    TapTab(1);
    ASSERT_TRUE(AwaitLog("这是成员信息："));
    h.Frames(1);
    RecycledList* list = List("roomRootContent");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), static_cast<std::size_t>(kMembers));
    // The list knows all 100000 entries but builds row objects for one screenful at most; a row
    // per member would fail here.
    EXPECT_LE(list->rowsBuilt(), Screenful(list));
    EXPECT_EQ(TextIn(Rows("roomRootContent").at(0), "id"), "0");

    // Every member is reached by scrolling, each row showing its own member.
    for (int entry : {kMembers - 1, 51234, 3}) {
        SCOPED_TRACE(entry);
        GameObject* row = ScrollToEntry(h, list, static_cast<std::size_t>(entry));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(TextIn(row, "id"), std::to_string(entry));
        EXPECT_EQ(TextIn(row, "uname"), "m" + std::to_string(entry));
        EXPECT_EQ(TextIn(row, "state"), entry % 2 ? "在线" : "离线");
        EXPECT_EQ(TextIn(row, "cards"), std::to_string(entry % 7));
        EXPECT_LE(list->rowsBuilt(), Screenful(list));
    }
    // The shown rows stand in member order.
    auto rows = Rows("roomRootContent");
    // Neighbouring rows must differ by exactly one, so a reused row that kept its old place or its
    // old member would be noticed.
    for (std::size_t k = 1; k < rows.size(); ++k) {
        EXPECT_EQ(std::stoi(TextIn(rows[k], "id")), std::stoi(TextIn(rows[k - 1], "id")) + 1);
    }
    EXPECT_FALSE(h.log().Contains("dropped"));
}

// The player's rooms stand newest first; the oldest, at the end, is reached too, and a row object
// reused for another room acts on that room.
TEST_F(Home, ScrolledRoomRowsActOnTheRoomTheyShow) {
    OnlineGameInfo::agentid = 0;
    OnlineGameInfo::clickroomway = 4;
    constexpr int kRoomsServed = 1000;
    std::string rooms = "[";
    for (int i = 0; i < kRoomsServed; ++i) {
        // Code, players, status, way and loc follow from the index, so that the values found after
        // a tap tell which room the row acted on.
        rooms += std::string(i ? "," : "") + Room("r" + std::to_string(i), 100000 + i, i % 4, 4, i % 2, i % 7, 1, 1 + i % 2);
    }
    Serve(kAARooms, rooms + "]");
    Serve(kPlayers, "[]");
    Open();
    ASSERT_TRUE(AwaitLog("普通用户的房间信息："));
    h.Frames(1);
    RecycledList* list = List("NomalUserContent");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), static_cast<std::size_t>(kRoomsServed));
    EXPECT_LE(list->rowsBuilt(), Screenful(list));
    EXPECT_EQ(TextIn(Rows("NomalUserContent").at(0), "roomname"), "r999");  // the newest first

    // Entry 999 of the reversed list is answer element 0, so r0 with code 100000 is expected.
    GameObject* oldest = ScrollToEntry(h, list, kRoomsServed - 1);
    ASSERT_NE(oldest, nullptr);
    EXPECT_EQ(TextIn(oldest, "roomname"), "r0");
    ASSERT_TRUE(Tap(oldest->FindDeep("btnJoin")));
    EXPECT_EQ(OnlineGameInfo::roomcode.load(), 100000);

    // Entry 500 is element 999 - 500 = 499. Its code is 100499, its way 499 % 7 = 2, and its loc
    // of 2 becomes locway 1.
    GameObject* row = ScrollToEntry(h, list, 500);  // answer element 499
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(TextIn(row, "Text"), "100499");
    ASSERT_TRUE(Tap(row->FindDeep("inviteFriend")));
    EXPECT_EQ(OnlineGameInfo::roomcode.load(), 100499);
    EXPECT_EQ(OnlineGameInfo::way.load(), 499 % 7);
    EXPECT_EQ(OnlineGameInfo::locway.load(), 499 % 2);
    ASSERT_TRUE(Tap(row->FindDeep("btnRelease")));
    auto lines = LinesAfterMarker();
    // Two lines for three taps: joining and releasing send one each, while the invitation sets the
    // globals without sending anything.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], R"({"method":"joinRoomByCode","directTo":"main","code":100000})");
    EXPECT_EQ(lines[1], R"({"name":"r499","method":"responseReleaseRoom","w":0})");
    // On the player's side the details are the players of the room, asked for by its code; the
    // agent's side asks the room servlet instead.
    ASSERT_TRUE(Tap(row->FindDeep("btnDetail")));
    ASSERT_TRUE(AwaitLog("GetRoomPlayersServlet?r=100499信息："));
}

TEST_F(Home, AnAnswerTooLargeToKeepSaysSoOnThePanel) {
    OnlineGameInfo::agentid = 7;
    Serve(kRooms, "[" + Room("r1", 1111, 1, 4, 0) + "]");
    // Blanks between brackets are still a valid empty array, but the two brackets push the body
    // past the limit. Its size is therefore the sole reason to refuse it.
    Serve(kUsers, "[" + std::string(kListAnswerMaxBytes, ' ') + "]");
    Open();
    ASSERT_TRUE(AwaitLog("这是代理房间的信息："));
    h.Frames(1);
    // No notice stands after a good answer, so the text found later must come from the refused
    // one.
    EXPECT_EQ(List("roomRootContent")->notice(), "");
    TapTab(1);
    ASSERT_TRUE(AwaitLog("成员信息获取失败："));
    h.Frames(1);
    EXPECT_TRUE(Rows("roomRootContent").empty());
    RecycledList* list = List("roomRootContent");
    EXPECT_EQ(list->notice(), kListTooLargeText);
    GameObject* notice = list->view->Find("listNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->activeInHierarchy());
    EXPECT_TRUE(h.log().Contains("list answer too large to keep"));
    // The next list clears the notice.
    TapTab(0);
    // The room list is logged for the second time here, the first being from the opening, so the
    // wait asks for two.
    ASSERT_TRUE(AwaitLog("这是代理房间的信息：", 2));
    h.Frames(1);
    EXPECT_EQ(list->notice(), "");
    EXPECT_EQ(Rows("roomRootContent").size(), 1u);
}

TEST_F(Home, AnAnswerOvertakenByAnotherTabIsDropped) {
    OnlineGameInfo::agentid = 7;
    Serve(kRooms, "[" + Room("r1", 1111, 1, 4, 0) + "]");
    // The member list is held back by 400, long enough for the tap on the next tab to overtake it.
    Serve(kUsers, R"([{"uid":11,"name":"late"}])", 200, 400);
    Serve(kReports, R"([{"id":9,"name":"fast","result":[{"nick":"n","sum":1}]}])");
    Open();
    ASSERT_TRUE(AwaitLog("这是代理房间的信息："));
    TapTab(1);
    TapTab(3);
    ASSERT_TRUE(AwaitLog("战况列表的数据："));
    // The drop is logged when the late answer comes in. Checking the rows before that would prove
    // nothing, as the member list could still replace them.
    ASSERT_TRUE(AwaitLog("stale list answer dropped: "));
    h.Frames(2);
    auto rows = Rows("roomRootContent");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(rows[0]->GetComponent<ZhanKuangItemUI>(), nullptr);
    // The overtaken answer is dropped before it is handled as a member list, so the line for one
    // does not appear.
    EXPECT_FALSE(h.log().Contains("这是成员信息："));
}

TEST_F(Home, AFailedOrUnreadableAnswerLeavesTheListEmpty) {
    OnlineGameInfo::agentid = 7;
    struct Case {
        int status;
        std::string body;
        std::string log;
    };
    // Three ways to get no rooms: a failed status, an object where an array is expected, and a
    // room code sent as text. The last two are logged like good answers, so the empty list is what
    // shows that they were not used.
    const Case cases[] = {{500, "oops", "这是代理房间的错误信息："}, {200, R"({"name":"r"})", "这是代理房间的信息："},
                          {200, R"([{"roomcode":"12"}])", "这是代理房间的信息："}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Serve(kRooms, c.body, c.status);
        int before = h.log().Count(c.log);
        if (panel) panel->SetActive(false);
        Open();
        ASSERT_TRUE(AwaitLog(c.log, before + 1));
        h.Frames(1);
        EXPECT_TRUE(Rows("roomRootContent").empty());
    }
}

// Rooms of an agent room: each row's labels, status and actions come from one element.
TEST_F(Home, RoomRowsActOnTheirOwnElement) {
    OnlineGameInfo::agentid = 7;
    // Starts as 2, which neither shared room has, so the 4 and the 3 found later must come from
    // the rows.
    OnlineGameInfo::maxPlayer = 2;
    Serve(kRooms, "[" + Room("r1", 1111, 1, 4, 0) + "]");
    Open();
    ASSERT_TRUE(AwaitLog("这是代理房间的信息："));
    h.Frames(1);
    // The detail answer of room 1111 (same servlet, c = the code).
    Serve(kRooms, "[" + Room("first", 2001, 1, 3, 0, 2, 1, 1) + "," + Room("second", 2002, 4, 4, 1, 4, 4, 2) + "," +
                      Room("third", 2003, 2, 2, 0, 6, 2, 2) + "]");
    ASSERT_TRUE(Tap(Rows("roomRootContent").at(0)->FindDeep("btnDetail")));
    ASSERT_TRUE(AwaitLog("房间详情的数据："));
    h.Frames(1);
    EXPECT_EQ(To(kRooms).back().Param("c"), "1111");
    EXPECT_TRUE(Get("roomDetailPanel")->activeSelf());
    EXPECT_TRUE(Get("CloseBtn")->activeSelf());

    auto rows = Rows("roomDetailContent");
    ASSERT_EQ(rows.size(), 3u);
    const char* names[] = {"first", "second", "third"};
    const char* codes[] = {"2001", "2002", "2003"};
    const char* playing[] = {"1", "4", "2"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(TextIn(rows[i], "roomname"), names[i]);
        EXPECT_EQ(TextIn(rows[i], "Text"), codes[i]);
        EXPECT_EQ(TextIn(rows[i], "Text_UserNum"), playing[i]);
    }
    auto* home0 = HomeMessage::_instance;
    ASSERT_NE(home0, nullptr);
    // Status 1 shows the playing picture and status 0 the other one; the rows are compared with
    // the sprites held by the panel.
    EXPECT_EQ(rows[1]->FindDeep("Img_Status")->GetComponent<Image>()->sprite(), home0->GameStatusPlaying);
    EXPECT_EQ(rows[0]->FindDeep("Img_Status")->GetComponent<Image>()->sprite(), home0->GameStatusOver);

    // Share the second room: its code, rule, location and length.
    ASSERT_TRUE(Tap(rows[1]->FindDeep("inviteFriend")));
    EXPECT_EQ(OnlineGameInfo::roomcode.load(), 2002);
    EXPECT_EQ(OnlineGameInfo::way.load(), 4);
    EXPECT_EQ(OnlineGameInfo::locway.load(), 1);
    EXPECT_EQ(OnlineGameInfo::pay.load(), 4);
    EXPECT_EQ(OnlineGameInfo::maxPlayer.load(), 4);
    // A three-seat room: its invitation counts hands, not circles.
    ASSERT_TRUE(Tap(rows[0]->FindDeep("inviteFriend")));
    EXPECT_EQ(OnlineGameInfo::roomcode.load(), 2001);
    EXPECT_EQ(OnlineGameInfo::maxPlayer.load(), 3);
    EXPECT_EQ(OnlineGameInfo::locway.load(), 0);

    // Three actions on two rows, in mixed order. The lines below must name the room of the tapped
    // row and come in the order of the taps.
    ASSERT_TRUE(Tap(rows[2]->FindDeep("btnRelease")));
    ASSERT_TRUE(Tap(rows[0]->FindDeep("clearRoomHistory")));
    ASSERT_TRUE(Tap(rows[2]->FindDeep("btnJoin")));
    auto lines = LinesAfterMarker();
    // The first line stems from opening the details, which also asks over the socket. The two
    // shares add none, so four lines remain.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], R"({"roomName":"r1","method":"getRoomInfo"})");
    EXPECT_EQ(lines[1], R"({"name":"third","method":"responseReleaseRoom","w":0})");
    // Releasing a room and clearing its history use the same method and differ in w: 0 releases, 1
    // clears.
    EXPECT_EQ(lines[2], R"({"name":"first","method":"responseReleaseRoom","w":1})");
    EXPECT_EQ(lines[3], R"({"method":"joinRoomByCode","directTo":"main","code":2003})");
    EXPECT_EQ(OnlineGameInfo::roomcode.load(), 2003);
}

TEST_F(Home, PlayersOfARoomWithTheirHeads) {
    OnlineGameInfo::agentid = 0;
    OnlineGameInfo::clickroomway = 4;
    Serve(kAARooms, "[" + Room("aa", 3456, 2, 4, 1) + "]");
    // The odd width of 6 serves as a mark: the placeholder is not that wide, so the width tells
    // whether the download has been shown.
    auto png = std::make_shared<Texture>(6, 5)->EncodeToPNG();
    ASSERT_TRUE(png);
    http.ServeBytes("/head/1.png", std::string(png.value().begin(), png.value().end()), "image/png");
    Serve(kPlayers, R"([{"username":"甲","head":")" + http.Url("/head/1.png") + R"("},{"username":"乙","head":")" +
                        http.Url("/head/missing.png") + R"("}])");
    Open();
    ASSERT_TRUE(AwaitLog("普通用户的房间信息："));
    h.Frames(1);
    ASSERT_TRUE(Tap(Rows("NomalUserContent").at(0)->FindDeep("btnDetail")));
    ASSERT_TRUE(AwaitLog("GetRoomPlayersServlet?r=3456信息："));
    // The second head does not exist on the server. Waiting for its failure makes sure that its
    // row is judged after the download has ended, when it still has to show the placeholder.
    ASSERT_TRUE(AwaitLog("头像问题：fail to download head image"));
    auto rows = Rows("roomDetailContent");
    ASSERT_EQ(rows.size(), 2u);
    auto* first = rows[0]->GetComponent<RoomplayerItemUI>();
    // The picture comes in some time after the row is built, so its width is awaited and not read
    // once.
    ASSERT_TRUE(h.Await([&] {
        auto t = first->iconImage->texture();
        return t && t->width() == 6;
    }));
    EXPECT_EQ(To(kPlayers).at(0).Param("r"), "3456");
    EXPECT_EQ(TextIn(rows[0], "nameText"), "甲");
    EXPECT_EQ(TextIn(rows[1], "nameText"), "乙");
    EXPECT_NE(rows[1]->GetComponent<RoomplayerItemUI>()->iconImage->texture()->width(), 6);
}

TEST_F(Home, JoinNoticesAreKeptWithoutAPanelAndListedInArrivalOrder) {
    // The hook is installed while no panel exists, so the two notices that follow can go nowhere
    // but into the static list.
    HomeMessage::InstallJoinNoticeHook();
    ASSERT_TRUE(DeliverLine(R"({"method":"onJoinRoomOtherUser","uid":31,"nick":"<i>甲</i>","roomcode":1234})"));
    ASSERT_TRUE(DeliverLine(R"({"method":"onJoinRoomOtherUser","uid":32,"nick":"乙","roomcode":1234})"));
    ASSERT_EQ(MessagesList::messageList.size(), 2u);

    OnlineGameInfo::agentid = 7;
    Serve(kRooms, "[]");
    Open();
    // Notices stored before the opening do not light the red tag; the third one, which arrives
    // while the panel is open, does.
    EXPECT_FALSE(Get("newMsgRedTag")->activeSelf());
    ASSERT_TRUE(DeliverLine(R"({"method":"onJoinRoomOtherUser","uid":33,"nick":"丙","roomcode":1})"));
    EXPECT_TRUE(Get("newMsgRedTag")->activeSelf());

    // Opening tab 2 counts as reading: the tag goes out and all three notices are listed, oldest
    // first.
    TapTab(2);
    EXPECT_FALSE(Get("newMsgRedTag")->activeSelf());
    EXPECT_TRUE(Get("roomDetailPanel")->activeSelf());
    auto rows = Rows("roomDetailContent");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(TextIn(rows[0], "text"), "微信用户<i>甲</i>(31)申请加入不成功");
    EXPECT_EQ(TextIn(rows[1], "text"), "微信用户乙(32)申请加入不成功");
    EXPECT_EQ(TextIn(rows[2], "text"), "微信用户丙(33)申请加入不成功");

    // Emptying keeps the rows shown until tab 2 is built again.
    ASSERT_TRUE(Tap(Get("btnClearMessages")));
    EXPECT_TRUE(MessagesList::messageList.empty());
    EXPECT_EQ(Rows("roomDetailContent").size(), 3u);
    // Leaving the tab and coming back builds it again, this time from the emptied list.
    TapTab(0);
    TapTab(2);
    h.Frames(1);
    EXPECT_TRUE(Rows("roomDetailContent").empty());
}

// One bound for the join notices: the store keeps the newest and logs each notice it drops; tab 2 lists all it keeps.
TEST_F(Home, JoinNoticesPastTheBoundDropTheOldestWithALogLine) {
    // Three more than the bound of 200, so 203 are added. The uids 1 to 3 must go, 4 becomes the
    // oldest and 203 stays as the newest.
    const int stored = static_cast<int>(MessagesList::kMaxMessages) + 3;
    for (int uid = 1; uid <= stored; ++uid) {
        onJoinRoomOtherUser item;
        item.uid = uid;
        item.nick = "n" + std::to_string(uid);
        HomeMessage::AddMessage(item);
    }
    ASSERT_EQ(MessagesList::messageList.size(), MessagesList::kMaxMessages);
    EXPECT_EQ(MessagesList::messageList.front().uid, 4);
    EXPECT_EQ(h.log().Count("join notices: more than 200 kept; the oldest"), 3);
    EXPECT_TRUE(h.log().Contains("the oldest (uid 3) dropped"));

    OnlineGameInfo::agentid = 7;
    Serve(kRooms, "[]");
    Open();
    TapTab(2);
    RecycledList* list = List("roomDetailContent");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), MessagesList::kMaxMessages);
    EXPECT_LE(list->rowsBuilt(), Screenful(list));
    EXPECT_EQ(TextIn(Rows("roomDetailContent").at(0), "text"), "微信用户n4(4)申请加入不成功");
    // Index 199 is the last entry kept and must show uid 203; the newest notice has to survive the
    // drops.
    GameObject* last = ScrollToEntry(h, list, MessagesList::kMaxMessages - 1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(TextIn(last, "text"), "微信用户n" + std::to_string(stored) + "(" + std::to_string(stored) + ")申请加入不成功");
}

// A shared room's "loc" is checked as the join's is: a value out of range leaves the location way alone.
TEST_F(Home, ASharedRoomsLocationIsRangeChecked) {
    OnlineGameInfo::agentid = 0;
    OnlineGameInfo::clickroomway = 4;
    struct Case {
        int loc;
        int locway;  // after the share; -7: unchanged
    };
    // A loc in range is stored less one, so even 0 is taken and gives -1. The two ends of int are
    // included because subtracting one from INT_MIN before the check would overflow.
    const Case cases[] = {{1, 0}, {2, 1}, {0, -1}, {INT_MIN, -7}, {-1, -7}, {145, -7}, {INT_MAX, -7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loc);
        Serve(kAARooms, "[" + Room("r", 4242, 1, 4, 0, 2, 1, c.loc) + "]");
        int answers = h.log().Count("普通用户的房间信息：");
        if (panel) panel->SetActive(false);
        Open();
        ASSERT_TRUE(AwaitLog("普通用户的房间信息：", answers + 1));
        h.Frames(1);
        // -7 marks an untouched value: none of the accepted cases can give it, so finding it
        // afterwards means that the share did not write the location way.
        OnlineGameInfo::locway = -7;
        ASSERT_TRUE(Tap(Rows("NomalUserContent").at(0)->FindDeep("inviteFriend")));
        EXPECT_EQ(OnlineGameInfo::locway.load(), c.locway);
        EXPECT_EQ(OnlineGameInfo::roomcode.load(), 4242);
        if (c.locway == -7) {
            EXPECT_TRUE(h.log().Contains("room row: loc out of range: " + std::to_string(c.loc)));
        }
    }
}

TEST_F(Home, BindPanelSendsOnlyWholeUserIds) {
    OnlineGameInfo::agentid = 7;
    Serve(kRooms, "[]");
    Open();
    ASSERT_TRUE(Tap(Get("btnBind")));
    ASSERT_TRUE(Get("bindPanel")->activeSelf());
    auto* field = Get("inputFile")->GetComponent<InputField>();
    struct Case {
        std::string typed;
        const char* button;
        std::string line;  // empty: nothing sent, the text stays
    };
    // Empty text, a trailing letter and a number beyond the range of int must send nothing; in
    // particular 1024x must not pass as 1024. Binding and unbinding use the same message and
    // differ in way, 1 and 2.
    const Case cases[] = {
        {"", "btnBindUser", ""},
        {"1024x", "btnBindUser", ""},
        {"99999999999", "btnBindUser", ""},
        {"1024", "btnBindUser", R"({"id":1024,"method":"responseAgentUser","way":1})"},
        {"77", "btnUnbindUser", R"({"id":77,"method":"responseAgentUser","way":2})"},
    };
    std::size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        field->SetText(c.typed);
        ASSERT_TRUE(Tap(Get(c.button)));
        auto lines = LinesAfterMarker();
        if (c.line.empty()) {
            // The lines add up over the cases, so a refused entry leaves the count where it was.
            // Its text stays in the field to be corrected, while a sent one is cleared.
            EXPECT_EQ(lines.size(), sent);
            EXPECT_EQ(field->text(), c.typed);
        } else {
            ASSERT_EQ(lines.size(), ++sent);
            EXPECT_EQ(lines.back(), c.line);
            EXPECT_EQ(field->text(), "");
        }
    }
}

TEST_F(Home, InstanceIsClearedWhenThePanelGoes) {
    Serve(kRooms, "[]");
    OnlineGameInfo::agentid = 7;
    Open();
    EXPECT_EQ(HomeMessage::_instance, home);
    DestroyImmediate(panel);
    // The pointer is cleared along with the object, since it would otherwise point at a destroyed
    // panel.
    panel = nullptr;
    // A pointer left standing would make the next notice reach for the destroyed panel, and
    // notices can arrive at any time.
    EXPECT_EQ(HomeMessage::_instance, nullptr);
    // A notice still goes to the list.
    ASSERT_TRUE(DeliverLine(R"({"method":"onJoinRoomOtherUser","uid":5,"nick":"x","roomcode":1})"));
    EXPECT_EQ(MessagesList::messageList.size(), 1u);
}

}  // namespace
}  // namespace mj::test
