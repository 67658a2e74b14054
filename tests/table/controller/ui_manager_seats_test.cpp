// Seat identities when the server's player order differs from its seats: recorded room join and re-login whose
// "index" is not "pos"; the marks named by index and the seat winds land on the rotated seats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/seats/player_node.h"
#include "table/seats/player_ui_item.h"
#include "table/table_fixture.h"

namespace mj::test {
namespace {

class SeatsByIndex : public TableTest {
protected:
    PlayerNode* SeatOfPos(int pos) { return m->SeatByPos(pos); }
    bool ReadyAt(int pos) { return SeatOfPos(pos)->readyUI.get()->activeSelf(); }
    bool QuitAt(int pos) { return SeatOfPos(pos)->quitUI.get()->activeSelf(); }
    bool DealerBadgeAt(int pos) {
        PlayerUIItem* plate = SeatOfPos(pos)->plate();
        return plate && plate->zhuangIcon.get()->activeSelf();
    }
    // The seat-wind picture of server seat `pos`, as its place in `directions`; -1 for none or another.
    int WindAt(int pos) {
        const std::shared_ptr<Sprite>& shown = SeatOfPos(pos)->dirImage.get()->sprite();
        for (std::size_t k = 0; k < m->directions.size(); ++k) {
            if (shown && shown == m->directions[k]) return static_cast<int>(k);
        }
        return -1;
    }
    // Views i hold server seat (i + own seat) mod 4, and index and idx name the same seat.
    void ExpectRotatedBy(int own) {
        EXPECT_EQ(TableTimer::_instance->offset, 4 - own);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE("view " + std::to_string(i));
            EXPECT_EQ(Seat(i)->pos, (i + own) % 4);
            EXPECT_EQ(Seat(i)->index, (i + own) % 4);
            EXPECT_EQ(Seat(i)->idx, (i + own) % 4);
        }
    }
    void ExpectDistinctWinds() {
        ASSERT_EQ(m->directions.size(), 4u);
        for (std::size_t k = 0; k < 4; ++k) {
            ASSERT_NE(m->directions[k], nullptr) << k;
            for (std::size_t j = 0; j < k; ++j) ASSERT_NE(m->directions[k], m->directions[j]);
        }
    }
};

TEST_F(SeatsByIndex, RoomJoinRotatesIndexBySeatAndMarksLandOnTheRotatedSeats) {
    ExpectDistinctWinds();
    const auto lines = LoadRecording("index_not_pos.txt");
    ASSERT_EQ(lines.size(), 5u);
    Play(lines, 0, 1);
    // Own player: seat 2, index 3 in the server's order.
    EXPECT_EQ(OnlineGameInfo::pos.load(), 2);
    EXPECT_EQ(OnlineGameInfo::index.load(), 3);
    ExpectRotatedBy(2);
    const char* names[4] = {"老王", "阿梅", "小林", "大刘"};
    for (int pos = 0; pos < 4; ++pos) {
        ASSERT_NE(SeatOfPos(pos)->plate(), nullptr) << pos;
        EXPECT_EQ(SeatOfPos(pos)->plate()->playerName.get()->text(), names[pos]);
    }

    Play(lines, 1, 2);  // ready, index 0
    for (int pos = 0; pos < 4; ++pos) EXPECT_EQ(ReadyAt(pos), pos == 0) << pos;
    Play(lines, 2, 3);  // leave vote, index 1
    for (int pos = 0; pos < 4; ++pos) EXPECT_EQ(QuitAt(pos), pos == 1) << pos;
    Play(lines, 3, 4);  // buy-mouth, index 0
    for (int pos = 0; pos < 4; ++pos) {
        EXPECT_EQ(SeatOfPos(pos)->plate()->allMaizui.get()->text(), pos == 0 ? "幺鸡X1  " : "") << pos;
    }

    Play(lines, 4, 5);  // the deal, dealer index 1
    Pass(0.3);
    for (int pos = 0; pos < 4; ++pos) EXPECT_EQ(DealerBadgeAt(pos), pos == 1) << pos;
    // The dealer's seat has the first wind, the next seats in turn the following ones.
    for (int pos = 0; pos < 4; ++pos) EXPECT_EQ(WindAt(pos), (pos + 3) % 4) << pos;
}

TEST_F(SeatsByIndex, ReloginRotatesIndexBySeatAndMarksLandOnTheRotatedSeats) {
    ExpectDistinctWinds();
    const auto lines = LoadRecording("relogin_index_not_pos.txt");
    ASSERT_EQ(lines.size(), 1u);
    Send(lines[0].line);
    Pass(0.2);
    EXPECT_EQ(OnlineGameInfo::pos.load(), 2);
    EXPECT_EQ(OnlineGameInfo::index.load(), 3);
    ExpectRotatedBy(2);
    // The dealer badge follows the entries' own index; the winds the rotated views.
    for (int pos = 0; pos < 4; ++pos) EXPECT_EQ(DealerBadgeAt(pos), pos == 0) << pos;
    for (int pos = 0; pos < 4; ++pos) EXPECT_EQ(WindAt(pos), (pos + 3) % 4) << pos;

    Send(R"({"method":"onShowDismiss","index":2,"number":1})");
    for (int pos = 0; pos < 4; ++pos) EXPECT_EQ(QuitAt(pos), pos == 2 || pos == 0) << pos;  // seat 0 voted before
    Send(R"({"method":"onShowReady","index":3,"number":1})");
    for (int pos = 0; pos < 4; ++pos) EXPECT_EQ(ReadyAt(pos), pos == 3) << pos;
}

TEST_F(SeatsByIndex, SeatWindsFollowTheDealerRoundTheTable) {
    ExpectDistinctWinds();
    // Own seat 1; each dealer seat gives the winds in seat order from it.
    Send(R"({"method":"onRoomJoin","status":1,"way":1,"dou":0,"pay":1,"maxusers":4,"loc":1,"playway":1,)"
         R"("roomstatus":0,"other":[{"uid":1001,"isready":false,"index":1,"pos":1,"doubletype":0,"username":"a",)"
         R"("head":"","credit":1,"readyrun":false,"readydismiss":false,"isowner":true}]})");
    for (int dealer = 0; dealer < 4; ++dealer) {
        SCOPED_TRACE("dealer " + std::to_string(dealer));
        OnlineGameInfo::zjidx = dealer;
        m->ShowDir();
        for (int pos = 0; pos < 4; ++pos) EXPECT_EQ(WindAt(pos), (pos - dealer + 4) % 4) << pos;
    }
}

}  // namespace
}  // namespace mj::test
