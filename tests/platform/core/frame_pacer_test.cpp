// Frame pacing of the window loop to the target frame rate or the display's, on a virtual clock.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/application.h"

namespace mj {
namespace {

class FramePacerTest : public ::testing::Test {
protected:
    ~FramePacerTest() override { Application::SetTargetFrameRate(-1); }

    // One frame of the loop: it begins, works `work` seconds (drawing and any
    // present that waited for vsync), then waits as told.
    double Frame(FramePacer& pacer, double work, double oversleep = 0) {
        pacer.FrameStarted();
        now += work;
        double wait = pacer.WaitSeconds();
        now += wait > 0 ? wait + oversleep : 0;
        return wait;
    }
    double Frame(double work, double oversleep = 0) { return Frame(pacer, work, oversleep); }

    // Frames begun in one second of a loop whose frames each work `work` seconds.
    int FramesInASecond(FramePacer& pacer, double work) {
        const double end = now + 1.0;
        int frames = 0;
        // a loop that does not wait would run far past 10000 frames
        while (now < end - 1e-9 && frames < 10000) {
            Frame(pacer, work);
            ++frames;
        }
        return frames;
    }

    double now = 100.0;
    FramePacer pacer{[this] { return now; }};
};

TEST_F(FramePacerTest, EveryFramePacesToTheTargetOrElseTheDisplay) {
    struct Case {
        int target;
        double display;  // the display's frame time; 0: not known
        double work;     // 0: a frame that draws nothing new and skips the present
        int fps;
    };
    const Case cases[] = {
        {-1, 0, 0, 60},           {-1, 0, 0.004, 60},     {0, 0, 0, 60},
        {-1, 1.0 / 60, 0, 60},    {-1, 1.0 / 144, 0, 144}, {-1, 1.0 / 30, 0.01, 30},
        {21, 0, 0, 21},           {21, 1.0 / 60, 0, 21},   {21, 1.0 / 144, 0.02, 21},
        {30, 1.0 / 60, 0.001, 30},
    };
    for (const Case& c : cases) {
        Application::SetTargetFrameRate(c.target);
        FramePacer p([this] { return now; }, c.display);
        int frames = FramesInASecond(p, c.work);
        EXPECT_NEAR(frames, c.fps, 1) << "target " << c.target << " display " << c.display << " work " << c.work;
    }
}

TEST_F(FramePacerTest, WithoutATargetAFrameWaitsOutTheDisplaysFrameTime) {
    for (int fps : {-1, 0}) {
        Application::SetTargetFrameRate(fps);
        FramePacer p([this] { return now; }, 1.0 / 75);
        EXPECT_NEAR(Frame(p, 0.001), 1.0 / 75 - 0.001, 1e-9) << fps;
        EXPECT_NEAR(Frame(p, 0.0), 1.0 / 75, 1e-9) << fps;
        EXPECT_NEAR(p.FrameSeconds(), 1.0 / 75, 1e-12);
    }
    FramePacer unknown([this] { return now; }, 0);
    EXPECT_NEAR(Frame(unknown, 0.0), FramePacer::kDefaultFrameSeconds, 1e-9);
}

TEST_F(FramePacerTest, AFrameThatEndsEarlyWaitsForItsDeadline) {
    Application::SetTargetFrameRate(21);
    struct Case {
        double work, expectedWait;
    };
    const Case cases[] = {
        {0.010, 1.0 / 21 - 0.010},
        {0.000, 1.0 / 21},
        {0.047, 1.0 / 21 - 0.047},
        {1.0 / 60, 1.0 / 21 - 1.0 / 60},  // a present that waited for a faster vsync: the target paces
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Frame(c.work), c.expectedWait, 1e-9) << c.work;
    }
}

TEST_F(FramePacerTest, APresentThatWaitedForASlowerVsyncWaitsNoMore) {
    Application::SetTargetFrameRate(120);
    FramePacer p([this] { return now; }, 1.0 / 60);
    EXPECT_EQ(Frame(p, 1.0 / 60), 0.0);                    // presenting took the display's frame
    EXPECT_EQ(Frame(p, 1.0 / 60), 0.0);
    EXPECT_NEAR(Frame(p, 0.001), 1.0 / 120 - 0.001, 1e-9);  // a skipped present waits for the target
}

TEST_F(FramePacerTest, LateWakeUpsAreMadeUpSoTheRateHolds) {
    Application::SetTargetFrameRate(20);
    const double start = now;
    // every wait oversleeps by 2 ms; the next deadline still counts from the last one
    for (int i = 0; i < 20; ++i) Frame(0.005, 0.002);
    pacer.FrameStarted();
    EXPECT_NEAR(now - start, 1.0, 0.0025) << "20 frames at 20 fps take a second";
}

TEST_F(FramePacerTest, AFrameFarBehindStartsTheDeadlinesAgain) {
    Application::SetTargetFrameRate(20);
    Frame(0.01);
    EXPECT_EQ(Frame(0.3), 0.0);                          // a long frame: no wait
    EXPECT_NEAR(Frame(0.01), 0.05 - 0.01, 1e-9);         // the next is paced from its own start, not rushed
    EXPECT_EQ(Frame(0.07), 0.0);                         // less than a frame late: no wait...
    EXPECT_NEAR(Frame(0.01), 0.05 - 0.01 - 0.02, 1e-9);  // ...and the next makes up the 20 ms
}

TEST_F(FramePacerTest, ANewTargetTakesEffectAtTheNextFrame) {
    Application::SetTargetFrameRate(20);
    EXPECT_NEAR(Frame(0.01), 0.04, 1e-9);
    Application::SetTargetFrameRate(50);
    EXPECT_NEAR(Frame(0.01), 0.01, 1e-9);
    Application::SetTargetFrameRate(-1);
    EXPECT_NEAR(Frame(0.01), 1.0 / 60 - 0.01, 1e-9);  // back to the display's frame time
}

}  // namespace
}  // namespace mj
