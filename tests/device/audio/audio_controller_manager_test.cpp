// The music and effect switches, their stored preferences, the music player and the duck, on the null audio output and the virtual clock.
#include <gtest/gtest.h>

#include <string>

#include "connection/socket/hooks.h"
#include "device/audio/audio_controller_manager.h"
#include "device/audio/audio_setting.h"
#include "device/audio/bgm_player.h"
#include "device/audio/init_audio.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/data/preferences.h"
#include "platform/ui/selectable.h"
#include "shared/online_game_info.h"
#include "support/harness.h"
#include "table/base/table_hooks.h"

namespace mj::test {
namespace {

// Builds a mono clip at 8000 Hz in which each sample is 0.25, so its length is seconds * 8000
// samples: 30 seconds give 240000. The value() call takes the clip straight out of the result, so
// the arguments have to be ones FromSamples accepts.
std::shared_ptr<AudioClip> Tone(const std::string& name, float seconds) {
    return AudioClip::FromSamples(name, std::vector<float>(static_cast<std::size_t>(seconds * 8000), 0.25f), 1, 8000)
        .value();
}

class AudioControllerTest : public ::testing::Test {
protected:
    // The switches, hooks, preferences and audio output are static state that outlives a test, so
    // they are put into a known condition here. The member h is already built when this body runs,
    // which means the preferences are reloaded and emptied with the harness in place.
    AudioControllerTest() {
        OnlineGameInfo::ResetForTests();
        ConnectionHooks::ResetForTests();
        TableHooks::ResetForTests();
        PlayerPrefs::Reload();
        PlayerPrefs::DeleteAll();
        out = &Audio::UseNullOutput();
    }
    // This body runs before h is destroyed, so the hooks are cleared while the harness still
    // exists and none is left set for the next test.
    ~AudioControllerTest() override {
        TableHooks::ResetForTests();
        ConnectionHooks::ResetForTests();
    }

    // The frame lets the new component start before the caller goes on; tests use _instance and
    // the table hooks straight after this call.
    AudioControllerManager* MakeController() {
        auto* c = GameObject::Create("AudioController")->AddComponent<AudioControllerManager>();
        h.Frames(1);
        return c;
    }

    // A music object as the scene templates build it: a looping source, disabled until the player starts.
    BGMplayer* MakeMusic(float volume = 0.6f) {
        GameObject* o = GameObject::Create("BGM");
        auto* source = o->AddComponent<AudioSource>();
        source->SetClip(Tone("bgm", 30));
        source->SetLoop(true);
        // The volume has to be set before the player is added, because the player takes its
        // maxVolume from the source: 0.6 here is read back as maxVolume 0.6, and it is the level a
        // duck returns to.
        source->SetVolume(volume);
        // With the source disabled first, a "bgm" play in the output's record can only come from
        // the player enabling it.
        source->SetEnabled(false);
        auto* player = o->AddComponent<BGMplayer>();
        // The player looks for the controller during these frames. A test that expects listening()
        // to be true must therefore call MakeController first.
        h.Frames(3);
        return player;
    }

