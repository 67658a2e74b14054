// The table controller through the real dispatch and table queue: one line per frame, the repeat drop,
// the backlog reconnect, seating, joins and leaves, the buy-mouth rule and the recorded four-player hand.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "connection/signin/cookie_helper.h"
#include "connection/socket/line_framer.h"
#include "platform/net/network.h"
#include "table/seats/player_fetch_card.h"
#include "table/seats/player_out_bone.h"
#include "table/seats/player_pg.h"
#include "table/seats/player_ui_item.h"
#include "table/table_fixture.h"

namespace mj::test {
namespace {

// Drives the table controller with server lines and checks its queue, seats, buttons, labels and
// scene changes. A line normally travels from the test server through the socket dispatch into
// ui->messageQueue, from which the controller takes one per frame and compares it with oldInfo
// before acting on it. Controller tests build their own lines, log the executed ones in seen and
// can pile lines up by disabling the controller; RecordedHand tests replay slices of a recording
// and let time pass for the delayed effects. Server seats and on-screen views are different
// numberings, and view 0 is the own player.
std::string ReadyLine(int index) {
    return R"({"method":"onShowReady","index":)" + std::to_string(index) + R"(,"number":1})";
}

// A room-join line: `seated` members in server seats 0.., the own player at `ownPos`.
std::string RoomJoinLine(int ownPos, int seated, int maxUsers, int way = 1) {
    // The member at ownPos gets the fixture's uid and the others 2000 plus their seat, so ownPos
    // must be below seated or nobody in the line is the own player. Seat 0 is marked as the room's
    // owner, and index equals pos throughout.
    std::string members;
    for (int p = 0; p < seated; ++p) {
        int uid = p == ownPos ? TableTest::kUid : 2000 + p;
        if (!members.empty()) members += ",";
        members += R"({"uid":)" + std::to_string(uid) + R"(,"isready":false,"index":)" + std::to_string(p) +
                   R"(,"pos":)" + std::to_string(p) + R"(,"doubletype":0,"username":"p)" + std::to_string(p) +
                   R"(","head":"","credit":100,"readyrun":false,"readydismiss":false,"isowner":)" +
                   (p == 0 ? "true" : "false") + "}";
    }
    return R"({"method":"onRoomJoin","status":1,"way":)" + std::to_string(way) + R"(,"dou":0,"pay":1,"maxusers":)" +
           std::to_string(maxUsers) + R"(,"loc":1,"playway":1,"roomstatus":0,"other":[)" + members + "]}";
}

std::string UserJoinLine(int uid, int pos, const std::string& name = "new") {
    return R"({"method":"onUserJoin","uid":)" + std::to_string(uid) + R"(,"uname":")" + name +
           R"(","head":0,"credit":50,"pos":)" + std::to_string(pos) + "}";
}

std::string UserLeaveLine(int uid, int pos) {
    return R"({"method":"onUserLeave","uid":)" + std::to_string(uid) + R"(,"uname":"x","head":0,"credit":0,"pos":)" +
           std::to_string(pos) + "}";
}

class Controller : public TableTest {
protected:
    // The event also fires for lines that turn out to be unreadable, but not for a dropped repeat
    // or a discarded backlog. That makes seen the measure of what got past those two checks.
    Controller() {
        m->OnExecuteEvent.AddListener([this](const std::string& line) { seen.push_back(line); });
    }

    // Lets `n` lines pile up in the table queue while the controller waits.
    void Pile(const std::vector<std::string>& lines) {
        // The controller is off until every line has arrived; otherwise it would take some of them
        // during the wait and the backlog would never reach its full size. The count is compared
        // for equality, so the queue has to be empty when this is called.
        m->SetEnabled(false);
        std::string bytes;
        for (const std::string& l : lines) bytes += l + "\r\n";
        ASSERT_TRUE(server.Send(bytes));
        ASSERT_TRUE(Await([&] { return ui->messageQueue->Count() == lines.size(); }));
        m->SetEnabled(true);
    }

    // Takes a view number, not a server seat, and gives null for a view nobody sits at.
    PlayerUIItem* PlateAt(int display) { return Seat(display)->plate(); }

    std::vector<std::string> seen;
};

TEST_F(Controller, TakesOneLinePerFrameInArrivalOrder) {
    // Neighbouring lines differ, as a repeat would be dropped and the count of executed lines
    // would fall behind the frames.
    std::vector<std::string> lines{ReadyLine(0), ReadyLine(1), R"({"method":"onShowDismiss","index":3,"number":1})",
                                   ReadyLine(2)};
    Pile(lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A step of zero seconds runs the controller's frame without moving any timer on.
        h.engine().StepFrames(1, 0.0f);
        ASSERT_EQ(seen.size(), i + 1) << "frame " << i;
        EXPECT_EQ(seen.back(), lines[i]);
        EXPECT_EQ(m->oldInfo, lines[i]);
        EXPECT_EQ(ui->messageQueue->Count(), lines.size() - i - 1);
    }
    // Further frames on an empty queue must not execute the last line again.
    h.engine().StepFrames(3, 0.0f);
    EXPECT_EQ(seen, lines);
}

