// AudioSource on the null output: what plays, at what volume and game time, and for how long.
#include <gtest/gtest.h>

#include "platform/audio/audio_output.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "support/harness.h"

namespace mj {
namespace {

using Kind = AudioEvent::Kind;

// The sample count is seconds times rate, cut to a whole number: 0.5 s at 44100 gives 22050
// samples in one channel.
std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds, int rate = 44100) {
    return AudioClip::Create(name, static_cast<int>(seconds * rate), 1, rate);
}

class AudioSourceTest : public testing::Test {
protected:
    // The null output is installed before the source is made, so whatever the source plays is
    // recorded in out_.
    AudioSourceTest() : out_(Audio::UseNullOutput()) {
        obj_ = GameObject::Create("maudio");
        src_ = obj_->AddComponent<AudioSource>();
    }
    ~AudioSourceTest() override { Audio::Shutdown(); }

    // Copies the events of one kind in the order they were recorded, across all voices. The tests
    // rely on that order when they index the result.
    std::vector<AudioEvent> Events(Kind kind) const {
        std::vector<AudioEvent> out;
        for (auto& e : out_.events()) {
            if (e.kind == kind) out.push_back(e);
        }
        return out;
    }

    test::Harness h_;
    NullAudioOutput& out_;
    GameObject* obj_ = nullptr;
    AudioSource* src_ = nullptr;
};

TEST_F(AudioSourceTest, PlayIsRecordedAtItsFrameAndEndsAfterTheClipLength) {
    src_->SetClip(Clip("gameend", 0.5f));
    // Moves off frame 0 so that the recorded frame and time are checked against values other than
    // zero.
    h_.Frames(10);
    double started = h_.engine().time();
    src_->Play();
    auto plays = out_.Plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "gameend");
    EXPECT_FLOAT_EQ(plays[0].volume, 1.0f);
    EXPECT_FALSE(plays[0].oneShot);
    EXPECT_FALSE(plays[0].loop);
    EXPECT_DOUBLE_EQ(plays[0].time, started);
    EXPECT_EQ(plays[0].frame, 10);
    EXPECT_EQ(plays[0].source, "maudio");

    // Frame by frame: playing while less than 0.5 s has passed, then not.
    int frames = 0;
    // The harness steps 1/60 s a frame, so 0.5 s takes 30 frames. The limit of 100 ends the loop
    // if the clip never does, and the 1e-6 slack absorbs rounding in the summed frame times.
    while (src_->isPlaying()) {
        EXPECT_LT(h_.engine().time() - started, 0.5 + 1e-6);
        EXPECT_NEAR(src_->time(), h_.engine().time() - started, 1e-4);
        h_.Frames(1);
        ASSERT_LT(++frames, 100);
    }
    EXPECT_GE(h_.engine().time() - started, 0.5 - 1e-6);
    EXPECT_EQ(frames, 30);
    // Once the clip has ended, the position reads 0 again and does not stay at 0.5.
    EXPECT_FLOAT_EQ(src_->time(), 0.0f);
    EXPECT_TRUE(Events(Kind::Stop).empty());  // it ended by itself
}

TEST_F(AudioSourceTest, OneShotVolumeIsSourceVolumeTimesScaleAndZeroWhenMuted) {
    struct Case {
        float volume, scale;
        bool mute;
        float expected;
    } cases[] = {{1.0f, 1.0f, false, 1.0f}, {0.5f, 1.0f, false, 0.5f}, {0.5f, 0.5f, false, 0.25f},
                 {0.8f, 2.0f, false, 1.6f}, {1.0f, 1.0f, true, 0.0f},  {0.0f, 1.0f, false, 0.0f},
                 {3.0f, 0.5f, false, 0.5f}};  // the source volume is clamped to 1
    auto hu = Clip("hu", 0.2f);
    for (auto& k : cases) {
        // Drops the events of the case before, so exactly one play is expected each time. A muted
        // one-shot is still recorded, with volume 0.
        out_.Clear();
        src_->SetVolume(k.volume);
        src_->SetMute(k.mute);
        src_->PlayOneShot(hu, k.scale);
        auto plays = out_.Plays("hu");
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_FLOAT_EQ(plays[0].volume, k.expected) << k.volume << " × " << k.scale << (k.mute ? " muted" : "");
        EXPECT_TRUE(plays[0].oneShot);
    }
}

