// The re-login restore from one recorded "onReLogin" mid-hand, through the socket, the login queue and the table
// queue: seats, plates, hands, discards, melds, marks, options, scores and labels checked against the views.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/seats/player_node.h"
#include "table/seats/player_ui_item.h"
#include "table/table_fixture.h"

namespace mj::test {
namespace {

class Relogin : public TableTest {
protected:
    Relogin() {
        line = LoadOneLine("relogin_mid_hand.txt");
    }
    PlayerNode* SeatOfPos(int pos) { return m->SeatByPos(pos); }
    GameObject* Row(int pos, const std::string& name) { return SeatOfPos(pos)->gameObject()->Find(name); }
    int Count(int pos, const std::string& name) {
        GameObject* r = Row(pos, name);
        return r ? r->childCount() : -1;
    }
    // `line` with one member replaced, e.g. Patched("\"roomstatus\":1", "\"roomstatus\":0").
    std::string Patched(const std::string& from, const std::string& to) const {
        std::string out = line;
        std::size_t at = out.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) out.replace(at, from.size(), to);
        return out;
    }

    std::string line;
};

TEST_F(Relogin, RestoresTheWholeTableMidHand) {
    ASSERT_EQ(OnlineGameInfo::maxPlayer.load(), 0);
    ASSERT_EQ(m->currentNum, 0);  // a newly loaded scene
    Send(line);
    Pass(0.2);

    // Seats: own server seat 2 at the bottom.
    EXPECT_EQ(OnlineGameInfo::pos.load(), 2);
    EXPECT_EQ(OnlineGameInfo::index.load(), 2);
    EXPECT_EQ(TableTimer::_instance->offset, 2);
    const int expectPos[4] = {2, 3, 0, 1};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Seat(i)->pos, expectPos[i]) << i;
    // The room's seat count is the message's, not the member count of this scene.
    EXPECT_EQ(OnlineGameInfo::maxPlayer.load(), 4);
    EXPECT_EQ(TextOf(m->payWayText), "2圈");
    EXPECT_TRUE(OnlineGameInfo::isMaster.load() == false);
    EXPECT_EQ(OnlineGameInfo::creatRoom.get(), "room_1002");

    // Plates, names, dealer badge, marks.
    const char* names[4] = {"老王", "阿梅", "小林", "大刘"};
    for (int pos = 0; pos < 4; ++pos) {
        PlayerUIItem* plate = SeatOfPos(pos)->plate();
        ASSERT_NE(plate, nullptr) << pos;
        EXPECT_EQ(plate->playerName.get()->text(), names[pos]);
        EXPECT_EQ(plate->zhuangIcon.get()->activeSelf(), pos == 0) << pos;
        EXPECT_EQ(plate->tingIcon.get()->activeSelf(), pos == 1) << pos;
        EXPECT_EQ(SeatOfPos(pos)->quitUI.get()->activeSelf(), pos == 0) << pos;
        EXPECT_EQ(SeatOfPos(pos)->uname, names[pos]);
    }
    EXPECT_TRUE(SeatOfPos(0)->iszhuang);
    EXPECT_FALSE(Shown(m->readyBtn));

    // Hands: the own one sorted, the others face down at their lengths.
    EXPECT_EQ(Names(Row(2, "hand_root")), (std::vector<std::string>{"1", "2", "3", "8", "9", "17", "17", "20", "21",
                                                                      "22", "29", "29", "33"}));
    EXPECT_EQ(Count(0, "hand_root"), 7);
    EXPECT_EQ(Count(1, "hand_root"), 10);
    EXPECT_EQ(Count(3, "hand_root"), 13);

    // Discards, and seat 3's newest discard on its spot.
    EXPECT_EQ(Names(Row(0, "table_root")), (std::vector<std::string>{"28", "34", "9"}));
    EXPECT_EQ(Names(Row(1, "table_root")), (std::vector<std::string>{"31", "30"}));
    EXPECT_EQ(Names(Row(2, "table_root")), (std::vector<std::string>{"32", "14", "4"}));
    // The right seat's rows keep their newest tile first among the siblings.
    EXPECT_EQ(Names(Row(3, "table_root")), (std::vector<std::string>{"27", "19"}));
    EXPECT_EQ(Names(Row(3, "out_root")), std::vector<std::string>{"17"});

    // Melds in text order; the unknown kind and the broken entries rebuild nothing.
    EXPECT_EQ(Names(Row(0, "push_root_0")), (std::vector<std::string>{"5", "5", "5"}));
    EXPECT_EQ(Count(0, "push_root_1"), 5);
    EXPECT_EQ(Count(0, "push_root_2"), 0);
    EXPECT_EQ(SeatOfPos(0)->anboneList, std::vector<int>{7});
    EXPECT_EQ(Count(1, "push_root_0"), 5);
    EXPECT_EQ(Count(2, "push_root_0"), 0);
    EXPECT_TRUE(h.log().Contains("meld entry skipped"));

