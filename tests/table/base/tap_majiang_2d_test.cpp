// Tile input: tap-tap and drag-up discards of the own tiles, checked byte for byte on the scripted game
// server; a discard goes out once, greyed tiles do nothing, and a test scene without a socket client sends nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "connection/socket/queue_holders.h"
#include "connection/socket/test_loom.h"
#include "platform/ui/event_system.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/tween.h"
#include "support/game_server.h"
#include "support/scene_driver.h"
#include "table/seat_fixture.h"

namespace mj::test {
namespace {

// Compared with whole lines from the server, so the order of the fields and the lack of spaces
// count.
std::string OutLine(int code) {
    return R"({"boneVal":)" + std::to_string(code) + R"(,"method":"responseUserOutBone","directTo":"main"})";
}

class TapTest : public SeatTable {
protected:
    TapTest() {
        SeatAll();
        OnlineGameInfo::pos = 0;
        // Fourteen different codes, so a code names exactly one tile. The last, 30, lies in the
        // fetch area as the drawn tile; the others are in the hand.
        seat(0)->bones = "3=5=7=9=11=13=15=17=19=21=23=25=27=30";
        seat(0)->InitHandCard();
        h.Advance(1.1);
    }
    // Not part of the constructor, because one test needs a table without a socket client. It must
    // run before Sent, which sends through `loom`.
    void Connect() {
        GameObject* root = GameObject::Create("NetworkRoot");
        loom = root->AddComponent<TestLoom>();
        root->AddComponent<SocketMessageUI>();
        h.Frames(1);
        ConstInfo::ip = std::string(ScriptedGameServer::kHost);
        ConstInfo::port = server.port();
        ASSERT_TRUE(loom->Connect());
        ASSERT_TRUE(server.WaitForConnections(1));
    }
    // Every line the client sent, up to a marker line sent now.
    std::vector<std::string> Sent() {
        // Lines on one connection arrive in order, so once the marker is there, everything sent
        // before it is too, and an empty result means nothing was sent. The running number keeps
        // an older marker from ending the wait early.
        const std::string marker = R"({"method":"marker)" + std::to_string(markers++) + R"("})";
        loom->SocketSendMessage(marker + "\r\n");
        EXPECT_TRUE(server.WaitForLineContaining(marker));
        // The result covers the whole connection, not just the time since the last call, so
        // expected lists grow within a test.
        std::vector<std::string> out;
        for (const std::string& l : server.Lines()) {
            if (l.find("marker") == std::string::npos) out.push_back(l);
        }
        return out;
    }
    GameObject* tile(const std::string& code) {
        // Looks in the hand first, then in the fetch area; null when the tile is in neither.
        GameObject* t = tiles::ChildNamed(hand(0), code);
        return t ? t : tiles::ChildNamed(fetch(0), code);
    }
    Vec2 At(GameObject* t) { return WorldBounds(t->GetChild(0)).center(); }
    void Tap(GameObject* t) {
        // Fails the test when the tap is not taken, so tests of tiles that may refuse a tap call
        // the event system directly.
        ASSERT_TRUE(EventSystem::Get().TapObject(t));
        h.Frames(1);
    }
    void Drag(GameObject* t, float toY) { DragTileTo(h, t, toY); }
    float Y(GameObject* t) { return t->localPosition().y; }