TEST_F(AudioSourceTest, VolumeAndMuteChangesReachEveryPlayingVoice) {
    auto music = Clip("bgm", 30.0f);
    src_->SetClip(music);
    src_->SetLoop(true);
    src_->Play();
    // The one-shot lasts 1 s and the test steps only six frames, so both voices are still playing
    // at each change.
    src_->PlayOneShot(Clip("peng", 1.0f), 0.5f);
    VoiceId main = src_->voice();
    VoiceId shot = out_.Plays("peng").at(0).voice;
    h_.Frames(3);
    src_->SetVolume(0.0f);  // a duck
    src_->SetVolume(0.0f);  // no change, nothing sent
    h_.Frames(3);
    src_->SetVolume(1.0f);
    src_->SetMute(true);
    auto volumes = Events(Kind::Volume);
    // Three effective changes reach two voices each: 0 and 0, then 1.0 and 0.5, then 0 and 0 from
    // the mute. The one-shot keeps its own scale of 0.5 when the source volume comes back.
    ASSERT_EQ(volumes.size(), 6u);
    EXPECT_EQ(volumes[0].voice, main);
    EXPECT_FLOAT_EQ(volumes[0].volume, 0.0f);
    EXPECT_EQ(volumes[0].frame, 3);
    EXPECT_EQ(volumes[1].voice, shot);
    EXPECT_FLOAT_EQ(volumes[2].volume, 1.0f);
    EXPECT_FLOAT_EQ(volumes[3].volume, 0.5f);
    EXPECT_EQ(volumes[2].frame, 6);
    EXPECT_FLOAT_EQ(volumes[4].volume, 0.0f);
    EXPECT_FLOAT_EQ(volumes[5].volume, 0.0f);
    EXPECT_TRUE(src_->isPlaying());
}

TEST_F(AudioSourceTest, DisabledSourcePlaysNothingAndDisablingStopsIt) {
    auto tick = Clip("tick", 1.0f);
    src_->SetClip(tick);
    // Plays asked for while the source is disabled are dropped, not kept for later: enabling it
    // again below brings no event.
    src_->SetEnabled(false);
    src_->Play();
    src_->PlayOneShot(tick);
    EXPECT_TRUE(out_.events().empty());
    EXPECT_FALSE(src_->isPlaying());

    // Without this, enabling the source would start its clip by itself and the check for no events
    // would fail.
    src_->SetPlayOnAwake(false);
    src_->SetEnabled(true);
    EXPECT_TRUE(out_.events().empty());
    src_->Play();
    src_->PlayOneShot(tick);
    ASSERT_EQ(out_.Plays().size(), 2u);
    src_->SetEnabled(false);
    // One stop for the clip's voice and one for the one-shot.
    EXPECT_EQ(Events(Kind::Stop).size(), 2u);
    EXPECT_FALSE(src_->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheClipWheneverTheSourceIsEnabled) {
    src_->SetClip(Clip("bgm", 10.0f));
    // The source was already awake when it got its clip, and setting a clip does not start it.
    // Switching the object off and on does, so play on awake applies to later activations and not
    // just the first.
    obj_->SetActive(false);
    EXPECT_TRUE(out_.Plays().empty());
    h_.Frames(2);
    obj_->SetActive(true);
    ASSERT_EQ(out_.Plays().size(), 1u);
    // Two frames were stepped, and the play carries frame 2: it starts inside SetActive, without
    // waiting for another frame.
    EXPECT_EQ(out_.Plays()[0].frame, 2);

    // A source added to an object plays its clip when the object wakes.
    GameObject* tmpl = GameObject::Create("music");
    // The object is switched off before the source is added; otherwise the source would wake at
    // once, with no clip to play and loop not yet set.
    tmpl->SetActive(false);
    auto* music = tmpl->AddComponent<AudioSource>();
    music->SetClip(Clip("bgm2", 10.0f));
    music->SetLoop(true);
    EXPECT_TRUE(out_.Plays("bgm2").empty());
    tmpl->SetActive(true);
    ASSERT_EQ(out_.Plays("bgm2").size(), 1u);
    EXPECT_TRUE(out_.Plays("bgm2")[0].loop);
}

TEST_F(AudioSourceTest, LoopKeepsPlayingAndTimeWraps) {
    src_->SetClip(Clip("bgm", 0.5f));
    src_->SetLoop(true);
    src_->Play();
    h_.Advance(1.25);
    EXPECT_TRUE(src_->isPlaying());
    // 1.25 s into a clip of 0.5 s is two full rounds and 0.25 s. The slack of 0.02 is a little
    // more than one frame.
    EXPECT_NEAR(src_->time(), 0.25, 0.02);
    EXPECT_TRUE(out_.Plays()[0].loop);
    src_->Stop();
    EXPECT_FALSE(src_->isPlaying());
    EXPECT_EQ(Events(Kind::Stop).size(), 1u);
}

TEST_F(AudioSourceTest, PauseHoldsTheClipAndUnPauseGoesOn) {
    src_->SetClip(Clip("talk", 1.0f));
    src_->Play();
    h_.Advance(0.5);
    src_->Pause();
    float held = src_->time();
    EXPECT_NEAR(held, 0.5, 0.02);
    EXPECT_FALSE(src_->isPlaying());
    // The wait is longer than the 0.5 s left of the clip, so it would run out here if pausing did
    // not also hold its end.
    h_.Advance(2.0);
    EXPECT_FLOAT_EQ(src_->time(), held);
    src_->UnPause();
    EXPECT_TRUE(src_->isPlaying());
    // 0.5 + 0.4 = 0.9 s of the 1 s clip has been played here; the next 0.2 s takes it past the
    // end.
    h_.Advance(0.4);
    EXPECT_TRUE(src_->isPlaying());
    h_.Advance(0.2);
    EXPECT_FALSE(src_->isPlaying());
    ASSERT_EQ(Events(Kind::Pause).size(), 1u);
    ASSERT_EQ(Events(Kind::Resume).size(), 1u);
    EXPECT_NEAR(Events(Kind::Resume)[0].time - Events(Kind::Pause)[0].time, 2.0, 0.02);
}

TEST_F(AudioSourceTest, PlayAgainRestartsAndANewClipReplacesThePlayingOne) {
    auto first = Clip("first", 2.0f);
    src_->SetClip(first);
    src_->Play();
    VoiceId v1 = src_->voice();
    h_.Advance(0.5);
    // Playing again stops the old voice and takes a new voice id, so an id kept from before names
    // the stopped voice and not the restarted one.
    src_->Play();
    VoiceId v2 = src_->voice();
    EXPECT_NE(v1, v2);
    EXPECT_EQ(out_.Of(v1).back().kind, Kind::Stop);
    EXPECT_NEAR(src_->time(), 0.0, 1e-6);

    // Setting another clip stops the playing voice but starts nothing; the new clip waits for
    // Play.
    src_->SetClip(Clip("second", 1.0f));  // the seat's next voice message
    EXPECT_EQ(out_.Of(v2).back().kind, Kind::Stop);
    EXPECT_FALSE(src_->isPlaying());
    src_->Play();
    EXPECT_EQ(out_.Plays().back().clip, "second");
}

TEST_F(AudioSourceTest, OneShotsOverlapAndStopEndsThemAll) {
    src_->PlayOneShot(Clip("12", 0.3f));
    h_.Advance(0.1);
    src_->PlayOneShot(Clip("gang", 0.5f));
    EXPECT_EQ(out_.Plays().size(), 2u);
    // Now at 0.45 s: "12" ended at 0.3 s, while "gang" started at 0.1 s and lasts until 0.6 s.
    // Stop therefore reports one voice, since one that ended by itself gets no stop event.
    h_.Advance(0.35);  // "12" has ended, "gang" plays on
    EXPECT_TRUE(src_->isPlaying());
    src_->Stop();
    auto stops = Events(Kind::Stop);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].clip, "gang");
    EXPECT_FALSE(src_->isPlaying());
}