    Harness h;
    NullAudioOutput* out = nullptr;
};

// The fixture has emptied the preferences, so LoadSwitches finds no keys and must leave the
// defaults: music on, effects on, female voice off.
TEST_F(AudioControllerTest, FreshInstallPlaysMusicAndEffectsInTheMaleVoice) {
    OnlineGameInfo::ResetForTests();
    InitAudio::LoadSwitches();
    EXPECT_TRUE(OnlineGameInfo::playBGM);
    EXPECT_TRUE(OnlineGameInfo::playAudio);
    EXPECT_FALSE(OnlineGameInfo::femaleAudio);
}

// Only a stored 1 turns a switch on. The effects case with 2 ends as false, so a plain non-zero
// test in the loading code would fail here.
TEST_F(AudioControllerTest, StoredSwitchesAreReadAsOneMeansOn) {
    struct Case {
        const char* key;
        int value;
        // Points at the static flag itself, so one loop can check three different switches.
        std::atomic<bool>* flag;
        bool expected;
    };
    const Case cases[] = {
        {InitAudio::kBgmKey, 0, &OnlineGameInfo::playBGM, false},
        {InitAudio::kBgmKey, 1, &OnlineGameInfo::playBGM, true},
        {InitAudio::kAudioKey, 0, &OnlineGameInfo::playAudio, false},
        {InitAudio::kAudioKey, 2, &OnlineGameInfo::playAudio, false},
        {InitAudio::kFemaleKey, 1, &OnlineGameInfo::femaleAudio, true},
        {InitAudio::kFemaleKey, 0, &OnlineGameInfo::femaleAudio, false},
    };
    for (const Case& c : cases) {
        OnlineGameInfo::ResetForTests();
        // Each round leaves exactly one key stored, so a value from the round before cannot decide
        // the result.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt(c.key, c.value);
        GameObject::Create("InitAudio")->AddComponent<InitAudio>();
        // The component loads the switches as it starts, so a frame has to pass before the flag is
        // read.
        h.Frames(1);
        EXPECT_EQ(c.flag->load(), c.expected) << c.key << "=" << c.value;
    }
}

TEST_F(AudioControllerTest, MusicFollowsItsSwitchAndKeepsItsVolume) {
    MakeController();
    BGMplayer* music = MakeMusic(0.6f);
    AudioSource* source = music->maudio.get();
    // An assertion rather than an expectation, because the lines below dereference the source.
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(music->listening());
    EXPECT_FLOAT_EQ(music->maxVolume, 0.6f);
    EXPECT_TRUE(source->enabled());
    EXPECT_TRUE(source->isPlaying());

    // SetBGM changes the shared flag and the listening source within the call: no frame is run
    // before the checks.
    AudioControllerManager::_instance->SetBGM(false);
    EXPECT_FALSE(OnlineGameInfo::playBGM);
    EXPECT_FALSE(source->enabled());
    EXPECT_FALSE(source->isPlaying());
    AudioControllerManager::_instance->SetBGM(true);
    EXPECT_TRUE(source->isPlaying());
}

// The flag is cleared before the controller and the player exist, so the player meets it at its
// start. The empty play list shows that the music did not sound even for a moment before being
// disabled.
TEST_F(AudioControllerTest, MusicStaysSilentWhenSwitchedOffAtStart) {
    OnlineGameInfo::playBGM = false;
    MakeController();
    BGMplayer* music = MakeMusic();
    EXPECT_FALSE(music->maudio->enabled());
    EXPECT_TRUE(out->Plays("bgm").empty());
}

// Without a controller the player has nothing to register with. It logs the problem and stays
// unregistered instead of failing.
TEST_F(AudioControllerTest, MusicWithoutControllerLogsAndFollowsNothing) {
    BGMplayer* music = MakeMusic();
    EXPECT_TRUE(h.log().Contains("no manger"));
    EXPECT_FALSE(music->listening());
}

// The first duck runs from 0 to 10 s and the second is asked for at 2 s. If the second restarted
// the wait, the volume would return at 12 s instead of 10 s.
TEST_F(AudioControllerTest, SecondDuckIsIgnoredAndVolumeComesBackAfterTheFirst) {
    AudioControllerManager* c = MakeController();
    BGMplayer* music = MakeMusic(0.5f);
    AudioSource* source = music->maudio.get();
    double start = h.engine().time();
    c->PauseOtherAudio(10);
    EXPECT_TRUE(c->isPause);
    EXPECT_FLOAT_EQ(source->volume(), 0.0f);
    h.Advance(2);
    c->PauseOtherAudio(10);  // ignored
    // This reaches 2 + 7.9 = 9.9 s, just before the first duck ends.
    h.Advance(7.9);
    EXPECT_FLOAT_EQ(source->volume(), 0.0f);
    EXPECT_TRUE(c->isPause);
    // Now 10.1 s have passed: the end of the first duck is behind, while a restarted one would
    // still hold the volume at 0.
    h.Advance(0.2);
    EXPECT_FLOAT_EQ(source->volume(), 0.5f);
    EXPECT_FALSE(c->isPause);

    // the output heard the music go to 0 once and back once, 10 s apart
    std::vector<AudioEvent> volumes;
    for (const AudioEvent& e : out->events()) {
        if (e.kind == AudioEvent::Kind::Volume && e.clip == "bgm") volumes.push_back(e);
    }
    // The count must be asserted before indexing. A second duck that took effect would add further
    // volume events.
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_FLOAT_EQ(volumes[0].volume, 0.0f);
    // The times are compared with a tolerance because the clock moves in frames and a change lands
    // on a frame, not on the exact second.
    EXPECT_NEAR(volumes[0].time - start, 0.0, 0.02);
    EXPECT_FLOAT_EQ(volumes[1].volume, 0.5f);
    EXPECT_NEAR(volumes[1].time - start, 10.0, 0.02);
}

// Ending a duck restores the volume, and that must not enable a source whose switch is off. The 3
// s duck is over at 3.5 s, yet the source stays disabled and no second play is recorded.
TEST_F(AudioControllerTest, MusicSwitchedOffStaysDisabledAfterADuck) {
    AudioControllerManager* c = MakeController();
    BGMplayer* music = MakeMusic();
    c->SetBGM(false);
    c->PauseOtherAudio(3);
    h.Advance(3.5);
    EXPECT_FALSE(c->isPause);
    EXPECT_FALSE(music->maudio->enabled());
    EXPECT_TRUE(out->Plays("bgm").size() == 1u);  // only the play before the switch
}

TEST_F(AudioControllerTest, TableHooksReachTheLiveControllerOnly) {
    // The fixture has reset the hooks and no controller exists yet, so the hook is still empty;
    // the controller is what sets it.
    EXPECT_FALSE(TableHooks::pauseOtherAudio.IsSet());
    AudioControllerManager* c = MakeController();
    float seen = -1;
    bool switched = true;
    // One call registers two listeners, one for volume and one for the effects switch, and returns
    // both ids. The ids are needed later to remove them.
    AudioListenerIds ids = TableHooks::listenAudio([&](float v) { seen = v; }, [&](bool on) { switched = on; });
    EXPECT_NE(ids.volume, 0);
    EXPECT_NE(ids.audioSwitch, 0);
    TableHooks::pauseOtherAudio(1.0f);
    EXPECT_FLOAT_EQ(seen, 0.0f);
    c->SetAudio(false);
    EXPECT_FALSE(switched);
    EXPECT_FALSE(OnlineGameInfo::playAudio);
    // Removed while the 1 s duck is still running. By 1.5 s the duck has ended, so a listener
    // still registered would have seen the volume come back, and seen would no longer be 0.
    EXPECT_TRUE(TableHooks::unlistenAudio(ids));
    h.Advance(1.5);
    EXPECT_FLOAT_EQ(seen, 0.0f);  // no longer listening

    // the sign-in's hook applies the stored switches again
    OnlineGameInfo::playBGM = false;
    BGMplayer* music = MakeMusic();
    // The flag is written directly, which does not tell the player. Its source stays disabled
    // until the hook on the next line applies the flags.
    OnlineGameInfo::playBGM = true;
    ConnectionHooks::applyAudioSwitches();
    EXPECT_TRUE(music->maudio->enabled());

    // Destruction is immediate, so the hooks and _instance must be cleared without another frame.
    // The pointer c is dead from here on.
    DestroyImmediate(c->gameObject());
    EXPECT_FALSE(TableHooks::pauseOtherAudio.IsSet());
    EXPECT_FALSE(TableHooks::listenAudio.IsSet());
    EXPECT_FALSE(ConnectionHooks::applyAudioSwitches.IsSet());
    EXPECT_EQ(AudioControllerManager::_instance, nullptr);
}

// The settings panel: four toggles, the male and female ones in a group.
class AudioSettingTest : public AudioControllerTest {
protected:
    // Builds the panel in the order the component needs: toggles assigned, then wired, then the
    // panel activated so that the component starts with its fields filled.
    AudioSetting* MakePanel() {
        GameObject* panel = GameObject::Create("settingPanel");
        auto* group = panel->AddComponent<ToggleGroup>();
        auto toggle = [&](const char* name, ToggleGroup* g) {
            auto* t = GameObject::Create(name, panel)->AddComponent<Toggle>();
            // Only the female and male toggles share the group, so turning one of them on turns
            // the other off.
            if (g) t->SetGroup(g);
            return Handle<Toggle>(t);
        };
        // Adding the component to an active panel would start it before its toggle fields are set.
        panel->SetActive(false);
        auto* s = panel->AddComponent<AudioSetting>();
        s->bgmtoggle = toggle("bgmToggle", nullptr);
        s->aduiotoggle = toggle("audioToggle", nullptr);
        s->isfemaleToggle = toggle("femaleToggle", group);
        s->ismaleToggle = toggle("maleToggle", group);
        s->WireToggles();
        panel->SetActive(true);
        h.Frames(1);
        return s;
    }
};

// Two switches are moved away from their defaults and the effects switch is left on, so the panel
// has to read the flags and cannot pass by showing fixed values.
TEST_F(AudioSettingTest, OpeningThePanelShowsTheSwitches) {
    OnlineGameInfo::playBGM = false;
    OnlineGameInfo::femaleAudio = true;
    AudioSetting* s = MakePanel();
    EXPECT_FALSE(s->bgmtoggle->isOn());
    EXPECT_TRUE(s->aduiotoggle->isOn());
    EXPECT_TRUE(s->isfemaleToggle->isOn());
    EXPECT_FALSE(s->ismaleToggle->isOn());
    EXPECT_FALSE(PlayerPrefs::HasKey(InitAudio::kBgmKey));  // showing stores nothing
}

TEST_F(AudioSettingTest, TogglesStoreAndApplyTheSwitches) {
    MakeController();
    AudioSetting* s = MakePanel();
    s->bgmtoggle->SetIsOn(false);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt(InitAudio::kBgmKey, -1), 0);
    EXPECT_FALSE(OnlineGameInfo::playBGM);
    s->aduiotoggle->SetIsOn(false);
    EXPECT_EQ(PlayerPrefs::GetInt(InitAudio::kAudioKey, -1), 0);
    EXPECT_FALSE(OnlineGameInfo::playAudio);
    s->aduiotoggle->SetIsOn(true);
    EXPECT_EQ(PlayerPrefs::GetInt(InitAudio::kAudioKey, -1), 1);

