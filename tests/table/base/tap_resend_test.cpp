// A discard the server does not take: the tile's hold on a second send ends when no answer showed it within
// the resend wait, or when the table is restored; a discard the server showed stays held until the next draw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/event_system.h"
#include "table/base/tap_majiang_2d.h"
#include "table/base/tile_util.h"
#include "table/seats/player_node.h"
#include "table/table_fixture.h"

namespace mj::test {
namespace {

class Resend : public TableTest {
protected:
    Resend() {
        relogin = LoadOneLine("relogin_mid_hand.txt");
        Send(relogin);
        Pass(0.2);
    }
    GameObject* Hand() { return m->SeatByPos(2)->gameObject()->Find("hand_root"); }
    // The `nth` tile of the own hand named `code`.
    GameObject* Tile(const std::string& code, int nth = 0) {
        for (GameObject* t : Hand()->Children()) {
            if (t->name() == code && nth-- == 0) return t;
        }
        return nullptr;
    }
    // Raises the tile, then taps it again once it is up.
    void TapTwice(GameObject* t) {
        ASSERT_NE(t, nullptr);
        ASSERT_TRUE(EventSystem::Get().TapObject(t));
        Pass(0.25);
        ASSERT_TRUE(EventSystem::Get().TapObject(t));
        h.Frames(1);
    }
    // The discard requests of `code` the server has received, once every earlier line has arrived.
    std::size_t Sent(int code) {
        const std::string marker = R"({"method":"marker","n":)" + std::to_string(markers++) + "}";
        loom->SocketSendMessage(marker + "\r\n");
        EXPECT_TRUE(server.WaitForLineContaining(marker));
        return server.CountContaining(R"({"boneVal":)" + std::to_string(code) + R"(,"method":"responseUserOutBone")");
    }

    std::string relogin;
    int markers = 0;
};

TEST_F(Resend, ARefusedDiscardMayBeSentAgainAfterTheResendWait) {
    TapTwice(Tile("8"));
    ASSERT_EQ(Sent(8), 1u);
    // Held while the answer may still come.
    TapTwice(Tile("8"));
    EXPECT_EQ(Sent(8), 1u);
    Pass(TapMajiang_2D::kResendSeconds - 0.6);
    TapTwice(Tile("8"));
    EXPECT_EQ(Sent(8), 1u);
    // No "ShowUserOutBone" came: refused or lost, so the player may discard again.
    Pass(0.4);
    TapTwice(Tile("8"));
    EXPECT_EQ(Sent(8), 2u);
    TapTwice(Tile("8"));
    EXPECT_EQ(Sent(8), 2u);
    EXPECT_TRUE(loom->isConnect());
}

TEST_F(Resend, AReloginRestoreLetsTheLostDiscardBeSentAtOnce) {
    TapTwice(Tile("9"));
    ASSERT_EQ(Sent(9), 1u);
    // The line was lost in a drop; the new sign-in's answer restores the table, with new tiles that hold nothing.
    std::string again = relogin;
    again.replace(again.find("\"left\":61"), 9, "\"left\":60");
    Send(again);
    Pass(0.2);
    EXPECT_EQ(TextOf(m->leftNumText), "59");
    TapTwice(Tile("9"));
    EXPECT_EQ(Sent(9), 2u);
}

TEST_F(Resend, ARestoreAfterAShownDiscardLetsALostDiscardBeSentAgain) {
    // The own discard was shown; then a re-login restores the table with the own seat to play.
    TapTwice(Tile("8"));
    ASSERT_EQ(Sent(8), 1u);
    Send(R"({"method":"ShowUserOutBone","pos":2,"bone":8,"bonelen":12,"grab":false})");
    std::string again = relogin;
    again.replace(again.find("\"left\":61"), 9, "\"left\":60");
    again.replace(again.find("\"curpos\":3"), 10, "\"curpos\":2");
    Send(again);
    Pass(0.2);
    ASSERT_EQ(TextOf(m->leftNumText), "59");
    // The first discard after the restore gets no answer: held for the resend wait, then free.
    TapTwice(Tile("9"));
    ASSERT_EQ(Sent(9), 1u);
    TapTwice(Tile("9"));
    EXPECT_EQ(Sent(9), 1u);
    Pass(TapMajiang_2D::kResendSeconds + 0.5);
    TapTwice(Tile("9"));
    EXPECT_EQ(Sent(9), 2u);
}

TEST_F(Resend, ADiscardTheServerShowedStaysHeldUntilTheNextDraw) {
    // Two tiles 17: the second is sent, the server shows a 17 and the first goes.
    GameObject* second = Tile("17", 1);
    TapTwice(second);
    ASSERT_EQ(Sent(17), 1u);
    Send(R"({"method":"ShowUserOutBone","pos":2,"bone":17,"bonelen":12,"grab":false})");
    ASSERT_EQ(Tile("17", 0), second);
    ASSERT_EQ(Tile("17", 1), nullptr);
    Pass(TapMajiang_2D::kResendSeconds + 1.0);
    TapTwice(second);
    EXPECT_EQ(Sent(17), 1u);
    // The own draw opens the next turn.
    Send(R"({"method":"ShowUserFetchCanOper","pos":2,"boneVal":33,"hu":false,"angang":false,"bonelen":14,)"
         R"("left":50,"anbones":"","flower":0})");
    TapTwice(second);
    EXPECT_EQ(Sent(17), 2u);
}

}  // namespace
}  // namespace mj::test