TEST_F(AudioSourceTest, SetTimeStartsTheNextPlayThere) {
    src_->SetClip(Clip("talk", 2.0f));
    // Starting at 1.5 s of a 2 s clip leaves 0.5 s, so it still plays after 0.4 s and is over
    // after 0.6 s.
    src_->SetTime(1.5f);
    src_->Play();
    EXPECT_FLOAT_EQ(out_.Plays()[0].offset, 1.5f);
    h_.Advance(0.4);
    EXPECT_TRUE(src_->isPlaying());
    h_.Advance(0.2);
    EXPECT_FALSE(src_->isPlaying());
}

TEST_F(AudioSourceTest, DestroyingTheObjectStopsItsSounds) {
    src_->SetClip(Clip("bgm", 10.0f));
    src_->Play();
    src_->PlayOneShot(Clip("hu", 2.0f));
    Destroy(obj_);
    // Destroy takes effect at the end of the frame, so one frame has to pass before the stops are
    // recorded.
    h_.Frames(1);
    EXPECT_EQ(Events(Kind::Stop).size(), 2u);
}

TEST_F(AudioSourceTest, AReplacedOutputForgetsOldVoices) {
    src_->SetClip(Clip("bgm", 10.0f));
    src_->Play();
    // The source still holds a voice id given out by the old output. It must not be taken for a
    // voice of the new one, so the source reads as not playing and Stop sends nothing. The checks
    // read fresh because out_ still refers to the first output.
    NullAudioOutput& fresh = Audio::UseNullOutput();
    EXPECT_FALSE(src_->isPlaying());
    src_->Stop();  // nothing to stop on the new output
    EXPECT_TRUE(fresh.events().empty());
    src_->Play();
    EXPECT_EQ(fresh.Plays().size(), 1u);
}

TEST_F(AudioSourceTest, CopiesTakeTheSettingsNotThePlayback) {
    src_->SetClip(Clip("tick", 5.0f));
    src_->SetVolume(0.3f);
    src_->SetLoop(true);
    // The object is active, so its copy wakes inside Instantiate. With play on awake left on, the
    // copy would start the clip itself and hide whether playback had been copied.
    src_->SetPlayOnAwake(false);
    src_->Play();
    GameObject* copy = Instantiate(obj_);
    auto* c = copy->GetComponent<AudioSource>();
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->volume(), 0.3f);
    EXPECT_TRUE(c->loop());
    EXPECT_EQ(c->clip(), src_->clip());
    EXPECT_FALSE(c->isPlaying());
    // Voice id 0 means that the source has no voice.
    EXPECT_EQ(c->voice(), 0u);
}

}  // namespace
}  // namespace mj
