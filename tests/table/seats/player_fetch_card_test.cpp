// Draws: the drawn-tile slot, a hand of 12 taking the tile at once, the flying shadow, and the slot kept
// beside the hand by each seat's FetchPositionSet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/base/ma_jiang_2d.h"
#include "table/seat_fixture.h"
#include "table/seats/fetch_position_set.h"

namespace mj::test {
namespace {

class FetchCardTest : public SeatTable {
protected:
    FetchCardTest() { SeatAll(); }
    PlayerFetchCard* fc(int i) { return seat(i)->GetComponent<PlayerFetchCard>(); }
};

TEST_F(FetchCardTest, ADrawnTileWaitsInItsSlotBesideAHandOf13) {
    std::vector<std::string> sounds;
    TableHooks::pgAudio.Set([&](const std::string& m) { sounds.push_back(m); });
    seat(0)->InitHandCardImmediate("1=2=3=4=5=6=7=8=9=10=11=12=13");
    h.Frames(1);
    fc(0)->FetchCard(20);
    EXPECT_EQ(Names(fetch(0)), Codes({20}));
    EXPECT_EQ(hand(0)->childCount(), 13);
    EXPECT_EQ(sounds, std::vector<std::string>{"PlayCatch"});
    GameObject* shadow = fc(0)->cardShadow.get();
    EXPECT_TRUE(shadow->activeSelf());
    h.Advance(0.35);
    EXPECT_FALSE(shadow->activeSelf());
    EXPECT_EQ(shadow->position(), fc(0)->shadowPosition);
    // beside the hand: right of the last tile, at the slot's offset
    h.Frames(2);
    GameObject* last = hand(0)->Children().back();
    auto* place = fetch(0)->GetComponent<FetchPositionSet>();
    EXPECT_NEAR(fetch(0)->position().x, last->position().x + place->offset.x, 0.01f);
}

TEST_F(FetchCardTest, AHandOf12TakesTheDrawnTileAtOnceSorted) {
    seat(0)->InitHandCardImmediate("1=2=3=4=5=6=8=9=10=11=12=13");
    fc(0)->FetchCard(7);
    EXPECT_EQ(fetch(0)->childCount(), 0);
    EXPECT_EQ(Names(hand(0)), Codes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
}

TEST_F(FetchCardTest, OtherSeatsDrawFaceDownTiles) {
    for (int i = 1; i < 4; ++i) {
        seat(i)->InitCardOther(13);
        fc(i)->FetchCard(-1);
        ASSERT_EQ(fetch(i)->childCount(), 1) << i;
        EXPECT_EQ(fetch(i)->GetChild(0)->GetComponentInChildren<MaJiang_2D>(), nullptr) << i;
        fc(i)->SetFetchToHand();
        EXPECT_EQ(hand(i)->childCount(), 14) << i;
    }
}

TEST_F(FetchCardTest, EachSeatKeepsItsSlotOnTheFarSideOfItsHand) {
    for (int i = 0; i < 4; ++i) {
        if (i == 0) seat(0)->InitHandCardImmediate("1=2=3=4=5=6=7=8=9=10=11=12=13");
        else seat(i)->InitCardOther(13);
        fc(i)->FetchCard(i == 0 ? 20 : -1);
    }
    h.Frames(3);
    auto first = [&](int i) { return hand(i)->Children().front()->position(); };
    auto last = [&](int i) { return hand(i)->Children().back()->position(); };
    // own and across: right of the last tile on the row's line
    EXPECT_GT(fetch(0)->position().x, last(0).x);
    EXPECT_NEAR(fetch(0)->GetChild(0)->position().y, last(0).y, 0.5f);
    EXPECT_GT(fetch(2)->position().x, last(2).x);
    // right seat: over its first (top) tile; left seat: over its last (top) tile
    EXPECT_NEAR(fetch(1)->position().x, first(1).x, 0.01f);
    EXPECT_GT(fetch(1)->position().y, first(1).y);
    EXPECT_NEAR(fetch(3)->position().y, last(3).y + fetch(3)->GetComponent<FetchPositionSet>()->offset.y, 0.01f);
    EXPECT_GT(fetch(3)->position().y, last(3).y);
    // the own slot holds still while a tile is dragged
    const Vec3 held = fetch(0)->position();
    TapMajiang_2D::isDrag = true;
    hand(0)->SetLocalPosition(hand(0)->localPosition() + Vec3{100, 0, 0});
    h.Frames(2);
    EXPECT_EQ(fetch(0)->position(), held);
    TapMajiang_2D::isDrag = false;
    h.Frames(2);
    EXPECT_NE(fetch(0)->position(), held);
}

}  // namespace
}  // namespace mj::test
