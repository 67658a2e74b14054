// Microphone recording: the fake tone in step with game time, and SDL capture on its own thread.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/audio_output.h"
#include "platform/audio/microphone.h"
#include "support/harness.h"

namespace mj {
namespace {

// The tests of this fixture run on the fake microphone, whose recording advances with the
// harness's game time, so sample positions can be checked exactly.
class MicrophoneTest : public testing::Test {
protected:
    MicrophoneTest() { Audio::UseNullOutput(); }
    ~MicrophoneTest() override { Audio::Shutdown(); }
    test::Harness h_;
};

TEST_F(MicrophoneTest, OneSecondOfFramesRecords44100SamplesOfTheTone) {
    ASSERT_EQ(Microphone::devices(), std::vector<std::string>{"Fake Microphone"});
    h_.Frames(5);  // the recording starts at its own time, not at 0
    // The empty name selects the default device. The clip is allocated at full length up front, 10
    // × 44,100 samples, and filled as time passes.
    auto clip = Microphone::Start("", false, 10, 44100);
    ASSERT_TRUE(clip) << clip.error();
    const AudioClip& c = *clip.value();
    EXPECT_EQ(c.samples(), 441000);
    EXPECT_EQ(c.channels(), 1);
    EXPECT_EQ(c.frequency(), 44100);
    EXPECT_TRUE(Microphone::IsRecording(""));
    EXPECT_EQ(Microphone::GetPosition(""), 0);

    h_.Frames(60);
    EXPECT_EQ(Microphone::GetPosition(""), 44100);
    EXPECT_EQ(Microphone::GetPosition("Fake Microphone"), 44100);  // the default device by name
    FakeMicrophoneOptions tone;
    // The tone is indexed from the start of the recording, not from game time 0, so sample i of
    // the clip is sample i of the tone.
    for (int i = 0; i < 44100; i += 37) ASSERT_FLOAT_EQ(c.data()[i], FakeMicrophone::Sample(tone, i, 44100)) << i;
    // Index 44101 is used because the 440 Hz tone is itself at zero at 44100, after whole cycles.
    // The next check shows the tone is nonzero here, so a zero means unrecorded.
    EXPECT_FLOAT_EQ(c.data()[44101], 0.0f);  // not yet recorded
    EXPECT_NE(FakeMicrophone::Sample(tone, 44101, 44100), 0.0f);
    // Works the default tone out by hand: 440 Hz with a peak of 0.5. Sample 25 is about a quarter
    // of the 100-sample period, close to the peak.
    EXPECT_NEAR(FakeMicrophone::Sample(tone, 25, 44100), 0.5f * std::sin(2 * 3.14159265 * 440 * 25 / 44100), 1e-6);
}

TEST_F(MicrophoneTest, PositionFollowsGameTimeFrameByFrame) {
    auto clip = Microphone::Start("", false, 10, 44100);
    ASSERT_TRUE(clip);
    for (int frame = 1; frame <= 30; ++frame) {
        h_.Frames(1);
        EXPECT_EQ(Microphone::GetPosition(""), frame * 735) << "frame " << frame;  // 44100 / 60
    }
}

// Time runs half a second past the clip's end. Recording stops by itself, the position goes back
// to 0, and the clip is filled to its last sample, 44099.
TEST_F(MicrophoneTest, ANonLoopingRecordingEndsWhenTheClipIsFull) {
    auto clip = Microphone::Start("", false, 1, 44100);
    ASSERT_TRUE(clip);
    h_.Advance(1.5);
    EXPECT_FALSE(Microphone::IsRecording(""));
    EXPECT_EQ(Microphone::GetPosition(""), 0);
    FakeMicrophoneOptions tone;
    EXPECT_FLOAT_EQ(clip.value()->data()[44099], FakeMicrophone::Sample(tone, 44099, 44100));
}

TEST_F(MicrophoneTest, ALoopingRecordingWrapsAround) {
    auto clip = Microphone::Start("", true, 1, 44100);
    ASSERT_TRUE(clip);
    h_.Frames(90);  // 1.5 s
    EXPECT_TRUE(Microphone::IsRecording(""));
    // 90 frames × 735 are 66,150 samples, one full turn of 44,100 plus 22,050. Index 100 lies
    // behind the head and belongs to the second turn; 30000 lies ahead of it and still belongs to
    // the first.
    EXPECT_EQ(Microphone::GetPosition(""), 22050);
    FakeMicrophoneOptions tone;
    EXPECT_FLOAT_EQ(clip.value()->data()[100], FakeMicrophone::Sample(tone, 44100 + 100, 44100));
    EXPECT_FLOAT_EQ(clip.value()->data()[30000], FakeMicrophone::Sample(tone, 30000, 44100));

    // Read rarely, after several turns: only the head's place and the last turn count.
    h_.Frames(105);  // 3.25 s in all
    // 195 frames make 143,325 samples, three turns plus 11,025. Index 100 now belongs to the
    // fourth turn and 20000, ahead of the head, to the third.
    EXPECT_EQ(Microphone::GetPosition(""), 11025);
    EXPECT_FLOAT_EQ(clip.value()->data()[100], FakeMicrophone::Sample(tone, 3 * 44100 + 100, 44100));
    EXPECT_FLOAT_EQ(clip.value()->data()[20000], FakeMicrophone::Sample(tone, 2 * 44100 + 20000, 44100));
}

TEST_F(MicrophoneTest, EndKeepsWhatWasRecordedAndStopsThere) {
    auto clip = Microphone::Start("", false, 10, 44100);
    ASSERT_TRUE(clip);
    h_.Frames(180);  // a 3 s hold
    Microphone::End("");
    EXPECT_FALSE(Microphone::IsRecording(""));
    h_.Frames(60);
    const auto& d = clip.value()->data();
    // 180 frames × 735 are 132,300 samples, so 132299 is the last one recorded. The check skips
    // 132300, where the tone would be zero anyway.
    EXPECT_NE(d[132299], 0.0f);
    EXPECT_EQ(d[132301], 0.0f);
    EXPECT_EQ(d[150000], 0.0f);
    Bytes wav = clip.value()->EncodeWav(132300);
    EXPECT_EQ(wav.size(), 44u + 264600u);
}

TEST_F(MicrophoneTest, StartingAgainRestartsTheRecording) {
    auto first = Microphone::Start("", false, 10, 44100);
    h_.Frames(60);
    auto second = Microphone::Start("", false, 10, 44100);
    ASSERT_TRUE(first && second);
    // The first clip is still held here, so the second cannot reuse its address and the comparison
    // is meaningful.
    EXPECT_NE(first.value(), second.value());
    EXPECT_EQ(Microphone::GetPosition(""), 0);
    h_.Frames(6);
    EXPECT_EQ(Microphone::GetPosition(""), 4410);
}

TEST_F(MicrophoneTest, NoDeviceOrAnUnknownOneIsAnError) {
    // An unknown device name, a length of zero and a rate of zero are each refused.
    EXPECT_FALSE(Microphone::Start("Headset", false, 10, 44100));
    EXPECT_FALSE(Microphone::Start("", false, 0, 44100));
    EXPECT_FALSE(Microphone::Start("", false, 10, 0));
    // Replaces the fake with one that has no devices, so even the default name finds nothing.
    Microphone::UseFake({.devices = {}});
    EXPECT_TRUE(Microphone::devices().empty());
    auto none = Microphone::Start("", false, 10, 44100);
    ASSERT_FALSE(none);
    EXPECT_NE(none.error().find("no microphone"), std::string::npos);
    EXPECT_FALSE(Microphone::IsRecording(""));
    EXPECT_EQ(Microphone::GetPosition(""), 0);
    Microphone::End("");  // harmless
}

// SDL's dummy driver captures silence on a thread of its own, in real time.
class SdlMicrophoneTest : public testing::Test {
protected:
    void SetUp() override {
        // Has to be set before SDL opens its audio, since that is when the driver is chosen.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Microphone::UseSdl();
    }
    void TearDown() override {
        // The other fixture does not select a microphone itself, so the fake is put back for tests
        // that run later.
        Microphone::UseFake();
        unsetenv("SDL_AUDIODRIVER");
    }
    test::Harness h_;
};

TEST_F(SdlMicrophoneTest, CapturedSamplesReachTheClipFromTheCaptureThread) {
    auto clip = Microphone::Start("", false, 2, 44100);
    if (!clip) GTEST_SKIP() << "no SDL capture here: " << clip.error();
    EXPECT_TRUE(Microphone::IsRecording(""));
    int last = 0;
    // Capture runs in real time on its own thread, so the test polls for up to 20 s instead of
    // stepping a fixed number of frames.
    bool grew = h_.Await(
        [&] {
            int p = Microphone::GetPosition("");
            EXPECT_GE(p, last);  // the write head only moves forward
            last = p;
            // 8192 samples are about 0.19 s of sound at this rate.
            return p >= 8192;
        },
        20.0);
    ASSERT_TRUE(grew) << "position stuck at " << last;
    // Ends the recording before the samples are read below.
    Microphone::End("");
    EXPECT_FALSE(Microphone::IsRecording(""));
    // Unrecorded samples are zero too, so it is the position reached above that shows data
    // arrived; this loop checks that it arrived as silence.
    for (int i = 0; i < 8192; ++i) ASSERT_EQ(clip.value()->data()[i], 0.0f);  // the dummy hears silence
}

}  // namespace
}  // namespace mj