    ScriptedGameServer server;
    TestLoom* loom = nullptr;
    int markers = 0;
};

TEST_F(TapTest, TapRaisesASecondTapOnTheRaisedTileSendsItsDiscard) {
    Connect();
    GameObject* a = tile("5");
    GameObject* b = tile("9");
    Tap(a);
    h.Advance(0.25);
    EXPECT_FLOAT_EQ(Y(a), TapMajiang_2D::kRaisedY);
    // Tapping another tile moves the raise: the first goes down, the second comes up, and no
    // discard is sent.
    Tap(b);
    h.Advance(0.25);
    EXPECT_FLOAT_EQ(Y(a), TapMajiang_2D::kRestY);
    EXPECT_FLOAT_EQ(Y(b), TapMajiang_2D::kRaisedY);
    EXPECT_TRUE(Sent().empty());
    Tap(b);
    EXPECT_EQ(Sent(), std::vector<std::string>{OutLine(9)});
    // a third tap, and a drag of the same tile, send nothing more
    Tap(b);
    h.Advance(0.25);
    Tap(b);
    Drag(b, 500);
    EXPECT_EQ(Sent(), std::vector<std::string>{OutLine(9)});
}

TEST_F(TapTest, ASecondTapWhileTheTileStillRisesSendsNothing) {
    Connect();
    GameObject* a = tile("7");
    Tap(a);
    // Long enough to start the rise but not to finish it, which the next check makes sure of.
    h.Advance(0.05);
    ASSERT_LT(Y(a), TapMajiang_2D::kRaisedY);
    Tap(a);
    EXPECT_TRUE(Sent().empty());
    // The early tap neither sent nor stopped the rise, so after this wait the next tap counts as
    // the second one and sends once.
    h.Advance(0.25);
    Tap(a);
    EXPECT_EQ(Sent(), std::vector<std::string>{OutLine(7)});
}

TEST_F(TapTest, DragsSendWhenReleasedAboveAQuarterOfTheScreen) {
    Connect();
    struct Case {
        const char* code;
        float fraction;
        bool sends;
    };
    // On the 720 px screen a quarter is 180 px. Releases at 144 and at exactly 180 put the tile
    // back; 216 and 576 send, so the limit itself does not count as above. Tile 30 covers a drag
    // from the fetch area.
    const Case cases[] = {{"11", 0.20f, false}, {"13", 0.25f, false}, {"15", 0.30f, true}, {"30", 0.8f, true}};
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        GameObject* t = tile(c.code);
        ASSERT_NE(t, nullptr);
        Drag(t, c.fraction * 720);
        if (c.sends) expected.push_back(OutLine(std::stoi(c.code)));
        EXPECT_EQ(Sent(), expected);
        EXPECT_FALSE(TapMajiang_2D::isDrag);
        // The layout must be on again after a drag, whether sent or not, since it is what returns
        // a tile to its cell.
        EXPECT_TRUE(hand(0)->GetComponent<GridLayoutGroup>()->enabled());
    }
    // a tile put back returns to its cell
    h.Frames(2);
    GameObject* back = tile("11");
    auto* grid = hand(0)->GetComponent<GridLayoutGroup>();
    EXPECT_EQ(back->localPosition(), grid->CellLocalPosition(back->GetSiblingIndex(), hand(0)->childCount()));
}

TEST_F(TapTest, ADragClearsTheRaisedTile) {
    Connect();
    GameObject* a = tile("3");
    Tap(a);
    h.Advance(0.25);
    // 100 px is below the 180 px limit, so this drag sends nothing, yet it still drops the raise
    // of tile 3.
    Drag(tile("21"), 100);  // put back
    EXPECT_FALSE(TapMajiang_2D::preBone);
    Tap(a);  // raises again instead of sending
    EXPECT_TRUE(Sent().empty());
}

TEST_F(TapTest, GreyedTilesReactToNothingButTheDrawnTileStillDoes) {
    Connect();
    seat(0)->Ting();
    h.Frames(1);
    GameObject* a = tile("5");
    EventSystem::Get().TapObject(a);
    h.Frames(1);
    h.Advance(0.25);
    EventSystem::Get().TapObject(a);
    h.Frames(1);
    // 600 px is far above the limit, so it is the greying and not the height that stops this drag.
    Drag(a, 600);
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(TapMajiang_2D::preBone);
    GameObject* drawn = tile("30");
    // Ting greys the hand but not the tile in the fetch area, so the check on the parent shows
    // that the right kind of tile is tapped.
    ASSERT_EQ(drawn->parent(), fetch(0));
    Tap(drawn);
    h.Advance(0.25);
    Tap(drawn);
    EXPECT_EQ(Sent(), std::vector<std::string>{OutLine(30)});
}

TEST_F(TapTest, TheRaisedTileReadsEmptyOnceItIsGoneAndANewTurnMaySendAgain) {
    Connect();
    GameObject* a = tile("17");
    Tap(a);
    h.Advance(0.25);
    Tap(a);
    ASSERT_EQ(Sent().size(), 1u);
    // the server did not take it (not this player's turn): the next draw allows it again
    seat(0)->GetComponent<PlayerFetchCard>()->FetchCard(33);
    // The server never showed the discard, so the tile is still in the hand and the same object
    // can be tapped again.
    Tap(a);
    h.Advance(0.25);
    Tap(a);
    EXPECT_EQ(Sent(), (std::vector<std::string>{OutLine(17), OutLine(17)}));
    Tap(tile("19"));
    ASSERT_TRUE(TapMajiang_2D::preBone);
    // Takes the raised tile away while preBone still refers to it; the handle must then read as
    // empty rather than point at a destroyed object.
    seat(0)->destoryCardStr = "19";
    seat(0)->DestroyHandCard();
    EXPECT_FALSE(TapMajiang_2D::preBone);
    EXPECT_EQ(TapMajiang_2D::preBone.get(), nullptr);
    Tap(tile("21"));  // a tap after the raised tile is gone raises the new one only
    EXPECT_EQ(TapMajiang_2D::preBone.get(), tile("21"));
}

TEST_F(TapTest, WithoutASocketClientNothingIsSentAndNothingBreaks) {
    ASSERT_EQ(TestLoom::_instance, nullptr);
    GameObject* a = tile("23");
    Tap(a);
    h.Advance(0.25);
    Tap(a);
    Drag(tile("25"), 600);
    // Counts connections instead of calling Sent, which would need the socket client this test
    // does without.
    EXPECT_EQ(server.connectionCount(), 0);
}

TEST_F(TapTest, AutoPlaySendsTheLowestTileOneSecondAfterTheDeal) {
    Connect();
    ConstInfo::autoOut = true;
    seat(0)->ClearAllCard();
    // Thirteen tiles out of order with 1 in fourth place, so sending the first or the last tile of
    // the list would not pass.
    seat(0)->bones = "9=4=6=1=8=2=3=5=7=10=11=12=13";
    seat(0)->InitHandCard();
    // 0.9 s and then 0.2 s more bracket the one-second delay: nothing at 0.9, the discard by 1.1.
    h.Advance(0.9);
    EXPECT_TRUE(Sent().empty());
    h.Advance(0.2);
    EXPECT_EQ(Sent(), std::vector<std::string>{OutLine(1)});
    // The flag is static and outlives the test object, so it is switched off by hand.
    ConstInfo::autoOut = false;
}

}  // namespace
}  // namespace mj::test
