// Played hands end to end in the client's table scene against the scripted loopback server: the own player
// readies, draws and discards by tap and by drag, pungs, declares a concealed kong, wins by self-draw and on a
// discard, sees the result and circle-end panels, and gets the same table back after a dropped connection.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/graphic.h"
#include "support/scene_driver.h"
#include "table/base/tile_util.h"
#include "table/panels/circle_end_panel.h"
#include "table/panels/show_game_end.h"
#include "table/seats/player_ui_item.h"
#include "table/signed_in_table.h"
#include "table/table_state.h"

namespace mj::test {
namespace {

// Server lines of the script; own player 1001 sits at server seat 1.
std::string Time(int pos) {
    return R"({"method":"onShowTime","count":15,"pos":)" + std::to_string(pos) + R"(,"way":1,"status":0})";
}
// `bonelen` is the number of tiles in the hand after the discard: the dealer's first one goes from
// 14 to 13.
std::string Out(int pos, int bone, int bonelen) {
    return R"({"method":"ShowUserOutBone","pos":)" + std::to_string(pos) + R"(,"bone":)" + std::to_string(bone) +
           R"(,"bonelen":)" + std::to_string(bonelen) + R"(,"grab":false})";
}
// The `angang` flag follows from `anbones`: naming a tile there turns the kong offer on. The other
// players' draws pass -1 as the bone, since their faces stay unknown here. `left` is the count
// before the draw, so 83 is shown as 82.
std::string Fetch(int pos, int bone, int left, bool hu = false, const std::string& anbones = "") {
    return R"({"method":"ShowUserFetchCanOper","pos":)" + std::to_string(pos) + R"(,"boneVal":)" +
           std::to_string(bone) + R"(,"hu":)" + (hu ? "true" : "false") + R"(,"angang":)" +
           (anbones.empty() ? "false" : "true") + R"(,"bonelen":14,"left":)" + std::to_string(left) +
           R"(,"anbones":")" + anbones + R"(","flower":0})";
}
std::string Grab(bool hu, bool peng) {
    return std::string(R"({"method":"ShowUserGrabCanOper","hu":)") + (hu ? "true" : "false") + R"(,"peng":)" +
           (peng ? "true" : "false") + R"(,"gang":false})";
}
// `way` is 3 for a pung and 4 for a concealed kong in this script. `bonelen` counts what stays in
// the hand beside the melds.
std::string PG(int from, int pos, int way, int bone, int bonelen) {
    return R"({"method":"ShowUserPG","frompos":)" + std::to_string(from) + R"(,"pos":)" + std::to_string(pos) +
           R"(,"way":)" + std::to_string(way) + R"(,"setted":false,"boneVal":)" + std::to_string(bone) +
           R"(,"eatboneVal":0,"bonelen":)" + std::to_string(bonelen) + "}";
}
std::string Ready(int index) {
    return R"({"method":"onShowReady","index":)" + std::to_string(index) + R"(,"number":)" + std::to_string(index + 1) +
           "}";
}

// The client's requests, as the server must receive them.
std::string OutReq(int bone) {
    // Requests are compared as whole strings, so the order of the members matters here as much as
    // their values.
    return R"({"boneVal":)" + std::to_string(bone) + R"(,"method":"responseUserOutBone","directTo":"main"})";
}
// The answer to an offer on another player's discard: 3 takes the pung, 1 wins and 0 passes.
std::string GrabReq(int way) {
    return R"({"way":)" + std::to_string(way) + R"(,"boneval":0,"method":"responseUserGrab","directTo":"main"})";
}
// The answer to an offer on the own draw: 1 wins and sends tile 0, 2 declares the concealed kong
// of `bone`. The numbers differ in meaning from those of GrabReq.
std::string SelfReq(int way, int bone) {
    return R"({"way":)" + std::to_string(way) + R"(,"method":"responseUserSelfOp","directTo":"main","boneval":)" +
           std::to_string(bone) + "}";
}
const std::string kReadyReq = R"({"method":"responseReady","directTo":"main"})";
const std::string kDealtReq = R"({"method":"finishSendPokers","directTo":"main"})";

// Sixteen buy-mouth entries "j=0=value".
std::string Mouths(std::map<int, int> values) {
    // `values` is a copy, so operator[] may add a 0 for each missing key. Mouths({{0, 2}}) starts
    // "0=0=2;1=0=0" and still has sixteen entries.
    std::string out;
    for (int j = 0; j < 16; ++j) {
        if (j) out += ";";
        out += std::to_string(j) + "=0=" + std::to_string(values[j]);
    }
    return out;
}

// Drives one table from the own player's side. The server lines are sent by hand, the player's
// moves go through the event system, and each check of the requests covers the whole history, so a
// stray request also fails the checks that come after it.
class PlayedHand : public SignedInTable {
protected:

    // Every request since the start up to a marker sent now, without the heartbeats and the location requests.
    std::vector<std::string> Requests() {
        // The marker goes out on the same socket behind the earlier requests, so once it has
        // arrived they have too. Its number grows with each call; otherwise the wait could be
        // satisfied by the marker of an earlier check.
        const std::string marker = R"({"method":"marker","n":)" + std::to_string(markers_++) + "}";
        loom->SocketSendMessage(marker + "\r\n");
        EXPECT_TRUE(server.WaitForLineContaining(marker));
        std::vector<std::string> out;
        for (const std::string& l : server.Lines()) {
            std::string method = MethodOf(l);
            // Heartbeats and location requests are not part of the script being checked, and
            // markers are the fixture's own, so they would upset an exact comparison.
            if (method == "marker" || method == "responseHeart" || method == "responseGetRoomLocation" ||
                method == "responseLocation")
                continue;
            out.push_back(l);
        }
        return out;
    }
    // The requests sent since the last check are exactly `lines`.
    void ExpectSent(const std::vector<std::string>& lines) {
        // The list grows and is compared from the start, so an empty `lines` checks that nothing
        // new was sent.
        expected_.insert(expected_.end(), lines.begin(), lines.end());
        EXPECT_EQ(Requests(), expected_);
    }

    GameObject* Row(int pos, const std::string& name) {
        PlayerNode* seat = m->SeatByPos(pos);
        return seat ? seat->gameObject()->Find(name) : nullptr;
    }
    GameObject* OwnTile(const std::string& code) {
        // The drawn tile is looked up before the hand. With a 5 in both places, the drawn one is
        // taken.
        GameObject* t = tiles::ChildNamed(Row(1, "fetch_root"), code);
        return t ? t : tiles::ChildNamed(Row(1, "hand_root"), code);
    }
    // Two taps through the event system: the first raises the tile, the second discards it.
    void TapTwice(const std::string& code) {
        // The same object gets both taps, so the tile must outlive the first one. A failed ASSERT
        // leaves this helper but not the test that called it.
        GameObject* t = OwnTile(code);
        ASSERT_NE(t, nullptr) << code;
        ASSERT_TRUE(EventSystem::Get().TapObject(t)) << code;
        h.Frames(1);
        Pass(0.25);
        ASSERT_TRUE(EventSystem::Get().TapObject(t)) << code;
        h.Frames(1);
    }
    // A drag of the tile from its place to the middle of the screen.
    void DragUp(const std::string& code) {
        GameObject* t = OwnTile(code);
        ASSERT_NE(t, nullptr) << code;
        DragTileTo(h, t, 0.5f * static_cast<float>(Screen::height()));
    }
    void Press(const Handle<GameObject>& button) {
        // A hidden button fails here instead of being tapped, so each press also proves that the
        // offer was on screen.
        ASSERT_TRUE(Shown(button));
        ASSERT_TRUE(EventSystem::Get().TapObject(button.get())) << button.get()->name();
        h.Frames(1);
    }

    // A snapshot by value: later lines do not change it, so the tests read it anew after each step
    // and can keep an old one for comparison.
    TableState State() { return ReadTable(*m, 1); }

