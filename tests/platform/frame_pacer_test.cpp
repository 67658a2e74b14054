// Frame pacing of the window loop to the target frame rate, on a virtual clock.
#include <gtest/gtest.h>

#include <vector>

#include "platform/application.h"

namespace mj {
namespace {

class FramePacerTest : public ::testing::Test {
protected:
    ~FramePacerTest() override { Application::SetTargetFrameRate(-1); }

    // One frame of the loop: it begins, works `work` seconds, then waits as told.
    double Frame(double work, double vsync = 0, double oversleep = 0) {
        pacer.FrameStarted();
        now += work;
        double wait = pacer.WaitSeconds(vsync);
        now += wait > 0 ? wait + oversleep : 0;
        return wait;
    }

    double now = 100.0;
    FramePacer pacer{[this] { return now; }};
};

TEST_F(FramePacerTest, WithoutATargetTheLoopNeverWaits) {
    for (int fps : {-1, 0}) {
        Application::SetTargetFrameRate(fps);
        EXPECT_EQ(Frame(0.001), 0.0) << fps;
        EXPECT_EQ(Frame(0.0), 0.0) << fps;
    }
}

TEST_F(FramePacerTest, AFrameThatEndsEarlyWaitsForItsDeadline) {
    Application::SetTargetFrameRate(21);
    struct Case {
        double work, vsync, expectedWait;
    };
    const Case cases[] = {
        {0.010, 0, 1.0 / 21 - 0.010},
        {0.000, 0, 1.0 / 21},
        {0.047, 0, 1.0 / 21 - 0.047},
        {0.010, 1.0 / 60, 1.0 / 21 - 0.010},  // vsync is faster than the target: the target paces
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Frame(c.work, c.vsync), c.expectedWait, 1e-9) << c.work << " " << c.vsync;
    }
}

TEST_F(FramePacerTest, WhereVsyncIsSlowerThanTheTargetItAlonePaces) {
    Application::SetTargetFrameRate(120);
    EXPECT_EQ(Frame(0.001, 1.0 / 60), 0.0);
    EXPECT_GT(Frame(0.001, 0), 0.0);  // without vsync the target paces again
}

TEST_F(FramePacerTest, LateWakeUpsAreMadeUpSoTheRateHolds) {
    Application::SetTargetFrameRate(20);
    const double start = now;
    // every wait oversleeps by 2 ms; the next deadline still counts from the last one
    for (int i = 0; i < 20; ++i) Frame(0.005, 0, 0.002);
    pacer.FrameStarted();
    EXPECT_NEAR(now - start, 1.0, 0.0025) << "20 frames at 20 fps take a second";
}

TEST_F(FramePacerTest, AFrameFarBehindStartsTheDeadlinesAgain) {
    Application::SetTargetFrameRate(20);
    Frame(0.01);
    EXPECT_EQ(Frame(0.3), 0.0);                        // a long frame: no wait
    EXPECT_NEAR(Frame(0.01), 0.05 - 0.01, 1e-9);       // the next is paced from its own start, not rushed
    EXPECT_EQ(Frame(0.07), 0.0);                       // less than a frame late: no wait...
    EXPECT_NEAR(Frame(0.01), 0.05 - 0.01 - 0.02, 1e-9);  // ...and the next makes up the 20 ms
}

TEST_F(FramePacerTest, ANewTargetTakesEffectAtTheNextFrame) {
    Application::SetTargetFrameRate(20);
    EXPECT_NEAR(Frame(0.01), 0.04, 1e-9);
    Application::SetTargetFrameRate(50);
    EXPECT_NEAR(Frame(0.01), 0.01, 1e-9);
    Application::SetTargetFrameRate(-1);
    EXPECT_EQ(Frame(0.01), 0.0);
}

}  // namespace
}  // namespace mj
