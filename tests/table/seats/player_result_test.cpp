// End-of-hand hands: the final hand sorted (reversed on the right seat), the winning tile apart, the left
// seat's fixed places, the winning hand in server order, and the other players' concealed kongs turned up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/seat_fixture.h"

namespace mj::test {
namespace {

// Drives each seat's end-of-hand components directly and reads back the names of the tiles they
// leave under their roots. The cases feed final hands as codes joined by "=", wins as ShowUserHu
// messages and melds as ShowUserPG messages, then check which rows were filled, emptied or moved.
// The helpers fetch a seat's result and win components and the two roots their tiles land in, the
// hand row and the place of the winning tile. Both ways of laying a hand open write to the same
// row, so cases that use both look for what the second call changed.
class ResultTest : public SeatTable {
protected:
    ResultTest() {
        SeatAll();
        // With the own position at zero, the pos and frompos values in the messages below are the
        // same numbers as the seats.
        OnlineGameInfo::pos = 0;
        OnlineGameInfo::index = 0;
    }
    // Seat 3 carries the derived PlayerResult_3 and PlayerShowHu3, which this lookup and the next
    // find through their base classes.
    PlayerResult* res(int i) { return seat(i)->GetComponent<PlayerResult>(); }
    PlayerShowHu* hu(int i) { return seat(i)->GetComponent<PlayerShowHu>(); }
    GameObject* row(int i) { return res(i)->resultRoot.get(); }
    GameObject* win(int i) { return res(i)->resultfetchRoot.get(); }
};

TEST_F(ResultTest, FinalHandsAreSortedTheRightSeatFromTheHighestCode) {
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        seat(i)->InitCardOther(3);
        // The trailing "=" must not yield a fourth tile: "9=1=5=" gives exactly three.
        res(i)->result.bone = std::string("9=1=5=");
        res(i)->result.hubone = std::string("5");
        res(i)->ShowResult();
        EXPECT_EQ(hand(i)->childCount(), 0);
        EXPECT_EQ(Names(row(i)), i == 1 ? Codes({9, 5, 1}) : Codes({1, 5, 9}));
        EXPECT_EQ(Names(win(i)), Codes({5}));
    }
    // Code "0" means no winning tile, and showing the result again also removes the 5 left by the
    // first call.
    res(0)->result.hubone = std::string("0");
    res(0)->ShowResult();
    EXPECT_EQ(win(0)->childCount(), 0);
}

TEST_F(ResultTest, TheFinalHandMovesTheBigDiscardIntoTheRowAndSkipsBadEntries) {
    // Leaves a big 14 in the out slot of seat 2, which ShowResult has to put into table_root
    // before the hand is laid open.
    Discard(2, 14);
    // The entry "x" is dropped and the remaining 3 and 2 are still sorted; a winning code that is
    // not a number gives no tile.
    res(2)->result.bone = std::string("3=x=2");
    res(2)->result.hubone = std::string("abc");
    res(2)->ShowResult();
    EXPECT_EQ(out(2)->childCount(), 0);
    EXPECT_EQ(Names(child(2, "table_root")), Codes({14}));
    EXPECT_EQ(Names(row(2)), Codes({2, 3}));
    EXPECT_EQ(win(2)->childCount(), 0);
}

TEST_F(ResultTest, TheLeftSeatPlacesItsHandsByTheMeldsLaid) {
    struct Case {
        int melds;
        float resultY, huY;
        bool moved;
    };
    // ShowResult and ShowHu have separate heights for the same meld count: with two melds the row
    // goes to y -102 for a final hand and to -142 for a win, both at x -171. Five melds match no
    // fixed place.
    const Case cases[] = {{0, -95, -118, true},  {1, -115, -135, true}, {2, -102, -142, true},
                          {4, -113, -153, true}, {5, 0, 0, false}};
    auto* pg3 = pg(3);
    // The five-meld case indexes pgRoots[4], so one slot is added before the cases run.
    for (int extra = 0; extra < 1; ++extra) pg3->pgRoots.emplace_back(GameObject::Create("extra_slot", seat(3)->gameObject()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.melds);
        seat(3)->ClearAllCard();
        // One tile is enough to make a slot count as laid, so c.melds slots are occupied and the
        // rest stay empty.
        for (int k = 0; k < c.melds; ++k) tiles::Make(pg3->cardPrefab.get(), pg3->pgRoots[k].get(), "1");
        auto* r3 = dynamic_cast<PlayerResult_3*>(res(3));
        auto* h3 = dynamic_cast<PlayerShowHu3*>(hu(3));
        ASSERT_TRUE(r3 && h3);
        // Both components look at their own pushList, so each has to be given the slot list
        // including the extra one.
        r3->pushList = pg3->pgRoots;
        h3->pushList = pg3->pgRoots;
        row(3)->SetLocalPosition({7, 7, 0});
        res(3)->result.bone = std::string("3=1");
        res(3)->result.hubone = std::string("0");
        res(3)->ShowResult();
        EXPECT_EQ(Names(row(3)), Codes({1, 3}));
        const Vec3 expected = c.moved ? Vec3{-171, c.resultY, 0} : Vec3{7, 7, 0};
        EXPECT_EQ(row(3)->localPosition(), expected);
        // Moving the row away again proves that the next position comes from ShowHu and was not
        // left by ShowResult.
        row(3)->SetLocalPosition({7, 7, 0});
        ShowUserHu w;
        w.pos = 3;
        w.frompos = 3;
        w.huarr = std::string("4=2=6");
        hu(3)->ShowHu(w);
        // Without a fixed place the two differ: ShowResult leaves the row where it was, while
        // ShowHu puts it at the position of the hand.
        if (c.moved) EXPECT_EQ(row(3)->localPosition(), (Vec3{-171, c.huY, 0}));
        else EXPECT_EQ(row(3)->localPosition(), hand(3)->localPosition());
    }
}

TEST_F(ResultTest, AWinShowsTheListedTilesInServerOrderAndClearsTheOthersBigDiscards) {
    std::vector<std::string> sounds;
    TableHooks::pgAudio.Set([&](const std::string& m) { sounds.push_back(m); });
    seat(2)->InitCardOther(13);
    Discard(0, 8);
    Discard(2, 30);  // the winner's own big discard goes into its row
    outBone(0)->bone = 8;
    // Puts a big 8 straight into seat 0's out slot, so that the empty slot after the win can be
    // credited to ShowHu.
    tiles::Make(outBone(0)->outCardPrefab.get(), out(0), "8");
    ShowUserHu w;
    w.pos = 2;
    // A frompos other than pos is a win on another seat's discard and asks for "PlayHu"; equal
    // values further down ask for "PlayZiMoHu".
    w.frompos = 0;
    w.huarr = std::string("9=1=8=8=");
    w.boneVal = 8;
    hu(2)->ShowHu(w);
    EXPECT_EQ(sounds, std::vector<std::string>{"PlayHu"});
    EXPECT_TRUE(pg(2)->huFX->activeSelf());
    EXPECT_EQ(hand(2)->childCount(), 0);
    EXPECT_EQ(Names(row(2)), Codes({9, 1, 8, 8}));
    EXPECT_EQ(Names(win(2)), Codes({8}));
    EXPECT_EQ(out(0)->childCount(), 0);
    EXPECT_EQ(out(2)->childCount(), 0);
    EXPECT_EQ(Names(child(2, "table_root")), Codes({30}));
    // a self-drawn win with no winning tile
    sounds.clear();
    w.frompos = 2;
    w.boneVal = 0;
    hu(2)->ShowHu(w);
    EXPECT_EQ(sounds, std::vector<std::string>{"PlayZiMoHu"});
    EXPECT_EQ(win(2)->childCount(), 1);  // no new winning tile; the row of the first stays until cleared
    // emptied at the end of the frame
    hu(2)->ClearResultCard();
    // The row still has four tiles, not eight, after two ShowHu calls, and ClearResultCard has not
    // removed them yet; they go when the frame ends.
    EXPECT_EQ(row(2)->childCount(), 4);
    h.Frames(1);
    EXPECT_EQ(row(2)->childCount(), 0);
}

TEST_F(ResultTest, ConcealedKongsOfOtherPlayersTurnFaceUp) {
    ShowUserPG kong;
    kong.pos = 2;
    kong.way = 4;
    kong.boneVal = 5;
    seat(2)->InitCardOther(13);
    // The pung takes slot 0, so the kongs of 5 and 9 land in slots 1 and 2, and ShowAnBone has to
    // pass over the pung to reach them.
    pg(2)->ReloginPeng("3");
    pg(2)->PGAction(kong);
    kong.boneVal = 9;
    pg(2)->PGAction(kong);
    auto* show = seat(2)->GetComponent<ShowAnbone>();
    // Three codes for two concealed kongs: 5 and 9 are shown as the last of the five children in
    // their slots, and 7 changes nothing.
    show->ShowAnBone({5, 9, 7});
    auto names = Names(pg(2)->pgRoots[1].get());
    ASSERT_EQ(names.size(), 5u);
    EXPECT_EQ(names[4], "5");
    EXPECT_EQ(Names(pg(2)->pgRoots[2].get())[4], "9");
    EXPECT_EQ(Names(pg(2)->pgRoots[0].get()), Codes({3, 3, 3}));
    // one kong, two codes: the second finds no slot
    seat(3)->InitCardOther(13);
    kong.pos = 3;
    kong.boneVal = 6;
    pg(3)->PGAction(kong);
    seat(3)->GetComponent<ShowAnbone>()->ShowAnBone({6, 7});
    EXPECT_EQ(Names(pg(3)->pgRoots[0].get())[4], "6");
    EXPECT_EQ(pg(3)->pgRoots[1]->childCount(), 0);
    // the owner's kong ends in a face tile and is never matched
    kong.pos = 0;
    kong.boneVal = 4;
    seat(0)->InitHandCardImmediate("4=4=4=4");
    pg(0)->PGAction(kong);
    seat(0)->GetComponent<ShowAnbone>()->ShowAnBone({4});
    // Still five children, so no turned-up tile was added to the own kong.
    EXPECT_EQ(pg(0)->pgRoots[0]->childCount(), 5);
}

TEST_F(ResultTest, TheSeatClearsItsShownHandsAtTheNextHand) {
    res(0)->result.bone = std::string("1=2");
    res(0)->result.hubone = std::string("2");
    res(0)->ShowResult();
    res(0)->ClearDelay();
    // The two advances bracket the delay: the tiles are still there after 4.9 s and gone by 5.1 s.
    h.Advance(4.9);
    EXPECT_EQ(row(0)->childCount(), 2);
    h.Advance(0.2);
    EXPECT_EQ(row(0)->childCount(), 0);
    EXPECT_EQ(win(0)->childCount(), 0);
}

}  // namespace
}  // namespace mj::test