    // Seats the four players with the room's rule set `way`, readies and takes the deal.
    void JoinAndDeal(int way) {
        std::string join = kJoin;
        // The 8 characters replaced are `"way":1,` with its comma, so the new value has to bring
        // its own comma.
        join.replace(join.find("\"way\":1,"), 8, "\"way\":" + std::to_string(way) + ",");
        Send(std::vector<std::string>{join, kJoin3, kJoin4});
        for (int pos = 0; pos < 4; ++pos) ASSERT_NE(m->SeatByPos(pos)->plate(), nullptr) << pos;
        EXPECT_EQ(m->SeatByPos(1), Seat(0));  // the own seat at the bottom
        EXPECT_EQ(OnlineGameInfo::way.load(), way);
        EXPECT_FALSE(Shown(m->readyBtn));
        // The four seats become ready through server lines, not through the button, which is why
        // no ready request shows up in the check at the end of the deal.
        Send(std::vector<std::string>{Ready(0), Ready(1), Ready(2), Ready(3)});
        for (int pos = 0; pos < 4; ++pos) EXPECT_TRUE(State().seats[pos].ready) << pos;
        EXPECT_FALSE(Shown(m->readyBtn));
        Send(std::vector<std::string>{kStartProcess, kStartGame});
        // Time for the deal to play out before the hands are read.
        Pass(1.2);
        TableState t = State();
        EXPECT_EQ(t.seats[1].hand,
                  (std::vector<std::string>{"1", "2", "3", "5", "5", "9", "14", "14", "20", "20", "20", "31", "33"}));
        // The dealer starts with 14 tiles and the others with 13, so the dealer discards first
        // without a draw.
        EXPECT_EQ(t.seats[0].hand.size(), 14u);
        EXPECT_EQ(t.seats[2].hand.size(), 13u);
        EXPECT_EQ(t.seats[3].hand.size(), 13u);
        EXPECT_TRUE(t.seats[0].dealer);
        for (int pos = 0; pos < 4; ++pos) EXPECT_FALSE(t.seats[pos].ready) << pos;
        EXPECT_EQ(t.left, "83");
        EXPECT_EQ(t.wind, "东");
        ExpectSent({kDealtReq});
    }

    // The dealer discards 28; the own player draws 5 and discards 9 by two taps.
    void FirstTurns() {
        // The server asks seat 0 to play, shows its discard of 28, then gives the turn and a drawn
        // 5 to the own seat. The 5 stays apart from the hand until the discard.
        Send(std::vector<std::string>{Time(0), Out(0, 28, 13), Time(1), Fetch(1, 5, 83)});
        TableState t = State();
        EXPECT_EQ(t.seats[1].drawn, std::vector<std::string>{"5"});
        EXPECT_EQ(t.seats[0].hand.size(), 13u);
        EXPECT_EQ(t.seats[0].discards, std::vector<std::string>{"28"});
        EXPECT_EQ(t.left, "82");
        EXPECT_EQ(t.timerPos, 1);
        EXPECT_TRUE(t.buttons.empty()) << Join(t.buttons);
        TapTwice("9");
        ExpectSent({OutReq(9)});
        // The request alone does not settle the discard: the server's line confirms it, and the
        // test looks for the 9 on the table after that.
        Send(Out(1, 9, 13));
        Pass(0.5);
        t = State();
        EXPECT_EQ(t.seats[1].shown, std::vector<std::string>{"9"});
        // The hand and the drawn place are read as one list. The 5 must have been sorted in: left
        // in the drawn place it would come after 33 and fail the comparison.
        std::vector<std::string> hand = t.seats[1].hand;
        hand.insert(hand.end(), t.seats[1].drawn.begin(), t.seats[1].drawn.end());
        EXPECT_EQ(hand,
                  (std::vector<std::string>{"1", "2", "3", "5", "5", "5", "14", "14", "20", "20", "20", "31", "33"}));
        // Seat 2 draws and discards 14: the own pung offer.
        Send(std::vector<std::string>{Time(2), Fetch(2, -1, 82), Out(2, 14, 13), Grab(false, true)});
        t = State();
        EXPECT_EQ(t.buttons, (std::vector<std::string>{"peng", "giveUp"}));
        // The own 9 has moved from the shown place to the discard row now that another player has
        // discarded. The 14 of seat 2 is still the shown one, because it can be claimed.
        EXPECT_EQ(t.seats[1].discards, std::vector<std::string>{"9"});
        EXPECT_EQ(t.seats[2].shown, std::vector<std::string>{"14"});
        EXPECT_EQ(t.left, "81");
    }