    // The pending claim on seat 3's discard.
    EXPECT_TRUE(Shown(m->pengBtn));
    EXPECT_TRUE(Shown(m->giveUpBtn));
    EXPECT_FALSE(Shown(m->huBtn));
    EXPECT_FALSE(Shown(m->gangBtn));
    EXPECT_FALSE(Shown(m->fetchHuBtn));
    EXPECT_FALSE(Shown(m->tingBtn));

    // Scores, labels, timer.
    EXPECT_EQ(TextOf(SeatOfPos(0)->scoreText), "25");
    EXPECT_EQ(TextOf(SeatOfPos(1)->scoreText), "-5");
    EXPECT_EQ(TextOf(SeatOfPos(2)->scoreText), "-10");
    EXPECT_EQ(TextOf(m->leftNumText), "60");
    EXPECT_EQ(TextOf(m->boardNumText), "3");
    EXPECT_EQ(TextOf(m->roomCodeText), "386521");
    EXPECT_EQ(TextOf(m->gameCodeText), "2048002（点击局号刷新）");
    EXPECT_EQ(TextOf(m->ling), "南");
    EXPECT_EQ(TableTimer::_instance->timer.pos, 3);
    ASSERT_EQ(TableTimer::_instance->posDirs.size(), 4u);
    EXPECT_TRUE(TableTimer::_instance->posDirs[1].get()->activeSelf());  // seat 3 is view 1, on the right
}

TEST_F(Relogin, BeforeTheHandTheReadyButtonAndTheSeatCountStay) {
    std::string waiting = Patched("\"roomstatus\":1", "\"roomstatus\":0");
    std::size_t at = 0;
    while ((at = waiting.find("\"readyrun\":true", at)) != std::string::npos) waiting.replace(at, 15, "\"readyrun\":false");
    if (!m->maizuiPanel.get()) m->maizuiPanel = Handle<GameObject>(GameObject::Create("maizuiPanel"));
    m->maizuiPanel.get()->SetActive(false);
    Send(waiting);
    EXPECT_TRUE(Shown(m->readyBtn));
    EXPECT_EQ(OnlineGameInfo::maxPlayer.load(), 4);
    // A full room of a buying rule set offers the buy-mouth panel after the restore.
    OnlineGameInfo::way = 2;
    m->isMaiZuiShow = false;
    m->ShowMaiZuiPanel();
    EXPECT_TRUE(Shown(m->maizuiPanel));
    // No pending options before the hand.
    EXPECT_FALSE(Shown(m->pengBtn));
    EXPECT_EQ(Count(3, "out_root"), 0);
}

TEST_F(Relogin, TheHandEndTurnsTheRestoredConcealedKongsOfOtherPlayersFaceUp) {
    Send(line);
    Pass(0.2);
    GameObject* kong = Row(0, "push_root_1");
    ASSERT_EQ(kong->childCount(), 5);
    ASSERT_NE(Names(kong)[4], "7");  // face down while the hand runs
    Send(R"({"method":"onGameEnd","roomway":1,"result":[{"pos":0,"hu":0,"sum":25,"score":0,"bone":"1=2","hubone":"0",)"
         R"("doorsNumber":2,"doorsinfo":"5=1;7=4"},{"pos":1,"hu":0,"sum":-5,"score":0,"bone":"1=2","hubone":"0",)"
         R"("doorsNumber":1,"doorsinfo":"24=3"}],"score":[]})");
    ASSERT_EQ(kong->childCount(), 5);
    EXPECT_EQ(Names(kong)[4], "7");
    // The pung stays as it is.
    EXPECT_EQ(Names(Row(0, "push_root_0")), (std::vector<std::string>{"5", "5", "5"}));
}

TEST_F(Relogin, AReadyHandIsGreyedUpToItsDrawnTile) {
    struct Case {
        std::string bones;
        int greyed;  // tiles greyed after the restore
    };
    for (const Case& c : std::vector<Case>{{"1=2=3=8=9=17=17=20=21=22=29", 10}, {"1=2=3=8=9=17=17=20=21=22=29=29=33", 13}}) {
        SCOPED_TRACE(c.bones);
        std::string l = Patched("\"bones\":\"1=2=3=8=9=17=17=20=21=22=29=29=33\"", "\"bones\":\"" + c.bones + "\"");
        std::size_t own = l.find("\"uid\":1001,\"isready\":false");
        ASSERT_NE(own, std::string::npos);
        l.replace(own, 26, "\"uid\":1001,\"isready\":true");
        Send(l);
        Pass(0.2);
        int greyed = 0;
        for (GameObject* t : Row(2, "hand_root")->Children()) {
            Image* face = t->GetComponentInChildren<Image>(true);
            if (face && face->color().r < 0.9f) ++greyed;
        }
        EXPECT_EQ(greyed, c.greyed);
        EXPECT_TRUE(SeatOfPos(2)->plate()->tingIcon.get()->activeSelf());
    }
}

}  // namespace
}  // namespace mj::test