TEST_F(Controller, DropsARepeatedLineUntilContinueGameErrorClearsIt) {
    const std::string a = ReadyLine(3);
    Pile({a, a});
    // Both copies are consumed, one per frame, but only the first is executed.
    h.engine().StepFrames(2, 0.0f);
    EXPECT_EQ(seen, std::vector<std::string>{a});
    EXPECT_TRUE(h.log().Contains("与上一次接受的消息一样"));

    const std::string error = R"({"method":"onContinueGameError","message":"no cards"})";
    Send({error, a});
    EXPECT_EQ(seen, (std::vector<std::string>{a, error, a}));
    EXPECT_TRUE(h.log().Contains("房卡不足，续房失败"));

    // A closed connection forgets the last line too.
    loom->CloseConnect();
    // With the remembered line gone, the first line of a new connection cannot be mistaken for a
    // repeat.
    EXPECT_EQ(m->oldInfo, "");
}

TEST_F(Controller, ThirtyFiveWaitingLinesAreHandledOnePerFrame) {
    std::vector<std::string> lines;
    // The running number makes each line different from the one before, so the repeat check stays
    // out of the way, and index 9 belongs to no seat.
    for (int i = 0; i < 35; ++i) lines.push_back(R"({"method":"onShowReady","index":9,"number":)" + std::to_string(i) + "}");
    Pile(lines);
    h.engine().StepFrames(1, 0.0f);
    EXPECT_EQ(seen.size(), 1u);
    // 35 is the largest backlog that is still worked off normally: one line is handled, 34 remain,
    // and the connection stays open.
    EXPECT_EQ(ui->messageQueue->Count(), 34u);
    EXPECT_TRUE(loom->isConnect());
    h.engine().StepFrames(34, 0.0f);
    EXPECT_EQ(seen, lines);
    EXPECT_EQ(server.connectionCount(), 1);
}

TEST_F(Controller, ThirtySixWaitingLinesCloseConnectAndSignInAgain) {
    Network::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    // The hash and the cookie are what the new login line is recognised by further down. They are
    // shared state that outlives the connection, which is why signing in again needs no user
    // action.
    OnlineGameInfo::finalstr = "HASH36";
    OnlineGameInfo::timestamp = "1700000036";
    CookieHelper::SaveCookie("player36");
    std::vector<std::string> lines;
    for (int i = 0; i < 36; ++i) lines.push_back(R"({"method":"onShowReady","index":9,"number":)" + std::to_string(i) + "}");
    Pile(lines);
    // One more line than in the previous test tips the balance: a single frame empties the queue
    // without executing anything and starts the reconnect.
    h.engine().StepFrames(1, 0.0f);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(ui->messageQueue->Count(), 0u);
    EXPECT_TRUE(h.log().Contains("因为长时间后台导致后台消息过多，断开重连"));
    ASSERT_TRUE(server.WaitForConnections(2));
    EXPECT_TRUE(server.WaitForClosed(0));
    ASSERT_TRUE(server.WaitForLineContaining("\"method\":\"login\""));
    // Connection 0 is the one that was closed, so the login is looked for in the lines of
    // connection 1, where it has to be the first.
    std::vector<std::string> second = server.LinesOf(1);
    ASSERT_FALSE(second.empty());
    EXPECT_NE(second.front().find("player36"), std::string::npos) << second.front();
    EXPECT_NE(second.front().find("HASH36"), std::string::npos);
    // The reachability override and the cookie are global and would otherwise leak into the tests
    // that follow.
    Network::SetReachabilityOverride(std::nullopt);
    CookieHelper::DeleteCookie();
}

// The table queue's bound leaves room for the backlog of the longest lines the connection passes.
TEST_F(Controller, ThirtySixOfTheLongestLinesStillCloseConnectAndSignInAgain) {
    Network::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    OnlineGameInfo::finalstr = "HASH36";
    OnlineGameInfo::timestamp = "1700000036";
    CookieHelper::SaveCookie("player36");
    // One read buffer below the limit of what the line framer will hold for an unfinished line.
    const std::size_t longest = LineFramer::kMaxPending - TestLoom::kReadBufferSize;
    std::vector<std::string> lines;
    for (int i = 0; i < 36; ++i) {
        std::string line = R"({"method":"onShowReady","index":9,"number":)" + std::to_string(i) + R"(,"pad":")";
        // Leaves room for the closing quote and brace, so each line comes out at exactly the
        // longest length: for a length of 100 the padding would stop at 98 and the last two
        // characters complete it.
        line.resize(longest - 2, 'p');
        lines.push_back(line + "\"}");
    }
    Pile(lines);
    h.engine().StepFrames(1, 0.0f);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(h.log().Contains("因为长时间后台导致后台消息过多，断开重连"));
    // If the queue refused lines for lack of room, the count would stop short of 36 and the
    // reconnect would not be triggered.
    EXPECT_FALSE(h.log().Contains("SocketMessageUI full"));
    ASSERT_TRUE(server.WaitForConnections(2));
    ASSERT_TRUE(server.WaitForLineContaining("\"method\":\"login\""));
    Network::SetReachabilityOverride(std::nullopt);
    CookieHelper::DeleteCookie();
}

