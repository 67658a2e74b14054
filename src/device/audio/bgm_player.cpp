/*
 * Plays the background music in step with the audio controller. One frame after its start it
 * prepares the AudioSource and subscribes to the controller's volume and music events, whose
 * listeners call SetVolume and EnableAudio until OnDestroy removes them.
 */
#include "device/audio/bgm_player.h"

#include "device/audio/audio_controller_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "shared/online_game_info.h"

namespace mj {

void BGMplayer::Start() { StartCoroutine(StartLater()); }

Task BGMplayer::StartLater() {
    // The wait gives a controller created in the same frame time to set `_instance` before it is
    // read.
    co_await NextFrame();
    AudioSource* source = GetComponent<AudioSource>();
    if (!source) source = gameObject()->AddComponent<AudioSource>();
    maudio = Handle<AudioSource>(source);
    // Read before subscribing, since SetVolume scales from it: at 0.6, factor 0 mutes and factor 1
    // restores 0.6.
    maxVolume = source->volume();
    // The event reports only later changes, so the current switch is applied directly.
    source->SetEnabled(OnlineGameInfo::playBGM.load());
    AudioControllerManager* manager = AudioControllerManager::_instance;
    if (!manager) {
        Log::Error("no manger");
        co_return;
    }
    Handle<BGMplayer> self(this);
    volumeId_ = manager->OnPlayerSoundEvent.Add([self](float v) {
        if (BGMplayer* p = self.get()) p->SetVolume(v);
    });
    switchId_ = manager->SwitchBgMusicEvent.Add([self](bool on) {
        if (BGMplayer* p = self.get()) p->EnableAudio(on);
    });
}

void BGMplayer::OnDestroy() {
    // Ids of 0 mean that StartLater never subscribed, so there is nothing to remove.
    if (!volumeId_ && !switchId_) return;
    AudioControllerManager* manager = AudioControllerManager::_instance;
    if (!manager) {
        Log::Error("no manger");
        return;
    }
    manager->OnPlayerSoundEvent.Remove(volumeId_);
    manager->SwitchBgMusicEvent.Remove(switchId_);
    volumeId_ = switchId_ = 0;
}

void BGMplayer::SetVolume(float volume) {
    if (AudioSource* source = maudio.get()) source->SetVolume(maxVolume * volume);
}

void BGMplayer::EnableAudio(bool enabled) {
    if (AudioSource* source = maudio.get()) source->SetEnabled(enabled);
}

}  // namespace mj