    // The requests expected since the start of the test, in order.
    std::vector<std::string> expected_;
    // Number of the next marker, so that no two markers are alike.
    int markers_ = 0;
};

TEST_F(PlayedHand, PungConcealedKongSelfDrawnWinResultAndCircleEnd) {
    JoinAndDeal(4);
    FirstTurns();

    // The pung by its button, then a discard by drag.
    Pass(1.0);
    Press(m->pengBtn);
    ExpectSent({GrabReq(3)});
    // The pung takes two 14s out of the 13 tiles, so 11 remain, and the turn goes straight to the
    // own seat without a draw.
    Send(std::vector<std::string>{PG(2, 1, 3, 14, 11), Time(1)});
    TableState t = State();
    EXPECT_TRUE(t.buttons.empty()) << Join(t.buttons);
    EXPECT_EQ(t.seats[1].melds, (std::vector<std::vector<std::string>>{{"14", "14", "14"}}));
    // The claimed 14 leaves the place of seat 2 and must not turn up among its discards later.
    EXPECT_TRUE(t.seats[2].shown.empty());
    // Only the sum is checked, since one of the 11 tiles may stand in the drawn place while a
    // discard is due.
    EXPECT_EQ(t.seats[1].hand.size() + t.seats[1].drawn.size(), 11u);
    DragUp("31");
    ExpectSent({OutReq(31)});
    Send(Out(1, 31, 10));
    t = State();
    EXPECT_EQ(t.seats[1].shown, std::vector<std::string>{"31"});
    EXPECT_EQ(t.seats[1].hand, (std::vector<std::string>{"1", "2", "3", "5", "5", "5", "20", "20", "20", "33"}));

    // A round of the others, then the own draw of the fourth 20: the concealed kong.
    Send(std::vector<std::string>{Time(2), Fetch(2, -1, 81), Out(2, 19, 13), Time(3), Fetch(3, -1, 80),
                                  Out(3, 34, 13), Time(0), Fetch(0, -1, 79), Out(0, 7, 13), Time(1),
                                  Fetch(1, 20, 78, false, "20")});
    t = State();
    EXPECT_EQ(t.buttons, (std::vector<std::string>{"fetchAngang", "fetchGiveup"}));
    EXPECT_EQ(t.seats[1].discards, (std::vector<std::string>{"9", "31"}));
    EXPECT_EQ(t.seats[0].discards, (std::vector<std::string>{"28", "7"}));
    EXPECT_EQ(t.seats[2].discards, std::vector<std::string>{"19"});  // the pung took 14
    EXPECT_EQ(t.seats[3].discards, std::vector<std::string>{"34"});
    EXPECT_EQ(t.left, "77");
    Pass(1.0);  // the one-second lock of the pung's button
    Press(m->fetchAngangBtn);
    ExpectSent({SelfReq(2, 20)});
    // Ten tiles and the drawn 20 make 11; the kong takes four, so 7 remain. The draw that replaces
    // the fourth tile comes in the same batch.
    Send(std::vector<std::string>{PG(1, 1, 4, 20, 7), Fetch(1, 34, 77)});
    t = State();
    EXPECT_TRUE(t.buttons.empty()) << Join(t.buttons);
    ASSERT_EQ(t.seats[1].melds.size(), 2u);
    EXPECT_EQ(t.seats[1].concealedKongs, std::vector<int>{20});
    EXPECT_EQ(t.seats[1].hand, (std::vector<std::string>{"1", "2", "3", "5", "5", "5", "33"}));
    EXPECT_EQ(t.seats[1].drawn, std::vector<std::string>{"34"});
    // Kept for the last check of the test, because `t` is overwritten before then. Index 1 is the
    // kong, laid after the pung.
    const std::vector<std::string> kongFaces = t.seats[1].melds[1];
    Pass(1.0);
    TapTwice("34");
    ExpectSent({OutReq(34)});
    Send(Out(1, 34, 7));

    // Another round; the own draw of 33 wins.
    Send(std::vector<std::string>{Time(2), Fetch(2, -1, 76), Out(2, 32, 13), Time(3), Fetch(3, -1, 75),
                                  Out(3, 27, 13), Time(0), Fetch(0, -1, 74), Out(0, 6, 13), Time(1),
                                  Fetch(1, 33, 73, true)});
    t = State();
    EXPECT_EQ(t.buttons, (std::vector<std::string>{"fetchHu", "fetchGiveup"}));
    EXPECT_EQ(t.seats[1].discards, (std::vector<std::string>{"9", "31", "34"}));
    Pass(1.0);
    Press(m->fetchHuBtn);
    ExpectSent({SelfReq(1, 0)});
    // `huarr` leaves out the two melds: the 7 tiles in hand and the winning 33 make 8. Equal
    // positions mark the self-drawn win.
    Send(R"({"method":"ShowUserHu","frompos":1,"pos":1,"huarr":"1=2=3=5=5=5=33=33","boneVal":33,"fan":2,)"
         R"("readyGrabNum":0})");
    t = State();
    EXPECT_TRUE(t.buttons.empty()) << Join(t.buttons);

    // The hand's result: rule set 4 names its items.
    const std::string end =
        R"({"method":"onGameEnd","roomway":4,"result":[)"
        R"({"pos":0,"hu":0,"sum":-8,"score":-8,"bone":"4=6=8=10=11=12=16=17=25=26=27=29=30","hubone":"0","doorsNumber":0,"doorsinfo":""},)"
        R"({"pos":1,"hu":1,"sum":24,"score":24,"bone":"1=2=3=5=5=5=33","hubone":"33","doorsNumber":2,"doorsinfo":"14=1;20=4"},)"
        R"({"pos":2,"hu":0,"sum":-8,"score":-8,"bone":"2=3=4=10=10=13=15=18=23=24=25=32=32","hubone":"0","doorsNumber":0,"doorsinfo":""},)"
        R"({"pos":3,"hu":0,"sum":-8,"score":-8,"bone":"1=1=6=6=7=8=11=12=13=21=22=23=35","hubone":"0","doorsNumber":0,"doorsinfo":""}],)"
        R"("score":[{"index":0,"uid":1002,"mouths":")" + Mouths({}) + R"(","score":-8},)"
        R"({"index":1,"uid":1001,"mouths":")" + Mouths({{0, 2}, {12, 1}}) + R"(","score":24},)"
        R"({"index":2,"uid":1003,"mouths":")" + Mouths({}) + R"(","score":-8},)"
        R"({"index":3,"uid":1004,"mouths":")" + Mouths({}) + R"(","score":-8}]})";
    Send(end);
    t = State();
    EXPECT_EQ(t.seats[1].score, "24");
    EXPECT_EQ(t.seats[0].score, "-8");
    ShowGameEnd* panel = ShowGameEnd::_instance;
    ASSERT_NE(panel, nullptr);
    // The seats take their totals at once, but the panel waits for kResultDelay. It may not exist
    // yet, hence the test of the handle before its use.
    EXPECT_FALSE(panel->panel.get() && panel->panel->activeSelf());
    Idle(UIManager::kResultDelay + 0.1);
    ASSERT_TRUE(panel->panel.get() && panel->panel->activeSelf());
    const char* names[4] = {"老王", "小林", "阿梅", "大刘"};
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(TextOf(panel->infos[row].nickname), names[row]);
        EXPECT_EQ(TextOf(panel->infos[row].score), row == 1 ? "24" : "-8");
        EXPECT_EQ(TextOf(panel->infos[row].sum), row == 1 ? "24" : "-8");
        // Each mouth entry that is not 0 adds its name, its value and a space: entry 0 with 2 and
        // entry 12 with 1 give this text, while sixteen zeros give an empty one.
        EXPECT_EQ(TextOf(panel->infos[row].style), row == 1 ? "自摸2 一条龙1 " : "");
        EXPECT_EQ(panel->infos[row].score->color(), row == 1 ? ShowGameEnd::kWinColor : ShowGameEnd::kLoseColor);
    }
    // The winner's row: the melds, the hand, the winning tile.
    std::vector<std::string> winnerTiles = Names(panel->infos[1].boneRoot.get());
    // Three 14s, four 20s and the 7 tiles of the hand make 14. The 33 here belongs to the hand;
    // the winning 33 lies in a root of its own.
    EXPECT_EQ(winnerTiles, (std::vector<std::string>{"14", "14", "14", "20", "20", "20", "20", "1", "2", "3", "5",
                                                     "5", "5", "33"}));

