// The table's status widgets: ping and battery from the desktop layer, the time, the count label, the room code.
#include <gtest/gtest.h>

#include <condition_variable>
#include <ctime>
#include <mutex>
#include <string>

#include "platform/core/files.h"
#include "platform/core/game_object.h"
#include "platform/host/host_activity.h"
#include "platform/net/network.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"
#include "support/harness.h"
#include "table/base/game_scene_init.h"
#include "table/controller/buy_mouth_local_position.h"
#include "table/controller/ui_manager.h"
#include "table/hud/clock.h"
#include "table/hud/show_ping.h"
#include "table/hud/show_room_code.h"
#include "table/hud/show_system_time.h"
#include "table/seats/player_fetch_card.h"
#include "table/seats/player_node.h"
#include "table/seats/player_out_bone.h"
#include "table/seats/player_pg.h"
#include "table/seats/player_result.h"
#include "table/seats/player_show_hu.h"

namespace mj::test {
namespace {

// Echo answers the test hands out one at a time; an echo waits until it gets one.
class ScriptedEcho : public NetworkBackend {
public:
    NetworkReachability Reachability() override { return NetworkReachability::ReachableViaLocalAreaNetwork; }
    // Blocks its caller until Answer or Close. The tests go on running frames while an echo waits,
    // so it has to be called from another thread than theirs.
    Result<int> Ping(const std::string& ip, int) override {
        std::unique_lock lock(m_);
        lastIp = ip;
        // Counted before the wait, so a test can see that an echo is under way while it is still
        // unanswered.
        ++started;
        // An answer queued before the echo starts is taken at once; the condition is checked again
        // after every wake-up.
        cv_.wait(lock, [&] { return !answers_.empty() || closing_; });
        // Answers already queued are handed out even after Close; the error comes once none are
        // left.
        if (answers_.empty()) return Error{"closed"};
        int ms = answers_.front();
        answers_.erase(answers_.begin());
        return ms;
    }
    void Answer(int ms) {
        std::lock_guard lock(m_);
        answers_.push_back(ms);
        cv_.notify_all();
    }
    void Close() {
        std::lock_guard lock(m_);
        closing_ = true;
        cv_.notify_all();
    }
    int Started() {
        std::lock_guard lock(m_);
        return started;
    }
    // Written under the lock but read directly. The test reads it after Started() has reported the
    // echo, and the lock taken there makes the write visible.
    std::string lastIp;

private:
    std::mutex m_;
    std::condition_variable cv_;
    std::vector<int> answers_;
    bool closing_ = false;
    int started = 0;
};

class Hud : public ::testing::Test {
protected:
    Hud() {
        // These hold static state that would otherwise carry over from one test to the next.
        ConstInfo::ResetForTests();
        OnlineGameInfo::ResetForTests();
        HostActivity::ResetForTests();
        echo = std::make_shared<ScriptedEcho>();
        Network::SetBackend(echo);
        // An unusual loopback address, so that finding it in lastIp shows the ping took its target
        // from ConstInfo.
        ConstInfo::ip = std::string("127.0.0.9");
        // One battery at 57 %.
        std::string bat = Files::Join(power.path(), "BAT0");
        EXPECT_TRUE(Files::MakeDirectories(bat));
        // The directory imitates the Linux power supply layout: one folder per supply with small
        // text files, each ending in a newline that the reader has to strip.
        EXPECT_TRUE(Files::WriteText(Files::Join(bat, "type"), "Battery\n"));
        EXPECT_TRUE(Files::WriteText(Files::Join(bat, "capacity"), "57\n"));
        HostActivity::Current()->battery().SetRoot(power.path());
    }
    ~Hud() override {
        // Has to come first: an echo still waiting would keep its thread blocked while the object
        // and the backend are torn down.
        echo->Close();
        if (object) DestroyImmediate(object);
        Network::SetBackend(nullptr);
        HostActivity::ResetForTests();
    }
    bool AwaitStarted(int n) {
        return h.Await([&] { return echo->Started() >= n; });
    }

