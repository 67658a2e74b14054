/*
 * Connects the settings panel's toggles with the stored preferences and the running game. OnEnable
 * copies the current switches into the toggles; a change by the player goes the other way, through
 * the listeners of WireToggles to a handler that saves it and applies it. Music and effects go
 * through AudioControllerManager, while the voice choice is written straight to OnlineGameInfo.
 */
#include "device/audio/audio_setting.h"

#include "device/audio/audio_controller_manager.h"
#include "device/audio/init_audio.h"
#include "platform/core/log.h"
#include "platform/data/preferences.h"
#include "platform/ui/selectable.h"
#include "shared/online_game_info.h"

namespace mj {

namespace {
void SetQuietly(const Handle<Toggle>& toggle, bool on) {
    // A notifying setter would run the handlers while OnEnable is still filling the toggles, and
    // save half-updated choices.
    if (Toggle* t = toggle.get()) t->SetIsOnWithoutNotify(on);
}
// A missing toggle counts as off, so its handler would store 0.
bool IsOn(const Handle<Toggle>& toggle) { return toggle.get() && toggle.get()->isOn(); }
}  // namespace

void AudioSetting::OnEnable() {
    SetQuietly(bgmtoggle, OnlineGameInfo::playBGM.load());
    SetQuietly(aduiotoggle, OnlineGameInfo::playAudio.load());
    SetQuietly(isfemaleToggle, OnlineGameInfo::femaleAudio.load());
    SetQuietly(ismaleToggle, !OnlineGameInfo::femaleAudio.load());
}

void AudioSetting::SetBGM(bool /*enabled*/) {
    AudioControllerManager* manager = AudioControllerManager::_instance;
    if (!manager) {
        Log::Error("nomaanger");
        return;
    }
    bool on = IsOn(bgmtoggle);
    PlayerPrefs::SetInt(InitAudio::kBgmKey, on ? 1 : 0);
    manager->SetBGM(on);
}

void AudioSetting::SetAudio(bool /*enabled*/) {
    AudioControllerManager* manager = AudioControllerManager::_instance;
    if (!manager) {
        Log::Error("nomaanger");
        return;
    }
    bool on = IsOn(aduiotoggle);
    PlayerPrefs::SetInt(InitAudio::kAudioKey, on ? 1 : 0);
    manager->SetAudio(on);
}

void AudioSetting::SetSEX() {
    // Either voice toggle leads here, but only the female one is read: with it off, 0 is stored
    // whatever the male toggle shows.
    bool female = IsOn(isfemaleToggle);
    PlayerPrefs::SetInt(InitAudio::kFemaleKey, female ? 1 : 0);
    OnlineGameInfo::femaleAudio = female;
}

void AudioSetting::WireToggles() {
    // The listeners hold a handle instead of `this`, so one that outlives the component finds null
    // and does nothing. Set the four toggles first and call this once, since each call adds
    // further listeners.
    Handle<AudioSetting> self(this);
    if (Toggle* t = bgmtoggle.get()) t->onValueChanged.AddListener([self](bool on) {
        if (AudioSetting* s = self.get()) s->SetBGM(on);
    });
    if (Toggle* t = aduiotoggle.get()) t->onValueChanged.AddListener([self](bool on) {
        if (AudioSetting* s = self.get()) s->SetAudio(on);
    });
    for (const Handle<Toggle>* h : {&isfemaleToggle, &ismaleToggle}) {
        if (Toggle* t = h->get()) t->onValueChanged.AddListener([self](bool) {
            if (AudioSetting* s = self.get()) s->SetSEX();
        });
    }
}

}  // namespace mj