TEST_F(Controller, AHandlerThatClosesTheConnectionDoesNotHoldTheQueue) {
    // "ForceOutTheGame" closes the connection, which empties the queues, from
    // inside the handler, then signs in again; nothing hangs and the queue
    // takes the lines of the new connection.
    OnlineGameInfo::finalstr = "HASHF";
    OnlineGameInfo::timestamp = "1700000001";
    CookieHelper::SaveCookie("forced");
    // The two ready lines are still waiting when the first handler closes the connection. They
    // belong to the old connection and are thrown away with it, so seen stays at one.
    Pile({R"({"method":"ForceOutTheGame"})", ReadyLine(0), ReadyLine(1)});
    h.engine().StepFrames(1, 0.0f);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(ui->messageQueue->Count(), 0u);
    ASSERT_TRUE(server.WaitForConnections(2));
    ASSERT_TRUE(server.WaitForLineContaining("\"method\":\"login\""));
    EXPECT_NE(server.LinesOf(1).front().find("forced"), std::string::npos);
    Send(ReadyLine(2));
    EXPECT_EQ(seen.back(), ReadyLine(2));
    CookieHelper::DeleteCookie();
}

TEST_F(Controller, SeatsRotateSoTheOwnPlayerSitsAtTheBottom) {
    struct Case {
        int own, seated, maxUsers;
    };
    // Own seat, members present and room size. The cases share one table, so each join also has to
    // clear what the one before left: after the full rooms, three of four must leave seat 3
    // without a plate. The case listed twice sends an identical line, which the repeat check
    // drops, and its checks then run on the table as it stands.
    const std::vector<Case> cases{{0, 2, 2}, {1, 2, 2}, {0, 3, 3}, {2, 3, 3}, {0, 4, 4}, {1, 4, 4},
                                  {2, 4, 4}, {3, 4, 4}, {3, 4, 4}, {2, 3, 4}, {1, 2, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE("own " + std::to_string(c.own) + ", " + std::to_string(c.seated) + " of " +
                     std::to_string(c.maxUsers));
        if (c.own >= c.seated) continue;
        Send(RoomJoinLine(c.own, c.seated, c.maxUsers));
        EXPECT_EQ(OnlineGameInfo::pos.load(), c.own);
        EXPECT_EQ(OnlineGameInfo::maxPlayer.load(), c.maxUsers);
        EXPECT_EQ(m->currentNum, c.seated);
        // The offset is 4 for own seat 0, not 0, so code that uses it needs a modulo.
        EXPECT_EQ(TableTimer::_instance->offset, 4 - c.own);
        for (int i = 0; i < 4; ++i) {
            // The rotation is always over four places, even in smaller rooms. With own seat 2 the
            // views show seats 2, 3, 0, 1; in a room of two with own seat 1, the other player is
            // at view 3 and views 1 and 2 stay empty.
            const int pos = (i + c.own) % 4;
            EXPECT_EQ(Seat(i)->pos, pos) << "view " << i;
            EXPECT_EQ(Seat(i)->index, pos) << "view " << i;
            // This list is indexed by server seat, while the node it holds belongs to the view
            // where that seat is shown.
            EXPECT_EQ(m->playerUInodeList[pos].get(), Seat(i)->gameObject()->Find("ui_root"));
            const bool seated = pos < c.seated;
            ASSERT_EQ(PlateAt(i) != nullptr, seated) << "view " << i;
            EXPECT_EQ(Seat(i)->uid, seated ? (pos == c.own ? kUid : 2000 + pos) : 0);
            if (seated) {
                EXPECT_EQ(PlateAt(i)->playerName.get()->text(), "p" + std::to_string(pos));
            }
        }
        // An early start needs at least two players and a free seat, so only the last two cases
        // show the button.
        EXPECT_EQ(Shown(m->earlyReadyBtn), c.seated > 1 && c.seated < c.maxUsers);
        EXPECT_EQ(Shown(m->shareBtn), c.seated < c.maxUsers);
        // The number in the room name is the uid of the owner, who sits at seat 0; that is the own
        // uid only when the own player sits there.
        EXPECT_EQ(OnlineGameInfo::creatRoom.get(), "room_" + std::to_string(c.own == 0 ? kUid : 2000));
    }
}

TEST_F(Controller, JoinsAndLeavesKeepPlatesAndSeatsInStep) {
    // With own seat 1 a server seat is shown at view (pos + 3) % 4, so seat 2 goes to view 1 and
    // seat 3 to view 2.
    Send(RoomJoinLine(1, 2, 4));  // own at server seat 1: view 0; seat 0 is view 3
    ASSERT_EQ(PlateAt(1), nullptr);

    // Another player at server seat 2 (view 1); seat 3 hides the invite button.
    Send(UserJoinLine(3002, 2, "阿梅"));
    ASSERT_NE(PlateAt(1), nullptr);
    EXPECT_EQ(PlateAt(1)->playerName.get()->text(), "阿梅");
    EXPECT_EQ(Seat(1)->uid, 3002);
    EXPECT_EQ(Seat(1)->uname, "阿梅");
    EXPECT_TRUE(Shown(m->shareBtn));
    Send(UserJoinLine(3003, 3, "大刘"));
    EXPECT_FALSE(Shown(m->shareBtn));
    EXPECT_EQ(m->currentNum, 4);

    // A second join for a taken seat keeps the plate; an own-uid join only moves the own seat number.
    Send(UserJoinLine(3009, 2, "别人"));
    EXPECT_EQ(PlateAt(1)->playerName.get()->text(), "阿梅");
    Send(UserJoinLine(kUid, 1, "我"));
    EXPECT_EQ(OnlineGameInfo::pos.load(), 1);

    // Seats outside 0..3 are logged and skipped.
    Send(UserJoinLine(3010, 7));
    Send(UserLeaveLine(3010, -2));
    EXPECT_TRUE(h.log().Contains("seat out of range: 7"));

    // The player at seat 2 leaves: no plate, no uid, name or ready flag.
    Send(R"({"method":"onShowReady","index":2,"number":1})");
    EXPECT_TRUE(Seat(1)->readyUI.get()->activeSelf());
    // Set by hand so that the leave has two separate things to clear, the flag and the visible
    // mark.
    Seat(1)->isReady = true;
    Send(UserLeaveLine(3002, 2));
    // The plate is looked at one frame after the leave line.
    h.Frames(1);
    EXPECT_EQ(PlateAt(1), nullptr);
    EXPECT_EQ(Seat(1)->uid, 0);
    EXPECT_EQ(Seat(1)->uname, "");
    EXPECT_FALSE(Seat(1)->isReady);
    EXPECT_FALSE(Seat(1)->readyUI.get()->activeSelf());
    // Four minus the one who left. The join for the taken seat and the two lines with seats out of
    // range have not changed the count.
    EXPECT_EQ(m->currentNum, 3);

    // Marks for the empty seat reach nothing that is gone.
    Send({R"({"method":"ShowUserTing","pos":2})", R"({"method":"onShowBuy","index":2,"mouths":"0=1"})",
          R"({"method":"onShowDismiss","index":2,"number":1})"});
    EXPECT_EQ(PlateAt(1), nullptr);
    EXPECT_EQ(PlayerOutBone::CountSeatedPlayers(), 3);
}

TEST_F(Controller, BuyMouthPanelIsOfferedToEverySeatedPlayerOnceTheRoomIsFull) {
    // The scene may come without this panel, so one is made and hidden first; otherwise its
    // appearance could not be observed.
    if (!m->maizuiPanel.get()) m->maizuiPanel = Handle<GameObject>(GameObject::Create("maizuiPanel"));
    m->maizuiPanel.get()->SetActive(false);
    const std::string start =
        R"({"method":"onStartProcess","players":[{"uid":2000,"index":0,"pos":0},{"uid":1001,"index":1,"pos":1},)"
        R"({"uid":3002,"index":2,"pos":2},{"uid":3003,"index":3,"pos":3}]})";
    // The own player came in second; two more fill the room after that.
    Send({RoomJoinLine(1, 2, 4, 2), UserJoinLine(3002, 2), UserJoinLine(3003, 3), start});
    EXPECT_TRUE(Shown(m->maizuiPanel));
    // The flag remembers that the offer was made, and it is what keeps a later call from opening
    // the panel again.
    EXPECT_TRUE(m->isMaiZuiShow);
    // Another player's choice shows on that plate and leaves the own panel open.
    Send(R"({"method":"onShowBuy","index":2,"mouths":"0=2;1=0"})");
    EXPECT_TRUE(Shown(m->maizuiPanel));
    // The choice is kept on the seat as the raw text of the line.
    EXPECT_EQ(Seat(1)->mouth, "0=2;1=0");
    // Once only: the own choice hides it and a later start does not bring it back.
    Send(R"({"method":"onShowBuy","index":1,"mouths":"0=1;1=0"})");
    EXPECT_FALSE(Shown(m->maizuiPanel));
    EXPECT_EQ(Seat(0)->mouth, "0=1;1=0");
    // Called directly with the room still full and the rule set unchanged, so only the earlier
    // offer can keep the panel closed.
    m->ShowMaiZuiPanel();
    EXPECT_FALSE(Shown(m->maizuiPanel));

    // A rule set without buying hides it; a room not yet full does not show it.
    m->isMaiZuiShow = false;
    // Three of four players with a rule set that has buying: the free seat alone has to hold the
    // panel back.
    Send(RoomJoinLine(1, 3, 4, 2));
    m->ShowMaiZuiPanel();
    EXPECT_FALSE(Shown(m->maizuiPanel));
    OnlineGameInfo::way = 1;
    // Now the room counts as full, which leaves the rule set without buying as the only reason to
    // stay hidden.
    m->currentNum = 4;
    m->ShowMaiZuiPanel();
    EXPECT_FALSE(Shown(m->maizuiPanel));
}

TEST_F(Controller, LabelsFollowTheRoomAndTheHand) {
    struct Pay {
        int code, maxPlayer;
        const char* label;
    };
    // In a room of four, the codes 1, 2 and 4 have names of their own; with two or three players
    // the label is four hands per code step, so 2 gives 8局 and 4 gives 16局. The player count is
    // read by SetPayWayUI and has to be set before the call.
    for (const Pay& p : std::vector<Pay>{{1, 4, "1圈"}, {2, 4, "2圈"}, {4, 4, "1将"}, {1, 3, "4局"}, {2, 2, "8局"},
                                         {4, 3, "16局"}}) {
        OnlineGameInfo::maxPlayer = p.maxPlayer;
        m->SetPayWayUI(p.code);
        EXPECT_EQ(TextOf(m->payWayText), p.label) << p.code << "/" << p.maxPlayer;
    }
    // A code without a label leaves the text alone: 16局 is what the last case wrote, not four
    // times 3.
    m->SetPayWayUI(3);
    EXPECT_EQ(TextOf(m->payWayText), "16局");
    // 1 to 4 stand for the winds in turn, of which 3 is not tried here. 0, 5 and the negative
    // value all show 东.
    for (auto [times, wind] : std::vector<std::pair<int, const char*>>{{0, "东"}, {1, "东"}, {2, "南"}, {4, "北"},
                                                                       {5, "东"}, {-3, "东"}}) {
        m->ShowLingDXNB(times);
        EXPECT_EQ(TextOf(m->ling), wind) << times;
    }
}

TEST_F(Controller, UnreadableAndUnknownLinesAreConsumedAndLogged) {
    // Lines the socket dispatch would not route, put into the table queue as they are.
    m->SetEnabled(false);
    // In order: broken JSON, an object without a method, a seat that is not a number, an unknown
    // method, and a good line. The good one at the end shows that the bad ones before it did not
    // stop the controller.
    for (const char* l : {"not json", R"({"no":"method"})", R"({"method":"ShowUserOutBone","pos":"x"})",
                          R"({"method":"noSuchMethod"})", R"({"method":"onShowReady","index":0,"number":1})"}) {
        ui->messageQueue->Push(l);
    }
    m->SetEnabled(true);
    // Five frames for five lines: a bad line costs one frame like any other.
    h.engine().StepFrames(5, 0.0f);
    EXPECT_EQ(ui->messageQueue->Count(), 0u);
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(m->oldInfo, ReadyLine(0));
    EXPECT_TRUE(h.log().Contains("table line unreadable"));
    EXPECT_TRUE(h.log().Contains("table line is not a JSON object"));
    EXPECT_TRUE(h.log().Contains("table line without a method"));
}

// The recorded four-player hand, played as the server sent it.
class RecordedHand : public TableTest {
protected:
    RecordedHand() : lines(LoadRecording("four_player_hand.txt")) {}

    // Index of the n-th line (0-based) of `method`.
    std::size_t Find(const std::string& method, int n = 0) {
        // n goes down only on lines of the wanted method, because the second half of the condition
        // is not evaluated for the others. With n = 1 the first match lowers it to 0 and the
        // second is returned.
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (MethodOf(lines[i].line) == method && n-- == 0) return i;
        }
        // Records the failure without leaving the function, which has to return an index; the size
        // of the list then serves as the end of a range.
        ADD_FAILURE() << "no " << method;
        return lines.size();
    }
    GameObject* Row(int display, const std::string& name) { return Seat(display)->gameObject()->Find(name); }
    // -1 tells a row that does not exist from one that is empty.
    int Count(int display, const std::string& name) {
        GameObject* r = Row(display, name);
        return r ? r->childCount() : -1;
    }

    std::vector<RecordedLine> lines;
};