    // The circle ends with this hand: the winner is the own player.
    Send(R"({"method":"onRoomCircleEnd"})");
    Idle(UIManager::kCircleEndDelay + 0.1);
    ASSERT_TRUE(Shown(m->circleEndPanel));
    auto* circle = m->circleEndPanel.get()->GetComponent<CircleEndPanel>();
    ASSERT_NE(circle, nullptr);
    // The names are collected over the whole panel, so a second row marked as winner would fail
    // too.
    std::vector<std::string> winners;
    for (const auto& row : circle->players) {
        if (row.win.get() && row.win->activeInHierarchy()) winners.push_back(row.name->text());
    }
    EXPECT_EQ(winners, std::vector<std::string>{"小林"});
    // Nothing more went out than the player's own requests.
    ExpectSent({});
    EXPECT_EQ(server.connectionCount(), 1);
    EXPECT_EQ(kongFaces, (std::vector<std::string>{"push_mj_back(Clone)", "push_mj_back(Clone)",
                                                   "push_mj_back(Clone)", "20", "20"}));
}


// The "onReLogin" the server sends back at the pung offer of FirstTurns.
std::string ReLoginAtPungOffer() {
    // One seat's entry. The discard of seat 2 is not in its `oldbones`: the 14 travels as
    // `curbone` with `curpos` 2, since it is still open to a claim.
    auto member = [](int uid, int pos, const char* name, int zhuang, int bonelen, const char* oldbones) {
        return R"({"uid":)" + std::to_string(uid) + R"(,"isready":false,"index":)" + std::to_string(pos) +
               R"(,"pos":)" + std::to_string(pos) + R"(,"sum":0,"doubletype":0,"username":")" + name +
               R"(","head":"","credit":100,"iszhuang":)" + std::to_string(zhuang) + R"(,"doorsinfo":"","bonelen":)" +
               std::to_string(bonelen) + R"(,"oldbones":")" + oldbones +
               R"(","readyrun":true,"readydismiss":false,"flower":0})";
    };
    // The values have to describe the same moment as FirstTurns leaves: 13 own tiles with the
    // third 5 and without the 9, `canpeng` set, and `left` at 82, which the table shows as 81.
    return R"({"method":"onReLogin","directTo":"main","uid":1001,"head":"","token":"TOKEN-2","username":"小林",)"
           R"("ip":"10.0.0.7","sex":1,"gold":"0","roomstatus":1,"zjidx":0,"gamecode":2048001,"boardNum":1,)"
           R"("roomcode":386521,"roomname":"room_1002","maxusers":4,"left":82,"onedice":3,"twodice":5,)"
           R"("threedice":0,"fourdice":0,"sideIdx":0,"leaveNum":0,"curpos":2,"curbone":14,"canhu":false,)"
           R"("cangang":false,"canpeng":true,"hasting":false,"bones":"1=2=3=5=5=5=14=14=20=20=20=31=33",)"
           R"("fetchnumber":0,"circleTimes":1,"card":12,"reportTo":0,"anbones":"","other":[)" +
           member(1002, 0, "老王", 1, 13, "28") + "," + member(1001, 1, "小林", 0, 13, "9") + "," +
           member(1003, 2, "阿梅", 0, 13, "") + "," + member(1004, 3, "大刘", 0, 13, "") +
           R"(],"pay":1,"playway":1,"roomway":4,"phone":"","truename":"","idcard":"","flag":"0"})";
}