    // the male toggle only mirrors: the female one's state is stored
    s->isfemaleToggle->SetIsOn(true);
    EXPECT_EQ(PlayerPrefs::GetInt(InitAudio::kFemaleKey, -1), 1);
    EXPECT_TRUE(OnlineGameInfo::femaleAudio);
    // The group switches the female toggle off when the male one comes on, and it is the female
    // state that is stored, hence 0.
    s->ismaleToggle->SetIsOn(true);
    EXPECT_EQ(PlayerPrefs::GetInt(InitAudio::kFemaleKey, -1), 0);
    EXPECT_FALSE(OnlineGameInfo::femaleAudio);
    s->SetSEX();  // called by either toggle, it reads the female one
    EXPECT_EQ(PlayerPrefs::GetInt(InitAudio::kFemaleKey, -1), 0);
}

// Storing goes through the controller. Without one, each of the two toggles logs once, no key is
// written and the shared flag keeps its default, although the music toggle itself was moved.
TEST_F(AudioSettingTest, WithoutControllerNothingIsStored) {
    AudioSetting* s = MakePanel();
    s->bgmtoggle->SetIsOn(false);
    s->aduiotoggle->SetIsOn(false);
    EXPECT_EQ(h.log().Count("nomaanger"), 2);
    EXPECT_FALSE(PlayerPrefs::HasKey(InitAudio::kBgmKey));
    EXPECT_FALSE(PlayerPrefs::HasKey(InitAudio::kAudioKey));
    EXPECT_TRUE(OnlineGameInfo::playBGM);
}

}  // namespace
}  // namespace mj::test