TEST_F(RecordedHand, PlaysThroughTheDispatchWithTheTableRightAtEachStep) {
    ASSERT_EQ(lines.size(), 34u);
    // Own player 1001 at server seat 1: views show seats 1, 2, 3, 0; the dealer (seat 0) is view 3.
    const std::size_t start = Find("onStartGame");
    // Play stops before its end index, so the table is checked with everybody seated and ready and
    // the deal not yet handled.
    Play(lines, 0, start);
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(Seat(i)->plate(), nullptr) << i;
        EXPECT_TRUE(Seat(i)->readyUI.get()->activeSelf()) << i;
    }
    EXPECT_EQ(Seat(0)->plate()->playerName.get()->text(), "小林");
    EXPECT_EQ(Seat(1)->plate()->playerName.get()->text(), "阿梅");
    EXPECT_EQ(Seat(2)->plate()->playerName.get()->text(), "大刘");
    EXPECT_EQ(Seat(3)->plate()->playerName.get()->text(), "老王");
    EXPECT_EQ(OnlineGameInfo::index.load(), 1);

    // The deal: 13 own tiles sorted, the dealer's 14 backs, 13 for the others.
    Play(lines, start, start + 1);
    EXPECT_FALSE(Shown(m->readyBtn));
    // The deal takes 14 tiles for the dealer and 13 for each of the others, 53 in all; with the 83
    // left that makes 136.
    EXPECT_EQ(TextOf(m->leftNumText), "83");
    EXPECT_EQ(TextOf(m->gameCodeText), "2048001（点击局号刷新）");
    EXPECT_EQ(TextOf(m->ling), "东");
    // The tiles are dealt over time, so the rows are complete and the own hand sorted only after
    // this wait.
    Pass(1.2);
    EXPECT_EQ(Names(Row(0, "hand_root")),
              (std::vector<std::string>{"1", "2", "3", "5", "5", "9", "14", "14", "20", "21", "22", "31", "33"}));
    EXPECT_EQ(Count(3, "hand_root"), 14);
    EXPECT_EQ(Count(1, "hand_root"), 13);
    EXPECT_EQ(Count(2, "hand_root"), 13);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Seat(i)->readyUI.get()->activeSelf());
    EXPECT_TRUE(server.WaitForLineContaining("finishSendPokers"));
    // The client reports the end of the deal once for the table, not once per seat.
    EXPECT_EQ(server.CountContaining("finishSendPokers"), 1);

    // The dealer discards 东; the own player draws 5 and discards 9.
    const std::size_t ownOut = Find("ShowUserOutBone", 1);
    Play(lines, start + 1, ownOut + 1);
    EXPECT_EQ(Count(3, "hand_root"), 13);
    // A discard lies in out_root until the next one is made. The dealer's 28 has already moved on
    // to table_root, while the own 9 is the latest discard and still lies in out_root.
    EXPECT_EQ(Names(Row(3, "table_root")), std::vector<std::string>{"28"});
    EXPECT_EQ(Names(Row(0, "out_root")), std::vector<std::string>{"9"});
    EXPECT_EQ(TextOf(m->leftNumText), "82");
    // The tile drawn may still lie apart in fetch_root or have joined the hand, so only the sum is
    // fixed: 13 plus the draw minus the discard.
    EXPECT_EQ(Count(0, "hand_root") + Count(0, "fetch_root"), 13);

    // Seat 2 discards 14: the own pung offer, then the pung.
    const std::size_t grab = Find("ShowUserGrabCanOper");
    Play(lines, ownOut + 1, grab + 1);
    EXPECT_TRUE(Shown(m->pengBtn));
    EXPECT_TRUE(Shown(m->giveUpBtn));
    EXPECT_FALSE(Shown(m->huBtn));
    EXPECT_FALSE(Shown(m->gangBtn));
    EXPECT_EQ(Names(Row(0, "table_root")), std::vector<std::string>{"9"});
    EXPECT_EQ(Names(Row(1, "out_root")), std::vector<std::string>{"14"});
    // The pung is the line right after the offer. It closes the buttons, lays three tiles in the
    // first meld row and takes the claimed 14 away from the seat that discarded it.
    Play(lines, grab + 1, grab + 2);
    EXPECT_FALSE(Shown(m->pengBtn));
    EXPECT_FALSE(Shown(m->giveUpBtn));
    EXPECT_EQ(Names(Row(0, "push_root_0")), (std::vector<std::string>{"14", "14", "14"}));
    EXPECT_EQ(Count(1, "out_root"), 0);

    // Round to the own self-drawn win.
    const std::size_t win = Find("ShowUserHu");
    // Stops just before the win so that the offer for a self-drawn win can be seen open.
    Play(lines, grab + 2, win);
    EXPECT_TRUE(Shown(m->fetchHuBtn));
    EXPECT_TRUE(Shown(m->fetchGiveupBtn));
    EXPECT_EQ(TextOf(m->leftNumText), "77");
    EXPECT_EQ(Names(Row(2, "table_root")), std::vector<std::string>{"34"});
    Play(lines, win, win + 1);
    EXPECT_FALSE(Shown(m->fetchHuBtn));
    EXPECT_FALSE(Shown(m->fetchGiveupBtn));

    // Hand end: scores on the seats, the result panel 3 s later, the ready button 6 s later.
    Play(lines, win + 1, lines.size());
    EXPECT_EQ(TextOf(Seat(0)->scoreText), "30");
    EXPECT_EQ(TextOf(Seat(3)->scoreText), "-10");
    EXPECT_EQ(OnlineGameInfo::roomway.load(), 1);
    EXPECT_FALSE(Shown(m->readyBtn));
    Pass(3.1);
    EXPECT_TRUE(Shown(m->resultToggleBtn) || !m->resultToggleBtn.get());
    // The waits add up to 5.1 s here, still short of the 6 s for the ready button; the next one
    // brings them to 6.1 s.
    Pass(2.0);
    EXPECT_FALSE(Shown(m->readyBtn));
    Pass(1.0);
    EXPECT_TRUE(Shown(m->readyBtn));
}

