// The SDL2_mixer output on SDL's dummy device, and the fall-back to the null output.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/audio_output.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sdl_audio_output.h"
#include "platform/core/game_object.h"
#include "support/harness.h"

namespace mj {
namespace {

class SdlAudioOutputTest : public testing::Test {
protected:
    ~SdlAudioOutputTest() override {
        Audio::Shutdown();
        unsetenv("SDL_AUDIODRIVER");
    }
    test::Harness h_;
};

TEST_F(SdlAudioOutputTest, WithoutADeviceSoundsGoToTheNullOutputLoggedOnce) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Audio::Init();
    ASSERT_NE(Audio::nullOutput(), nullptr);
    EXPECT_STREQ(Audio::output().name(), "null");
    // Logged by the first fall-back of the process only.
    int logged = h_.log().Count("audio: no output device");
    EXPECT_LE(logged, 1);
    Audio::Init();
    EXPECT_EQ(h_.log().Count("audio: no output device"), logged);

    // Sources still work, on the null output.
    auto* src = GameObject::Create("s")->AddComponent<AudioSource>();
    src->PlayOneShot(AudioClip::Create("hu", 4410, 1, 44100));
    EXPECT_EQ(Audio::nullOutput()->Plays("hu").size(), 1u);
    EXPECT_TRUE(src->isPlaying());
}

TEST_F(SdlAudioOutputTest, PlaysPausesAndStopsVoicesOnTheDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Audio::Init();
    auto* sdl = dynamic_cast<SdlAudioOutput*>(&Audio::output());
    if (!sdl) GTEST_SKIP() << "SDL's dummy audio driver is not available";
    EXPECT_GT(sdl->frequency(), 0);
    EXPECT_GT(sdl->channels(), 0);

    auto music = AudioClip::Create("bgm", 22050 * 20, 2, 22050);  // resampled for the device
    auto* src = GameObject::Create("music")->AddComponent<AudioSource>();
    src->SetClip(music);
    src->SetLoop(true);
    src->Play();
    VoiceId v = src->voice();
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(sdl->IsSounding(v));
    src->SetVolume(0.2f);
    src->Pause();
    EXPECT_FALSE(sdl->IsSounding(v));
    src->UnPause();
    EXPECT_TRUE(sdl->IsSounding(v));

    // Many one-shots at once take more channels.
    auto tick = AudioClip::Create("tick", 44100, 1, 44100);
    for (int i = 0; i < 40; ++i) src->PlayOneShot(tick, 0.5f);
    EXPECT_FALSE(h_.log().Contains("every channel is busy"));

    src->Stop();
    EXPECT_FALSE(sdl->IsSounding(v));
    EXPECT_EQ(src->voice(), 0u);

    // An empty clip plays nothing and breaks nothing.
    src->PlayOneShot(AudioClip::Create("empty", 0, 1, 44100));
    h_.Frames(3);
}

}  // namespace
}  // namespace mj