TEST_F(PlayedHand, ADroppedConnectionSignsInAgainAndRestoresTheTableThenAWinOnADiscard) {
    SignedIn();
    JoinAndDeal(4);
    FirstTurns();
    TableState live = State();
    // Before any hand end the seats show no total; the restore shows the server's totals of 0.
    for (SeatState& seat : live.seats) {
        // The loop works on references, so `live` itself is changed. Both the empty text before
        // and the 0 after matter: the first is checked here, the second is needed for the
        // comparison with the restored table.
        EXPECT_EQ(seat.score, "");
        seat.score = "0";
    }

    DropUntilSignedInAgain();
    // Connections count from 0, so this is the one made after the drop. Its first line has to be
    // the new sign-in, with the account's values in it.
    std::vector<std::string> second = server.LinesOf(1);
    ASSERT_FALSE(second.empty());
    EXPECT_NE(second.front().find("\"xiaolin\""), std::string::npos) << second.front();
    EXPECT_NE(second.front().find("\"HASH1001\""), std::string::npos) << second.front();
    EXPECT_NE(second.front().find("\"1700000100\""), std::string::npos) << second.front();
    // The sign-in is checked by parts above and then added word for word, because the request list
    // runs across both connections and the next check would otherwise find one line too many.
    expected_.push_back(second.front());

    const std::string relogin = ReLoginAtPungOffer();
    AnswerSignIn(relogin);
    Pass(0.2);
    // The whole snapshot is compared: hands, discards, the open 14, the buttons and the counter
    // must look as if the connection had never dropped.
    EXPECT_EQ(State(), live) << "restored:" << State() << "\nlive:" << live;

    // Play on: pass on the pung, then win on seat 3's discard.
    Press(m->giveUpBtn);
    // Passing is an answer too: the server is told with way 0, and the buttons go away.
    ExpectSent({GrabReq(0)});
    EXPECT_TRUE(State().buttons.empty()) << Join(State().buttons);
    Send(std::vector<std::string>{Time(3), Fetch(3, -1, 81), Out(3, 33, 13), Grab(true, false)});
    TableState t = State();
    EXPECT_EQ(t.buttons, (std::vector<std::string>{"hu", "giveUp"}));
    EXPECT_EQ(t.seats[3].shown, std::vector<std::string>{"33"});
    // Nobody claimed the 14, so it now lies in the discard row of seat 2, unlike in the pung test.
    EXPECT_EQ(t.seats[2].discards, std::vector<std::string>{"14"});
    // As after the pung, a second goes by before the next button is pressed.
    Pass(1.0);
    Press(m->huBtn);
    // A win on a discard goes out as a grab with way 1; the self-drawn win uses the other request.
    ExpectSent({GrabReq(1)});
    Send(R"({"method":"ShowUserHu","frompos":3,"pos":1,"huarr":"1=2=3=5=5=5=14=14=20=20=20=31=33=33","boneVal":33,)"
         R"("fan":1,"readyGrabNum":0})");
    t = State();
    EXPECT_TRUE(t.buttons.empty()) << Join(t.buttons);
    // The winning 33 is taken from seat 3, so it is neither shown nor among the discards.
    EXPECT_TRUE(t.seats[3].shown.empty());
    EXPECT_TRUE(t.seats[3].discards.empty());

    // The other three hands are cut to two tiles, since just the scores and the winner's style are
    // read here. The 6 won is what seat 3 loses.
    const std::string end =
        R"({"method":"onGameEnd","roomway":4,"result":[)"
        R"({"pos":0,"hu":0,"sum":0,"score":0,"bone":"4=6","hubone":"0","doorsNumber":0,"doorsinfo":""},)"
        R"({"pos":1,"hu":1,"sum":6,"score":6,"bone":"1=2=3=5=5=5=14=14=20=20=20=31=33","hubone":"33","doorsNumber":0,"doorsinfo":""},)"
        R"({"pos":2,"hu":0,"sum":0,"score":0,"bone":"2=3","hubone":"0","doorsNumber":0,"doorsinfo":""},)"
        R"({"pos":3,"hu":0,"sum":-6,"score":-6,"bone":"1=1","hubone":"0","doorsNumber":0,"doorsinfo":""}],)"
        R"("score":[{"index":0,"uid":1002,"mouths":")" + Mouths({}) + R"(","score":0},)"
        R"({"index":1,"uid":1001,"mouths":")" + Mouths({{1, 1}}) + R"(","score":6},)"
        R"({"index":2,"uid":1003,"mouths":")" + Mouths({}) + R"(","score":0},)"
        R"({"index":3,"uid":1004,"mouths":")" + Mouths({}) + R"(","score":-6}]})";
    Send(end);
    Idle(UIManager::kResultDelay + 0.1);
    ShowGameEnd* panel = ShowGameEnd::_instance;
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->panel.get() && panel->panel->activeSelf());
    EXPECT_EQ(TextOf(panel->infos[1].score), "6");
    EXPECT_EQ(TextOf(panel->infos[3].score), "-6");
    // Entry 1 of the mouths names the win on a discard, where entry 0 named the self-drawn one.
    EXPECT_EQ(TextOf(panel->infos[1].style), "点炮1 ");
    // The next hand: the ready button comes.
    EXPECT_FALSE(Shown(m->readyBtn));
    // The button comes with time alone, without a further server line, and the check after it
    // shows that the client does not ready itself.
    Idle(3.0);
    EXPECT_TRUE(Shown(m->readyBtn));
    ExpectSent({});
}

}  // namespace
}  // namespace mj::test