TEST_F(RecordedHand, AWinningDiscardIsTakenBeforeTheOtherSeatsMoveTheirDiscards) {
    const std::size_t start = Find("onStartGame");
    Play(lines, 0, start + 1);
    Pass(1.2);
    // The own player (view 0, first in the list) discards; seat 0 (view 3, last) wins on it.
    Send(R"({"method":"ShowUserOutBone","pos":1,"bone":33,"bonelen":12,"grab":true})");
    EXPECT_EQ(Names(Row(0, "out_root")), std::vector<std::string>{"33"});
    Send(R"({"method":"ShowUserHu","frompos":1,"pos":0,"huarr":"4=4=4=6=7=8=10=11=12=16=17=18=33=33","boneVal":33,)"
         R"("fan":1,"readyGrabNum":0})");
    // Gives the seats frames in which a discard left behind would be moved into its table row, so
    // a tile that was not taken would be noticed.
    h.Frames(2);
    // Neither moved into the discarder's row nor left on its spot: only in the winner's hand.
    EXPECT_EQ(Names(Row(0, "table_root")), std::vector<std::string>{});
    EXPECT_EQ(Count(0, "out_root"), 0);
    EXPECT_EQ(Names(Row(3, "result_fetch_root")), std::vector<std::string>{"33"});
}

}  // namespace
}  // namespace mj::test

