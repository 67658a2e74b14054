// Discards: the big newest discard, the rows (the seat across's second row, the two-player rows, the right
// seat's reversing grid), flowers by rule set and their scales, the re-login rows and the newest-discard marker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/seat_fixture.h"
#include "table/seats/disc_manager.h"
#include "table/seats/lay_oout_group_player1.h"

namespace mj::test {
namespace {

// Works on the four seats of SeatTable; seat 1 is the one whose rows need reversing before they
// are compared.
class PlayerOutBoneTest : public SeatTable {
protected:
    GameObject* row(int i, const std::string& name) { return child(i, name); }
    // Null both when there is no DiscManager and when its disc reference is empty, so a null check
    // here does not tell the two apart.
    GameObject* Marker() { return DiscManager::_instance ? DiscManager::_instance->disc.get() : nullptr; }
    // Names of a row in discard order (the right seat's grid keeps its children reversed).
    std::vector<std::string> DiscardOrder(int i, const std::string& name) {
        auto names = Names(row(i, name));
        if (i == 1) std::reverse(names.begin(), names.end());
        return names;
    }
};

TEST_F(PlayerOutBoneTest, ADiscardIsShownBigThenMovesToTheRowWithTheMarker) {
    SeatAll();
    Discard(0, 12);
    EXPECT_EQ(Names(out(0)), Codes({12}));
    EXPECT_EQ(row(0, "table_root")->childCount(), 0);
    Discard(1, 7);  // the others' big discards go to their rows first
    EXPECT_EQ(Names(out(0)), std::vector<std::string>{});
    EXPECT_EQ(Names(row(0, "table_root")), Codes({12}));
    ASSERT_NE(Marker(), nullptr);
    // The marker follows the newest tile that has reached a row, not the big one: 7 is already out
    // on seat 1, yet the marker sits on 12 until the next discard pushes 7 into its row.
    EXPECT_EQ(Marker()->parent(), row(0, "table_root")->GetChild(0));
    EXPECT_EQ(Marker()->localPosition(), (Vec3{1, 1, 1}));
    Discard(2, 9);
    EXPECT_EQ(Marker()->parent(), row(1, "table_root")->GetChild(0));
    // a second move with an empty spot changes nothing
    outBone(1)->OutToTable();
    outBone(1)->OutToTable();
    // The single tile is the 7 that moved when seat 2 discarded, so both explicit calls found
    // nothing left to move.
    EXPECT_EQ(row(1, "table_root")->childCount(), 1);
}

TEST_F(PlayerOutBoneTest, TheMarkerComesBackAfterItsTileWasDestroyed) {
    SeatAll();
    Discard(0, 3);
    outBone(0)->OutToTable();
    ASSERT_NE(Marker(), nullptr);
    seat(0)->ClearAllCard();  // the marker went with its tile
    EXPECT_EQ(Marker(), nullptr);
    Discard(0, 4);
    // Discard alone leaves the 4 in the big spot; this call brings it into the row, where the
    // marker is attached again.
    outBone(0)->OutToTable();
    ASSERT_NE(Marker(), nullptr);
    EXPECT_EQ(Marker()->parent()->name(), "4");
}

TEST_F(PlayerOutBoneTest, FlowersGoByRuleSet) {
    struct Case {
        int way;
        int code;
        bool flower;
    };
    // The pairs 32/31 under way 5 and 28/27 under way 6 sit on both sides of the limit, so a shift
    // by one fails here.
    const Case cases[] = {
        {5, 32, true}, {5, 31, false}, {5, 42, true}, {6, 28, true}, {6, 27, false},
        {0, 35, false}, {1, 42, false}, {4, 32, false},
    };
    SeatAll();
    std::vector<std::string> spoken;
    TableHooks::outBoneAudio.Set([&](const std::string& c) { spoken.push_back(c); });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.way) + "/" + std::to_string(c.code));
        // Tiles from the previous case would be counted by the child counts below.
        seat(0)->ClearAllCard();
        spoken.clear();
        // Must be set before the discard, which sorts the tile into flower or big discard at once.
        OnlineGameInfo::way = c.way;
        Discard(0, c.code);
        EXPECT_EQ(seat(0)->folwerRoot->childCount(), c.flower ? 1 : 0);
        EXPECT_EQ(out(0)->childCount(), c.flower ? 0 : 1);
        // A flower is not announced: code 32 under way 5 leaves the list empty, while 31 adds one
        // entry.
        EXPECT_EQ(spoken.size(), c.flower ? 0u : 1u);
    }
}

// Reads the flower's first child, not the flower itself, so a flower without children cannot be
// passed in.
float FlowerScale(GameObject* flower) { return flower->GetChild(0)->localScale().x; }

TEST_F(PlayerOutBoneTest, LiveAndRebuiltFlowersHaveTheirScales) {
    SeatAll();
    OnlineGameInfo::way = 5;
    Discard(0, 35);
    Discard(0, 34);
    ASSERT_EQ(seat(0)->folwerRoot->childCount(), 2);
    EXPECT_FLOAT_EQ(FlowerScale(seat(0)->folwerRoot->GetChild(0)), 0.4f);
    EXPECT_FLOAT_EQ(FlowerScale(seat(0)->folwerRoot->GetChild(1)), 0.35f);
    // The rebuild replaces what is there: two flowers stay two instead of becoming four, and the 3
    // and 5 between them go to the row.
    outBone(0)->InitTableBones("35=3=34=5");
    ASSERT_EQ(seat(0)->folwerRoot->childCount(), 2);
    EXPECT_FLOAT_EQ(FlowerScale(seat(0)->folwerRoot->GetChild(0)), 0.45f);
    EXPECT_FLOAT_EQ(FlowerScale(seat(0)->folwerRoot->GetChild(1)), 0.4f);
    EXPECT_EQ(Names(row(0, "table_root")), Codes({3, 5}));
}

