// Melds of every kind on the own seat, the seat across and the side seats, live and rebuilt after a
// re-login: which tiles leave the hand, the drawn slot and the big discards, what fills the slot, how far
// the slot and the hand row move.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/seat_fixture.h"

namespace mj::test {
namespace {

ShowUserPG Meld(int pos, int way, int code, int frompos = 0) {
    ShowUserPG pg;
    pg.pos = pos;
    pg.way = way;
    pg.boneVal = code;
    pg.frompos = frompos;
    return pg;
}

class PlayerPGTest : public SeatTable {
protected:
    PlayerPGTest() {
        SeatAll();
        OnlineGameInfo::pos = 0;
        OnlineGameInfo::index = 0;
        for (int i = 0; i < 4; ++i) {
            pg(i)->boneWith = 4;  // the defaults, for the distances below
            pg(i)->boneSpace = 1;
        }
        if (auto* pg3 = dynamic_cast<PlayerPG_3*>(pg(3))) pg3->handBoneWith = 21;
    }
    GameObject* slot(int i, int k) { return pg(i)->pgRoots[k].get(); }
    std::vector<std::string> Slot(int i, int k) { return Names(slot(i, k)); }
    void Backs(int i, int n) { seat(i)->InitCardOther(n); }
    static constexpr const char* kBack = "push_mj_back(Clone)";
    // Whether child `c` of a slot is a spacer (its picture and children hidden).
    bool Spacer(GameObject* s, int c) {
        GameObject* o = s->GetChild(c);
        for (GameObject* k : o->Children()) {
            if (k->activeSelf()) return false;
        }
        return true;
    }
};

TEST_F(PlayerPGTest, TheSeatAcrossClaimsAPung) {
    Backs(2, 13);
    Discard(1, 9);
    ASSERT_EQ(out(1)->childCount(), 1);
    const float x = hand(2)->localPosition().x;
    pg(2)->PGAction(Meld(2, 3, 9, 1));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(out(i)->childCount(), 0) << i;
    EXPECT_EQ(hand(2)->childCount(), 11);
    EXPECT_EQ(Slot(2, 0), Codes({9, 9, 9}));
    EXPECT_FLOAT_EQ(hand(2)->localPosition().x, x + 13);
}

TEST_F(PlayerPGTest, HiddenTilesTakenForAMeldAreExactlyTheRightNumber) {
    struct Case {
        int way;
        int handLeft;
        int drawnLeft;
    };
    const Case cases[] = {{2, 10, 1}, {3, 11, 1}, {4, 10, 0}, {5, 13, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        seat(2)->ClearAllCard();
        Backs(2, 13);
        seat(2)->GetComponent<PlayerFetchCard>()->FetchCard(-1);
        if (c.way == 5) pg(2)->ReloginPeng("6");
        pg(2)->PGAction(Meld(2, c.way, 6, 1));
        EXPECT_EQ(hand(2)->childCount(), c.handLeft);
        EXPECT_EQ(fetch(2)->childCount(), c.drawnLeft);
    }
}

TEST_F(PlayerPGTest, APungTakesTwoTilesFromTheHandOnEverySeatClass) {
    for (int i : {0, 1, 3}) {
        SCOPED_TRACE(i);
        OnlineGameInfo::pos = i;  // the seat's own hand, with faces
        OnlineGameInfo::index = i;
        seat(i)->ClearAllCard();
        seat(i)->handCardPrefab = pg(i)->cardPrefab;
        seat(i)->InitHandCardImmediate("7=7=7=8");
        pg(i)->PGAction(Meld(i, 3, 7, (i + 1) % 4));
        EXPECT_EQ(Names(hand(i)), Codes({7, 8}));
        EXPECT_EQ(Slot(i, 0), Codes({7, 7, 7}));
    }
}

TEST_F(PlayerPGTest, OwnConcealedKongShowsItsFourthFaceUpAndTakesTheDrawnTileIntoTheHand) {
    seat(0)->InitHandCardImmediate("5=5=5=1=2");
    seat(0)->GetComponent<PlayerFetchCard>()->FetchCard(5);
    pg(0)->PGAction(Meld(0, 4, 5));
    GameObject* s = slot(0, 0);
    ASSERT_EQ(s->childCount(), 5);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(s->GetChild(c)->name(), kBack);
    EXPECT_TRUE(Spacer(s, 3));
    EXPECT_EQ(s->GetChild(4)->name(), "5");
    EXPECT_EQ(Names(hand(0)), Codes({1, 2}));

    // drawn tile of another code moves into the hand
    seat(0)->ClearAllCard();
    seat(0)->InitHandCardImmediate("6=6=6=6=1");
    seat(0)->GetComponent<PlayerFetchCard>()->FetchCard(3);
    pg(0)->PGAction(Meld(0, 4, 6));
    EXPECT_EQ(fetch(0)->childCount(), 0);
    EXPECT_EQ(hand(0)->childCount(), 2);
}

TEST_F(PlayerPGTest, ConcealedKongOfAnotherPlayerIsFourBacks) {
    Backs(2, 13);
    pg(2)->PGAction(Meld(2, 4, 5));
    GameObject* s = slot(2, 0);
    ASSERT_EQ(s->childCount(), 5);
    EXPECT_EQ(s->GetChild(0)->name(), kBack);
    EXPECT_EQ(s->GetChild(4)->name(), kBack);
    for (int i : {1, 3}) {
        Backs(i, 13);
        pg(i)->PGAction(Meld(i, 4, 5));
        EXPECT_EQ(Names(slot(i, 0)), (std::vector<std::string>(5, kBack))) << i;
    }
}

TEST_F(PlayerPGTest, ExposedKongTakesTheDiscardAndThreeTiles) {
    seat(0)->InitHandCardImmediate("8=8=8=2");
    Discard(3, 8);
    pg(0)->PGAction(Meld(0, 2, 8, 3));
    EXPECT_EQ(out(3)->childCount(), 0);
    EXPECT_EQ(Names(hand(0)), Codes({2}));
    GameObject* s = slot(0, 0);
    ASSERT_EQ(s->childCount(), 5);
    EXPECT_EQ(Names(s), Codes({8, 8, 8, 8, 8}));
    EXPECT_TRUE(Spacer(s, 3));
    // the fourth sits over the middle tile, raised
    h.Frames(1);
    EXPECT_FLOAT_EQ(s->GetChild(4)->localPosition().x, s->GetChild(1)->localPosition().x);
    EXPECT_GT(s->GetChild(4)->localPosition().y, s->GetChild(1)->localPosition().y);
}

TEST_F(PlayerPGTest, AddedKongJoinsItsPungWithoutMovingSlotOrHand) {
    pg(0)->ReloginPeng("3");
    pg(0)->ReloginPeng("9");
    seat(0)->GetComponent<PlayerFetchCard>()->FetchCard(9);
    const Vec3 slotAt = slot(0, 1)->localPosition();
    const Vec3 handAt = hand(0)->localPosition();
    pg(0)->PGAction(Meld(0, 5, 9));
    EXPECT_EQ(Names(slot(0, 0)), Codes({3, 3, 3}));
    EXPECT_EQ(Names(slot(0, 1)), Codes({9, 9, 9, 9, 9}));
    EXPECT_EQ(slot(0, 1)->localPosition(), slotAt);
    EXPECT_EQ(hand(0)->localPosition(), handAt);
    EXPECT_EQ(fetch(0)->childCount(), 0);
    EXPECT_EQ(slot(0, 2)->childCount(), 0);
    // no pung of that code: nothing is added
    pg(0)->PGAction(Meld(0, 5, 30));
    EXPECT_EQ(slot(0, 2)->childCount(), 0);
}

TEST_F(PlayerPGTest, UnderRuleSet4ASideSeatPungShowsOneTileDownByWhereItCameFrom) {
    struct Case {
        int frompos;
        int down;  // index of the face-down tile, -1 for none
    };
    // the right seat is server seat 1: d = frompos - 1
    const Case cases[] = {{0, 0}, {2, 2}, {3, 1}, {1, -1}};
    OnlineGameInfo::way = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frompos);
        seat(1)->ClearAllCard();
        Backs(1, 13);
        pg(1)->PGAction(Meld(1, 3, 12, c.frompos));
        GameObject* s = slot(1, 0);
        ASSERT_EQ(s->childCount(), 3);
        for (int t = 0; t < 3; ++t) EXPECT_EQ(s->GetChild(t)->name() == kBack, t == c.down) << t;
    }
    // wrap-around differences on the left seat (server seat 3): d = -3, -2 leave all faces up
    for (int from : {0, 1}) {
        seat(3)->ClearAllCard();
        Backs(3, 13);
        pg(3)->PGAction(Meld(3, 3, 12, from));
        EXPECT_EQ(Slot(3, 0), Codes({12, 12, 12})) << from;
    }
    // other rule sets and the base class: all faces up
    OnlineGameInfo::way = 2;
    seat(1)->ClearAllCard();
    Backs(1, 13);
    pg(1)->PGAction(Meld(1, 3, 12, 0));
    EXPECT_EQ(Slot(1, 0), Codes({12, 12, 12}));
}

TEST_F(PlayerPGTest, SideSeatsMoveTheirHandRowsByTheirOwnSteps) {
    Backs(1, 13);
    const float y1 = hand(1)->localPosition().y;
    pg(1)->PGAction(Meld(1, 3, 4, 0));
    EXPECT_FLOAT_EQ(hand(1)->localPosition().y, y1 + 33);
    pg(1)->PGAction(Meld(1, 3, 5, 0));
    EXPECT_FLOAT_EQ(hand(1)->localPosition().y, y1 + 33 + 10);
    // slots step by 3 * boneWith along y on the right seat
    EXPECT_FLOAT_EQ(slot(1, 1)->localPosition().y - slot(1, 0)->localPosition().y, 12);

    Backs(3, 13);
    auto* pg3 = dynamic_cast<PlayerPG_3*>(pg(3));
    ASSERT_NE(pg3, nullptr);
    float y3 = hand(3)->localPosition().y;
    pg(3)->PGAction(Meld(3, 3, 4, 0));  // 2 hidden tiles: 2 * 21, then 13
    EXPECT_FLOAT_EQ(hand(3)->localPosition().y, y3 + 42 + 13);
    pg(3)->PGAction(Meld(3, 2, 5, 0));  // 3 hidden tiles: 3 * 21, then 13
    y3 += 42 + 13 + 63 + 13;
    EXPECT_FLOAT_EQ(hand(3)->localPosition().y, y3);
    pg(3)->PGAction(Meld(3, 4, 6, 0));  // third slot: 3 * 21, then 39
    EXPECT_FLOAT_EQ(hand(3)->localPosition().y, y3 + 63 + 39);
    EXPECT_FLOAT_EQ(slot(3, 1)->localPosition().y - slot(3, 0)->localPosition().y, 13);
}

TEST_F(PlayerPGTest, ReloginMeldsFillSlotsInOrderWithTheirMoves) {
    const float x = hand(0)->localPosition().x;
    const Vec3 s1 = slot(0, 1)->localPosition();
    const Vec3 s2 = slot(0, 2)->localPosition();
    pg(0)->ReloginPeng("3");
    pg(0)->ReloginAnGang("7");
    pg(0)->ReloginZiMoGang("9");
    EXPECT_EQ(Slot(0, 0), Codes({3, 3, 3}));
    EXPECT_EQ(Names(slot(0, 1))[4], "7");  // the owner sees the fourth
    EXPECT_EQ(Names(slot(0, 1))[0], kBack);
    EXPECT_EQ(Slot(0, 2), Codes({9, 9, 9, 9, 9}));
    EXPECT_FLOAT_EQ(slot(0, 1)->localPosition().x, s1.x + 13);
    EXPECT_FLOAT_EQ(slot(0, 2)->localPosition().x, s2.x + 26);
    EXPECT_FLOAT_EQ(hand(0)->localPosition().x, x + 39);
    // another player's concealed kong is four backs; the side seats always so
    pg(2)->ReloginAnGang("7");
    EXPECT_EQ(Names(slot(2, 0))[4], kBack);
    OnlineGameInfo::index = 3;
    pg(3)->ReloginAnGang("7");
    EXPECT_EQ(Names(slot(3, 0))[4], kBack);
    // the left seat's rebuilt hand moves by the hidden tiles too
    const float y3 = hand(3)->localPosition().y;
    pg(3)->ReloginPeng("2");
    EXPECT_FLOAT_EQ(hand(3)->localPosition().y, y3 + 13 + 42);
    // bad entries and a full set of slots add nothing
    pg(0)->ReloginPeng("x");
    pg(0)->ReloginPeng("4");
    pg(0)->ReloginPeng("5");
    EXPECT_EQ(Slot(0, 3), Codes({4, 4, 4}));
    EXPECT_EQ(pg(0)->FreeSlot(), -1);
}

TEST_F(PlayerPGTest, AMeldWithNoFreeSlotOnlyRemovesItsTiles) {
    Backs(2, 5);
    for (const char* c : {"1", "2", "3", "4"}) pg(2)->ReloginPeng(c);
    const float x = hand(2)->localPosition().x;
    pg(2)->PGAction(Meld(2, 3, 9, 1));
    EXPECT_EQ(hand(2)->childCount(), 3);
    EXPECT_FLOAT_EQ(hand(2)->localPosition().x, x);
}

TEST_F(PlayerPGTest, RightSeatDrawnSlotFollowsTheHandAfterAMeld) {
    Backs(1, 10);
    auto* pg1 = dynamic_cast<PlayerPG_1*>(pg(1));
    ASSERT_NE(pg1, nullptr);
    pg(1)->PGAction(Meld(1, 3, 9, 0));
    h.Frames(1);
    // at the end of the frame: the first tile, then (-14, fetchRootOffset) locally
    GameObject* first = hand(1)->GetChild(0);
    Vec3 p = fetch(1)->position();
    EXPECT_NEAR(p.x, first->position().x - 14, 0.01f);
    EXPECT_NEAR(p.y, first->position().y + pg1->fetchRootOffset, 0.01f);
    // and from the next frame on FetchPositionSet_1 keeps it over the first tile
    h.Frames(1);
    p = fetch(1)->position();
    EXPECT_NEAR(p.x, first->position().x, 0.01f);
    EXPECT_GT(p.y, first->position().y);
}

TEST_F(PlayerPGTest, AMeldOnASecondTableLeavesTheFirstTablesDiscardsAlone) {
    // a replay laid over the live table: the same seat names under another parent
    GameObject* overlay = GameObject::Create("overlay", canvas);
    std::vector<PlayerNode*> other;
    for (int i = 0; i < 4; ++i) other.push_back(BuildSeat(overlay, i, TableShape::Wide)->GetComponent<PlayerNode>());
    h.Frames(1);
    Discard(1, 9);
    other[1]->outBone->bone = 9;
    other[1]->PlayOutCard();
    other[2]->InitCardOther(13);
    other[2]->pos = 2;
    other[2]->pgCard->PGAction(Meld(2, 3, 9, 1));
    EXPECT_EQ(other[1]->outRoot->childCount(), 0);
    EXPECT_EQ(out(1)->childCount(), 1);
    EXPECT_EQ(PlayerNode::SeatsBeside(other[3]->gameObject())[1], other[1]);
    EXPECT_EQ(PlayerNode::SeatsBeside(seat(3)->gameObject())[1], seat(1));
}

TEST_F(PlayerPGTest, ClearingTheSeatEmptiesEverySlot) {
    pg(0)->ReloginPeng("3");
    pg(0)->ReloginZiMoGang("4");
    seat(0)->ClearAllCard();
    for (int k = 0; k < 4; ++k) EXPECT_EQ(slot(0, k)->childCount(), 0);
}

}  // namespace
}  // namespace mj::test
