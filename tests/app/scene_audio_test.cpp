// The audio of the real scenes: one audio controller kept across scene loads, the music of each scene, the stored switches read at start, the table's settings toggles.
#include <gtest/gtest.h>

#include "app/scenes.h"
#include "connection/socket/hooks.h"
#include "device/audio/audio_controller_manager.h"
#include "device/audio/audio_setting.h"
#include "device/audio/bgm_player.h"
#include "device/audio/init_audio.h"
#include "platform/core/application.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/audio_source.h"
#include "platform/core/files.h"
#include "platform/data/preferences.h"
#include "platform/data/settings.h"
#include "platform/ui/selectable.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"
#include "support/harness.h"
#include "table/base/table_hooks.h"

namespace mj::test {
namespace {

// Loads the real scenes over a silent output and a generated music clip, then checks who plays and
// which switches are stored. The constructor resets the static settings, hooks, preferences and
// clip cache that tests share, points the streaming assets at a temporary folder and registers the
// scenes. A test then stores its preferences, loads a scene by name and steps a few frames before
// it looks. Results are read through the controller's instance, the hooks, the preferences, the
// null output and the players that Music() finds.
class SceneAudio : public ::testing::Test {
protected:
    SceneAudio() {
        Settings::ResetToDefaults();
        ConstInfo::ResetForTests();
        OnlineGameInfo::ResetForTests();
        ConnectionHooks::ResetForTests();
        TableHooks::ResetForTests();
        PlayerPrefs::Reload();
        PlayerPrefs::DeleteAll();
        Screen::SetSize(1280, 720);
        // The output is handed back by reference and only pointed to here; the fixture never
        // deletes it.
        out = &Audio::UseNullOutput();
        // the music clip in an assets folder of the test
        auto clip = AudioClip::FromSamples("bgm", std::vector<float>(8000 * 20, 0.2f), 1, 8000);
        // The clip holds 8000 * 20 mono samples at 8000 Hz, so it lasts 20 seconds, far longer
        // than the few frames a test steps.
        EXPECT_TRUE(Files::MakeDirectories(assets.File("sounds")));
        EXPECT_TRUE(Files::WriteBytes(assets.File("sounds/bgm.wav"), clip.value()->EncodeWav()));
        Application::SetStreamingAssetsPath(assets.path());
        AudioClips::ClearCache();
        RegisterClientScenes(h.engine().scenes());
    }
    // The body runs before the members are destroyed, so the assets path stops pointing into the
    // temporary folder before assets goes.
    ~SceneAudio() override {
        TableHooks::ResetForTests();
        ConnectionHooks::ResetForTests();
        Application::SetStreamingAssetsPath("");
        AudioClips::ClearCache();
    }

    // Searches from the scene roots and skips inactive ones; the result is empty when no player is
    // found.
    std::vector<BGMplayer*> Music() {
        std::vector<BGMplayer*> found;
        for (GameObject* r : h.engine().Roots()) {
            if (!r->activeInHierarchy()) continue;
            for (BGMplayer* p : r->GetComponentsInChildren<BGMplayer>()) found.push_back(p);
        }
        return found;
    }

    Harness h;
    TempDir assets;
    NullAudioOutput* out = nullptr;
};

TEST_F(SceneAudio, OneControllerAcrossScenesAndMusicInEach) {
    PlayerPrefs::SetInt(InitAudio::kFemaleKey, 1);
    h.engine().scenes().LoadSceneNow("roomMenu");
    h.Frames(4);
    AudioControllerManager* controller = AudioControllerManager::_instance;
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->gameObject()->keptAcrossLoads());
    EXPECT_TRUE(OnlineGameInfo::femaleAudio);
    ASSERT_EQ(Music().size(), 1u);
    EXPECT_TRUE(Music()[0]->listening());
    // Still one after four frames: the music was started once and not again by a later frame.
    EXPECT_EQ(out->Plays("bgm").size(), 1u);
    EXPECT_TRUE(ConnectionHooks::applyAudioSwitches.IsSet());
    EXPECT_TRUE(TableHooks::pauseOtherAudio.IsSet());

    h.engine().scenes().LoadSceneNow("game");
    h.Frames(4);
    // The same address after the second load shows that the first controller survived and was not
    // replaced.
    EXPECT_EQ(AudioControllerManager::_instance, controller);
    ASSERT_EQ(Music().size(), 1u);
    EXPECT_TRUE(Music()[0]->listening());
    // the table's sound players follow the controller
    EXPECT_GE(controller->OnPlayerSoundEvent.count(), 3);  // music, tile names, calls
    EXPECT_GE(controller->SwitchAudioEvent.count(), 4);    // tile names, calls, hand end, timer
}

TEST_F(SceneAudio, TableSettingsStoreTheSwitches) {
    h.engine().scenes().LoadSceneNow("roomMenu");
    h.Frames(2);
    h.engine().scenes().LoadSceneNow("game");
    h.Frames(2);
    GameObject* panel = nullptr;
    for (GameObject* r : h.engine().Roots()) {
        // The assignment inside the condition leaves panel null when no root holds the object,
        // which the assertion below catches.
        if ((panel = r->FindDeep("settingPanel"))) break;
    }
    ASSERT_NE(panel, nullptr);
    panel->SetActive(true);
    h.Frames(1);
    auto* setting = panel->GetComponent<AudioSetting>();
    ASSERT_NE(setting, nullptr);
    ASSERT_TRUE(setting->bgmtoggle.get() && setting->aduiotoggle.get() && setting->isfemaleToggle.get());
    EXPECT_TRUE(setting->bgmtoggle->isOn());
    setting->bgmtoggle->SetIsOn(false);
    // The default of -1 tells a switch stored as 0 from one that was never stored.
    EXPECT_EQ(PlayerPrefs::GetInt(InitAudio::kBgmKey, -1), 0);
    EXPECT_FALSE(Music()[0]->maudio->enabled());
    setting->isfemaleToggle->SetIsOn(true);
    EXPECT_EQ(PlayerPrefs::GetInt(InitAudio::kFemaleKey, -1), 1);
}

}  // namespace
}  // namespace mj::test