namespace mj::test {
namespace {

// The rows with a small effect each: what one line does to the controller's buttons, panels and the popup.
TEST_F(Controller, SmallRowsOfTheDispatch) {
    // Panels the scene does not have are created, since the cases below switch them and read their
    // state.
    for (Handle<GameObject>* panel : {&m->circleEndPanel, &m->continuePanel, &m->quitPanel}) {
        if (!panel->get()) *panel = Handle<GameObject>(GameObject::Create("panel"));
    }
    // Three of four seated is the state in which the invite and early start buttons are both
    // showing, so hiding them in the early start case is a real change.
    Send(RoomJoinLine(0, 3, 4));
    struct Case {
        const char* name;
        std::string line;
        std::function<void()> before;
        std::function<void()> check;
    };
    // The cases run in this order on one table and build on each other. The early start sets the
    // seat count to 3, which the out-of-range 9 must leave alone, and the ting offer opens the
    // buttons that the claim offer then has to close.
    const std::vector<Case> cases{
        {"continue hides the circle end and the continue panel", R"({"method":"onContinueGame"})",
         [&] {
             m->circleEndPanel.get()->SetActive(true);
             m->continuePanel.get()->SetActive(true);
         },
         [&] {
             EXPECT_FALSE(Shown(m->circleEndPanel));
             EXPECT_FALSE(Shown(m->continuePanel));
         }},
        {"early start: seat count, buttons", R"({"method":"onStartRoomAtOnce","maxUsers":3})", [] {},
         [&] {
             EXPECT_EQ(OnlineGameInfo::maxPlayer.load(), 3);
             EXPECT_FALSE(Shown(m->shareBtn));
             EXPECT_FALSE(Shown(m->earlyReadyBtn));
             EXPECT_TRUE(Shown(m->readyBtn));
         }},
        {"early start with a seat count out of range keeps it", R"({"method":"onStartRoomAtOnce","maxUsers":9})",
         [] {}, [&] { EXPECT_EQ(OnlineGameInfo::maxPlayer.load(), 3); }},
        {"another player's forced leave", R"({"method":"ReadyForceOutTheGame"})",
         [&] { m->quitPanel.get()->SetActive(false); }, [&] { EXPECT_TRUE(Shown(m->quitPanel)); }},
        {"ting offer", R"({"method":"ShowUserCanTing","bone":4})", [] {},
         [&] {
             EXPECT_TRUE(Shown(m->tingBtn));
             EXPECT_TRUE(Shown(m->tingCancelBtn));
         }},
        {"a claim offer closes the ting offer", R"({"method":"ShowUserGrabCanOper","hu":false,"peng":false,"gang":true})",
         [] {},
         [&] {
             EXPECT_FALSE(Shown(m->tingBtn));
             EXPECT_TRUE(Shown(m->gangBtn));
         }},
        {"turn timer", R"({"method":"onShowTime","count":9,"pos":2,"way":1,"status":0})", [] {},
         [&] {
             EXPECT_EQ(TableTimer::_instance->timer.count, 9);
             EXPECT_EQ(TextOf(TableTimer::_instance->timeText), "9");
         }},
        {"dismiss vote", R"({"method":"onShowDismiss","index":1,"number":1})", [] {},
         [&] { EXPECT_TRUE(Seat(1)->quitUI.get()->activeSelf()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        Send(c.line);
        c.check();
    }
    // Rows the socket dispatch drops on arrival still have their table effect when a line reaches the queue.
    for (auto [line, text] : std::vector<std::pair<std::string, std::string>>{
             {R"({"method":"doubtTheGame","username":"老王"})", "老王怀疑本局作弊并提交"},
             {R"({"method":"selfError"})", "您已经操作过本手牌，估计是放弃了。请不要尝试重连操作！"}}) {
        // Pushed straight into the queue, because the socket dispatch would not pass these methods
        // on.
        ui->messageQueue->Push(line);
        h.engine().StepFrames(1, 0.0f);
        EXPECT_EQ(popup->messgae.get(), text);
    }
}

TEST_F(Controller, OwnForcedLeavePendingKeepsTheConfirmationHidden) {
    if (!m->quitPanel.get()) m->quitPanel = Handle<GameObject>(GameObject::Create("quitPanel"));
    m->quitPanel.get()->SetActive(false);
    ClickUIAction::clickQuit = true;
    // The pending leave is tied to a room, so it is given the current room code to count for this
    // one.
    ClickUIAction::clickQuitRoom = OnlineGameInfo::roomcode.load();
    Send(R"({"method":"ReadyForceOutTheGame"})");
    EXPECT_FALSE(Shown(m->quitPanel));
    // The pending leave is static and would otherwise still be set in the next test.
    ClickUIAction::ClearQuit();
}

TEST_F(Controller, LeavingOrClearingTheRoomLoadsAnotherScene) {
    ASSERT_TRUE(DeliverLine(R"({"method":"onRoomLeave"})"));
    ASSERT_TRUE(Await([&] { return h.engine().scenes().activeSceneName() == "roomMenu"; }));
    EXPECT_EQ(UIManager::_instance, nullptr);
    // The first line has ended the scene and its controller with it, so the scene is loaded again
    // for the second line. From here the controller is reached through _instance, as m belonged to
    // the old scene.
    h.engine().scenes().LoadSceneNow("game");
    h.Frames(1);
    ASSERT_NE(UIManager::_instance, nullptr);
    ASSERT_TRUE(DeliverLine(R"({"method":"onRoomClear"})"));
    ASSERT_TRUE(Await([&] { return h.engine().scenes().activeSceneName() == "roomMenu"; }));
}

TEST_F(RecordedHand, ADrawnHandShowsNoResultPanelAndStillOffersReady) {
    const std::size_t start = Find("onStartGame");
    Play(lines, 0, start + 1);
    Pass(1.2);
    if (!m->tuidaohuResultPanel.get()) m->tuidaohuResultPanel = Handle<GameObject>(GameObject::Create("td"));
    // Hidden before the line, so that finding it hidden afterwards means it was never opened.
    m->tuidaohuResultPanel.get()->SetActive(false);
    // No score entries; one result entry with a meld text that has a broken entry.
    Send(R"({"method":"onGameEnd","roomway":1,"result":[{"pos":1,"hu":0,"sum":0,"score":0,"bone":"1=2","hubone":"0",)"
         R"("doorsNumber":1,"doorsinfo":"14;9=4"}],"score":[]})");
    EXPECT_TRUE(h.log().Contains("流局不显示分数界面"));
    // The entry "14" has no kind and is passed over; "9=4" after it is still read and recognised
    // as a kong.
    EXPECT_TRUE(h.log().Contains("出现杠了"));
    EXPECT_EQ(TextOf(Seat(0)->scoreText), "0");
    // Well past the 3 s after which a result panel would have opened. With the 2.1 s below, the
    // total of 6.1 s passes the 6 s of the ready button, which comes even without a result.
    Pass(4.0);
    EXPECT_FALSE(Shown(m->tuidaohuResultPanel));
    EXPECT_FALSE(Shown(m->readyBtn));
    Pass(2.1);
    EXPECT_TRUE(Shown(m->readyBtn));
}

}  // namespace
}  // namespace mj::test