TEST_F(PlayerOutBoneTest, TheSeatAcrossStartsItsSecondRowAtTheFourteenthDiscard) {
    SeatAll();
    // Each tile is moved on at once, so the fourteenth is also in a row, not still shown big, when
    // the counts are taken.
    for (int n = 1; n <= 14; ++n) {
        Discard(2, n);
        outBone(2)->OutToTable();
    }
    EXPECT_EQ(row(2, "table_root")->childCount(), 13);
    EXPECT_EQ(Names(row(2, "table_root2")), Codes({14}));
    // rebuilt after a re-login, every discard goes into the first row
    outBone(2)->InitTableBones("1=2=3=4=5=6=7=8=9=10=11=12=13=14=15");
    EXPECT_EQ(row(2, "table_root")->childCount(), 15);
    // The 14 left here by the live discards has to go as well, or it would be shown twice.
    EXPECT_EQ(row(2, "table_root2")->childCount(), 0);
}

TEST_F(PlayerOutBoneTest, TwoSeatedPlayersUseTheTwoPlayerRowsExceptAcross) {
    Seat(0, 100, "自己");
    Seat(1, 101, "下家");
    h.Frames(1);
    // The count is static and shared by the seats; live discards use the stored value, so it is
    // set before the first one.
    PlayerOutBone::playerNum = PlayerOutBone::CountSeatedPlayers();
    ASSERT_EQ(PlayerOutBone::playerNum, 2);
    OnlineGameInfo::way = 5;
    for (int i : {0, 1}) {
        Discard(i, 3);
        outBone(i)->OutToTable();
        // Under way 5 the 33 is a flower and lands in its row without an OutToTable call.
        Discard(i, 33);
        EXPECT_EQ(row(i, "table_root")->childCount(), 0);
        EXPECT_EQ(Names(row(i, "two_player_table_root")), Codes({3}));
        EXPECT_EQ(Names(row(i, "two_player_folwer_root")), Codes({33}));
    }
    Discard(2, 8);
    outBone(2)->OutToTable();
    EXPECT_EQ(Names(row(2, "table_root")), Codes({8}));
    // the re-login rebuild counts the seated players itself
    PlayerOutBone::playerNum = 4;
    // Starts from the stale 4, so landing in the two-player row proves the recount came before the
    // rows were chosen.
    outBone(0)->InitTableBones("1=2");
    EXPECT_EQ(PlayerOutBone::playerNum, 2);
    EXPECT_EQ(Names(row(0, "two_player_table_root")), Codes({1, 2}));
}

TEST_F(PlayerOutBoneTest, TheRightSeatKeepsDiscardOrderAndDrawsEarlierTilesOverLaterOnes) {
    SeatAll();
    for (int code : {5, 6, 7, 8}) {
        Discard(1, code);
        outBone(1)->OutToTable();
        // The grid gets a frame after each tile to lay itself out before its positions are read.
        h.Frames(1);
    }
    EXPECT_EQ(DiscardOrder(1, "table_root"), Codes({5, 6, 7, 8}));
    auto* grid = row(1, "table_root")->GetComponent<LayOoutGroupPlayer1>();
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(grid->enabled());  // laid out once, then still
    // the cells follow discard order: first discard in the first cell
    GameObject* first = tiles::ChildNamed(row(1, "table_root"), "5");
    // Cells run against child order: 5 is the last of four children but takes cell 0, and 8 is the
    // first child but takes cell 3.
    EXPECT_EQ(first->localPosition(), grid->CellLocalPosition(0, 4));
    GameObject* last = tiles::ChildNamed(row(1, "table_root"), "8");
    EXPECT_EQ(last->localPosition(), grid->CellLocalPosition(3, 4));
}

TEST_F(PlayerOutBoneTest, ReloginRowsSkipBadEntries) {
    SeatAll();
    // Splits into 4, abc, an empty entry, 9 and a trailing empty entry; just 4 and 9 become tiles.
    outBone(3)->InitTableBones("4=abc==9=");
    EXPECT_EQ(Names(row(3, "table_root")), Codes({4, 9}));
    outBone(3)->InitTableBones("17");
    EXPECT_EQ(Names(row(3, "table_root")), Codes({17}));
    // An empty string still clears the row, so the 17 from the call before is gone.
    outBone(3)->InitTableBones("");
    EXPECT_EQ(row(3, "table_root")->childCount(), 0);
}

TEST_F(PlayerOutBoneTest, ADiscardMovesTheDrawnTileIntoTheHandAndSortsIt) {
    SeatAll();
    // Fourteen codes with 1 at the end; once 9 is gone, thirteen remain and 1 must come first,
    // which fails if the hand is not sorted again.
    seat(0)->bones = "9=2=3=4=5=6=7=8=10=11=12=13=14=1";
    seat(0)->InitHandCard();
    // Names the tile to remove, so it has to be set before DestroyHandCard runs.
    seat(0)->destoryCardStr = "9";
    seat(0)->DestroyHandCard();
    Discard(0, 9);
    EXPECT_EQ(fetch(0)->childCount(), 0);
    EXPECT_EQ(Names(hand(0)), Codes({1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14}));
}

}  // namespace
}  // namespace mj::test