    Harness h;
    TempDir power;
    std::shared_ptr<ScriptedEcho> echo;
    // What the test builds; the destructor destroys it while the harness still exists.
    GameObject* object = nullptr;
};

TEST_F(Hud, PingShowsTheDelayAndBatteryAndRefreshesASecondAfterEachEcho) {
    object = GameObject::Create("ping");
    Text* label = ui::Label("pingText", object, {0, 0}, {200, 30}, "", 20, Color::Rgb(0xFFFFFF));
    auto* ping = object->AddComponent<ShowPing>();
    ping->pingText = label;
    h.Frames(1);
    ASSERT_TRUE(AwaitStarted(1));
    EXPECT_EQ(echo->lastIp, "127.0.0.9");
    // With no answer yet the delay reads 0, while the battery is already known.
    EXPECT_EQ(label->text(), "0ms - 57%");

    // Until the echo answers the label keeps the previous delay, and no second echo starts.
    h.Advance(3.0);
    EXPECT_EQ(echo->Started(), 1);
    EXPECT_EQ(label->text(), "0ms - 57%");

    echo->Answer(99);
    // The answer arrives from another thread, so wait for the value first and then give the label
    // a frame to take it over.
    ASSERT_TRUE(h.Await([&] { return ping->delayTime == 99; }));
    h.Frames(1);
    EXPECT_EQ(label->text(), "99ms - 57%");
    EXPECT_EQ(label->color(), ShowPing::DelayColor(99));
    // The one-second pause is checked from both sides: nothing new after 0.9 s, a second echo
    // after 0.9 + 0.15 = 1.05 s.
    h.Advance(0.9);
    EXPECT_EQ(echo->Started(), 1);
    h.Advance(0.15);
    ASSERT_TRUE(AwaitStarted(2));

    echo->Answer(100);
    ASSERT_TRUE(h.Await([&] { return ping->delayTime == 100; }));
    h.Frames(1);
    EXPECT_EQ(label->text(), "100ms - 57%");
}

TEST(ShowPingColour, RedFromOneHundredMilliseconds) {
    // The limit belongs to red: 99.9 is still yellow, 100 is not.
    EXPECT_EQ(ShowPing::DelayColor(99.9f), (Color{1, 235 / 255.0f, 4 / 255.0f, 1}));
    EXPECT_EQ(ShowPing::DelayColor(100), (Color{1, 0, 0, 1}));
    EXPECT_EQ(ShowPing::DelayColor(450), (Color{1, 0, 0, 1}));
}

TEST_F(Hud, ClockHidesWhenItsTimeRunsOut) {
    object = GameObject::Create("clock");
    auto* clock = object->AddComponent<Clock>();
    clock->timeTxt = ui::Label("t", object, {0, 0}, {80, 30}, "", 20, Color::Rgb(0xFFFFFF));
    clock->SetTime(15);
    EXPECT_EQ(clock->timeTxt->text(), "15");
    // closeTime is static, so it is shared by all clocks. With 0.5 s left, advancing 0.4 s keeps
    // the clock visible and 0.2 s more hides it.
    Clock::closeTime = 0.5f;
    h.Advance(0.4);
    EXPECT_TRUE(object->activeSelf());
    h.Advance(0.2);
    EXPECT_FALSE(object->activeSelf());

    // Nothing gave the clock time: it hides in its first frame.
    GameObject* other = GameObject::Create("clock2");
    // This clock has no label either, so hiding must not depend on timeTxt being set.
    other->AddComponent<Clock>();
    h.Frames(1);
    EXPECT_FALSE(other->activeSelf());
}

TEST_F(Hud, RoomCodeTimeAndGestureHookUp) {
    // Set before the first frame, in which the widget copies it to its label.
    OnlineGameInfo::roomcode = 4321;
    object = GameObject::Create("hud");
    auto* code = object->AddComponent<ShowRoomCode>();
    code->roomcode = ui::Label("code", object, {0, 0}, {80, 30}, "", 20, Color::Rgb(0xFFFFFF));
    auto* time = object->AddComponent<ShowSystemTime>();
    time->timeText = ui::Label("time", object, {0, 40}, {80, 30}, "", 20, Color::Rgb(0xFFFFFF));
    auto* init = object->AddComponent<GameSceneInit>();
    h.Frames(1);
    EXPECT_EQ(code->roomcode->text(), "4321");
    const std::string& t = time->timeText->text();
    // The real time is unknown here, so the test checks the shape alone: two digits' width, a
    // colon, two more. The size is asserted because t[2] is read next.
    ASSERT_EQ(t.size(), 5u) << t;
    EXPECT_EQ(t[2], ':');
    EXPECT_TRUE(init->hooked);
    // The test creates no event system itself; one must exist after the frame.
    EXPECT_NE(EventSystem::current(), nullptr);
}

TEST_F(Hud, TheTimeFollowsTheClockWhenTheMinuteTurns) {
    object = GameObject::Create("hud");
    auto* time = object->AddComponent<ShowSystemTime>();
    time->timeText = ui::Label("time", object, {0, 40}, {80, 30}, "", 20, Color::Rgb(0xFFFFFF));
    std::time_t now = 1'700'000'000;
    // The lambda captures now by reference, so each ++now below moves the widget's time without
    // any real waiting.
    time->clock = [&] { return now; };
    h.Frames(1);
    Text* text = time->timeText.get();
    ASSERT_EQ(text->text(), ShowSystemTime::ShortTime(now));

    // Two and a half minutes, a second at a time, with a few frames each second.
    int changes = 0;
    for (int second = 1; second <= 150; ++second) {
        const std::string before = text->text();
        ++now;
        // Several frames within the same second must leave the text as it is.
        h.Frames(3);
        EXPECT_EQ(text->text(), ShowSystemTime::ShortTime(now)) << "at second " << second;
        changes += text->text() != before ? 1 : 0;
    }
    // 1700000000 leaves 20 when divided by 60, so the minute turns after 40 and after 100 seconds.
    // The next turn, after 160, lies beyond the loop.
    EXPECT_EQ(changes, 2);

    // Something else wrote the label: the time comes back in the next frame.
    text->SetText("--:--");
    // The time has not moved since the last frame, so a widget that wrote its label only when the
    // minute turns would leave the dashes standing.
    h.Frames(1);
    EXPECT_EQ(text->text(), ShowSystemTime::ShortTime(now));
}

TEST_F(Hud, TheBuyMouthSummaryTakesThePlaceOfItsDisplaySeat) {
    object = GameObject::Create("table");
    auto* table = object->AddComponent<UIManager>();
    GameObject* across = nullptr;
    for (int i = 0; i < 4; ++i) {
        GameObject* seat = GameObject::Create(PlayerNode::kSeatPrefix + std::to_string(i), object);
        table->nodeList.emplace_back(seat->AddComponent<PlayerNode>());
        if (i == 2) across = seat;
    }
    // The summary hangs two levels below seat 2, under a plate, so the seat has to be found
    // through its ancestors.
    GameObject* summary = GameObject::Create("maizui", GameObject::Create("plate", across));
    auto* place = summary->AddComponent<buyMouthLocalPosition>();
    // One position per display seat, all different, so a wrong seat would show in the result: seat
    // 2 takes {2, 2, 0}.
    place->posList = {{0, -1, 0}, {1, 0, 0}, {2, 2, 0}, {3, 0, 0}};
    h.Frames(1);
    EXPECT_EQ(summary->localPosition(), (Vec3{2, 2, 0}));
}

}  // namespace
}  // namespace mj::test
