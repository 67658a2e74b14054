// The turn timer's count, tick and arrows, the dice animations, and the deal routine with its
// "finishSendPokers" on the scripted game server, all on the virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "connection/socket/queue_holders.h"
#include "connection/socket/test_loom.h"
#include "platform/audio/audio_output.h"
#include "support/game_server.h"
#include "table/seat_fixture.h"
#include "table/seats/dice_ani.h"
#include "table/seats/game_core.h"
#include "table/seats/player_hand_mj.h"
#include "table/seats/table_timer.h"

namespace mj::test {
namespace {

// Tests the turn timer, the dice and the deal routine by setting their fields, calling them and
// stepping virtual time. A timer case writes count and pos and calls ShowTimeCount, which updates
// the text, lights one arrow and may start the tick. The deal cases call GameCore's SendCard and
// watch badges and hands change in order, ending in a message to the server. Only that message
// travels over a real socket, so the test waits for it separately from the clock.
class TimerTest : public SeatTable {
protected:
    TableTimer* timer() { return timerObject->GetComponent<TableTimer>(); }
    void Show(int count, int pos) {
        timer()->timer.count = count;
        timer()->timer.pos = pos;
        timer()->ShowTimeCount();
    }
    // Returns the index of the single lit arrow, -1 when none is lit and -2 when several are, so
    // two lit arrows can never pass for a correct one.
    int Lit() {
        int lit = -1, n = 0;
        for (std::size_t i = 0; i < timer()->posDirs.size(); ++i) {
            if (timer()->posDirs[i]->activeSelf()) {
                lit = static_cast<int>(i);
                ++n;
            }
        }
        return n == 1 ? lit : (n == 0 ? -1 : -2);
    }
};

TEST_F(TimerTest, TheArrowOfTheActingSeatLightsForEveryOwnSeat) {
    for (int own = 0; own < 4; ++own) {
        // The offset turns a server position into an arrow: with own seat 1 the offset is 3, and
        // server seat 0 lights (0 + 3) % 4 = 3. Own seat 0 gives an offset of 4, which has to wrap
        // round to no shift.
        timer()->OffsetPos(4 - own);
        for (int server = 0; server < 4; ++server) {
            Show(10, server);
            EXPECT_EQ(Lit(), (server - own + 4) % 4) << own << "/" << server;
        }
    }
    timer()->OffsetPos(2);
    Show(9, 3);
    // Offset 2 and position 3 give (3 + 2) % 4 = 1.
    EXPECT_EQ(Lit(), 1);
    EXPECT_EQ(timer()->timeText->text(), "9");
    timer()->ResetTimer();
    EXPECT_EQ(Lit(), -1);
    EXPECT_EQ(timer()->timeText->text(), "");
}

TEST_F(TimerTest, TheTickSoundsAtFiveAndLessAndNotWhileEffectsAreOff) {
    ASSERT_TRUE(timer()->countDownClip);
    AudioSource* source = timer()->maudio.get();
    ASSERT_NE(source, nullptr);
    // 6 is the last silent count and 5 the first that ticks.
    Show(6, 0);
    EXPECT_FALSE(source->isPlaying());
    Show(5, 0);
    EXPECT_TRUE(source->isPlaying());
    // Long enough for the tick to end, so the next isPlaying check sees only a newly started one.
    h.Advance(0.2);
    EXPECT_FALSE(source->isPlaying());
    Show(0, 0);  // a re-login's count of 0 ticks too
    EXPECT_TRUE(source->isPlaying());
    h.Advance(0.2);
    timer()->EnableAudio(false);
    Show(4, 0);
    EXPECT_FALSE(source->isPlaying());
    timer()->EnableAudio(true);
    Show(3, 0);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(TimerTest, TheTimerFollowsTheEffectSwitchThroughTheAudioController) {
    std::function<void(bool)> onSwitch;
    int dropped = 0;
    TableHooks::listenAudio.Set([&](std::function<void(float)> onVolume, std::function<void(bool)> sw) {
        EXPECT_FALSE(onVolume);  // the tick is not ducked
        onSwitch = std::move(sw);
        return AudioListenerIds{0, 7};
    });
    TableHooks::unlistenAudio.Set([&](AudioListenerIds ids) {
        dropped += ids.audioSwitch == 7 ? 1 : 0;
        return true;
    });
    // Set before the timer is built, because the timer takes its first audio state from it.
    OnlineGameInfo::playAudio = false;
    // A second timer is needed because the fixture's own was built before these hooks were set.
    GameObject* second = BuildTurnTimer(canvas, TableShape::Wide);
    h.Frames(1);
    auto* t = second->GetComponent<TableTimer>();
    EXPECT_FALSE(t->maudio->enabled());
    ASSERT_TRUE(onSwitch);
    onSwitch(true);
    EXPECT_TRUE(t->maudio->enabled());
    DestroyImmediate(second);
    // Destroying the timer hands back the id it was given, 7; the count of one also shows that it
    // does so only once.
    EXPECT_EQ(dropped, 1);
    EXPECT_NE(TableTimer::_instance, nullptr);  // the first timer stays the instance
}

TEST_F(TimerTest, DiceShowTheirFramesAndStopOnTheValue) {
    auto* die = dice[0]->GetComponent<DiceAni>();
    dice[0]->SetActive(true);
    die->PlayAni("4");
    // Animations are stored from "1" upwards, so index 3 belongs to "4".
    const auto& frames = die->anis[3].frames;
    ASSERT_GT(frames.size(), 2u);
    EXPECT_EQ(die->mimage->sprite(), frames[0]);
    // One and a half frame times falls in the middle of the second frame, clear of either switch.
    h.Advance(die->frameTime * 1.5);
    EXPECT_EQ(die->mimage->sprite(), frames[1]);
    h.Advance(die->frameTime * static_cast<double>(frames.size()) + 0.1);
    EXPECT_EQ(die->mimage->sprite(), frames.back());
    EXPECT_EQ(die->mimage->sprite()->name, "dice_4");
    auto shown = die->mimage->sprite();
    die->PlayAni("7");  // no such animation: nothing new
    h.Advance(0.3);
    EXPECT_EQ(die->mimage->sprite(), shown);
    // PlayerCurrent plays whatever name currentani holds, so the field must be set first.
    die->currentani = "2";
    die->PlayerCurrent();
    h.Advance(1.0);
    EXPECT_EQ(die->mimage->sprite()->name, "dice_2");
}

class DealRoutineTest : public SeatTable {};

TEST_F(DealRoutineTest, BadgesThenHandsThenFinishSendPokersAfterATenthOfASecond) {
    ScriptedGameServer server;
    GameObject* root = GameObject::Create("NetworkRoot");
    auto* loom = root->AddComponent<TestLoom>();
    root->AddComponent<SocketMessageUI>();
    h.Frames(1);
    // The address must be in ConstInfo before Connect, which takes no arguments.
    ConstInfo::ip = std::string(ScriptedGameServer::kHost);
    ConstInfo::port = server.port();
    ASSERT_TRUE(loom->Connect());
    ASSERT_TRUE(server.WaitForConnections(1));

    SeatAll();
    OnlineGameInfo::zjidx = 2;
    int winds = 0;
    TableHooks::showDir.Set([&] {
        ++winds;
        EXPECT_TRUE(seat(2)->plate()->zhuangIcon->activeSelf());  // badge before the hands
        EXPECT_EQ(hand(0)->childCount(), 0);
    });
    // The badge starts on the wrong seat, so the deal has to clear it as well as set the one on
    // seat 2.
    seat(0)->plate()->SetZhuangIcon(true);
    seat(0)->bones = "1=2=3=4=5=6=7=8=9=10=11=12=13";
    // For the other seats bones is a tile count, while seat 0's is a list of codes.
    for (int i = 1; i < 4; ++i) seat(i)->bones = "13";
    GameCore::_instance->SendCard();
    h.Advance(0.05);
    EXPECT_EQ(hand(0)->childCount(), 0);
    // Brings the total to 0.12 s, just past the tenth of a second after which the hands appear.
    h.Advance(0.07);
    EXPECT_EQ(winds, 1);
    EXPECT_FALSE(seat(0)->plate()->zhuangIcon->activeSelf());
    EXPECT_EQ(hand(0)->childCount(), 13);
    EXPECT_EQ(hand(1)->childCount(), 13);
    // The dealer, seat 2, holds one tile more than its count of 13.
    EXPECT_EQ(hand(2)->childCount(), 14);
    ASSERT_TRUE(server.WaitForLines(1));
    EXPECT_EQ(server.Lines(), std::vector<std::string>{R"({"method":"finishSendPokers","directTo":"main"})"});
}

TEST_F(DealRoutineTest, WithoutASocketClientTheDealIsLoggedAsATest) {
    SeatAll();
    // No TestLoom is created in this case, so the routine runs to its end and logs a line where it
    // would otherwise send.
    GameCore::_instance->SendCard();
    h.Advance(0.2);
    EXPECT_TRUE(h.log().Contains("测试模式没有loomtest"));
}

TEST_F(DealRoutineTest, GameStartPutsHandRowsBackAndRaisesTheEvent) {
    int starts = 0;
    GameCore::_instance->onGameStartEvent.AddListener([&] { ++starts; });
    const Vec3 at = hand(0)->localPosition();
    // Shifts the row by 100 so that its return to the saved place can be seen.
    hand(0)->SetLocalPosition(at + Vec3{100, 0, 0});
    GameCore::_instance->OnGameStrat();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(hand(0)->localPosition(), at);
    GameCore::_instance->OnGameOver();  // nobody listens: nothing happens
}

}  // namespace
}  // namespace mj::test
