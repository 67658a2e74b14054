/*
 * Holds the music and effect switches and passes their changes, and short mutings, to listeners.
 * Other modules come in through hooks that look up `_instance` at each call; the setters store a
 * switch and raise its event, and PauseOtherAudio runs Duck under the `isPause` flag.
 */
#include "device/audio/audio_controller_manager.h"

#include "connection/socket/hooks.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "shared/online_game_info.h"
#include "table/base/table_hooks.h"

namespace mj {

AudioControllerManager* AudioControllerManager::_instance = nullptr;

void AudioControllerManager::Awake() {
    // A later instance neither replaces the first nor installs hooks.
    if (_instance) return;
    _instance = this;
    InstallHooks();
}

void AudioControllerManager::Start() {
    GameObject* own = gameObject();
    // Only an object without a parent is kept across scene loads.
    if (own && !own->parent()) own->DontDestroyOnLoad();
}

void AudioControllerManager::OnDisable() {
    // Duck may not reach its end once the object is off, so listeners would stay at volume 0
    // without this raise.
    if (!isPause) return;
    isPause = false;
    OnPlayerSoundEvent.Raise(1.0f);
}

void AudioControllerManager::OnDestroy() {
    // Only the live instance clears the hooks; otherwise destroying a duplicate would cut callers
    // off from it.
    if (_instance != this) return;
    ClearHooks();
    _instance = nullptr;
}

void AudioControllerManager::InstallHooks() {
    ConnectionHooks::applyAudioSwitches.Set([] {
        if (_instance) _instance->ApplySwitches();
    });
    TableHooks::pauseOtherAudio.Set([](float seconds) {
        if (_instance) _instance->PauseOtherAudio(seconds);
    });
    TableHooks::listenAudio.Set([](std::function<void(float)> onVolume, std::function<void(bool)> onSwitch) {
        if (!_instance) return AudioListenerIds{};
        AudioListenerIds ids;
        if (onVolume) ids.volume = _instance->OnPlayerSoundEvent.Add(std::move(onVolume));
        if (onSwitch) ids.audioSwitch = _instance->SwitchAudioEvent.Add(std::move(onSwitch));
        return ids;
    });
    TableHooks::unlistenAudio.Set([](AudioListenerIds ids) {
        if (!_instance) return false;
        // Both removals run before the results are joined; a direct `||` would skip the second
        // after a success. Listener ids start at 1, so 0 means there is nothing to remove.
        bool a = ids.volume && _instance->OnPlayerSoundEvent.Remove(ids.volume);
        bool b = ids.audioSwitch && _instance->SwitchAudioEvent.Remove(ids.audioSwitch);
        return a || b;
    });
}

void AudioControllerManager::ClearHooks() {
    ConnectionHooks::applyAudioSwitches.Clear();
    TableHooks::pauseOtherAudio.Clear();
    TableHooks::listenAudio.Clear();
    TableHooks::unlistenAudio.Clear();
}

void AudioControllerManager::SetBGM(bool enabled) {
    // Stored before the event, so a listener that reads OnlineGameInfo sees the new value.
    OnlineGameInfo::playBGM = enabled;
    SwitchBgMusicEvent.Raise(enabled);
}

void AudioControllerManager::SetAudio(bool enabled) {
    OnlineGameInfo::playAudio = enabled;
    SwitchAudioEvent.Raise(enabled);
}

void AudioControllerManager::ApplySwitches() {
    // Writes back the same values; the point is the events, which bring listeners into line.
    SetBGM(OnlineGameInfo::playBGM.load());
    SetAudio(OnlineGameInfo::playAudio.load());
}

void AudioControllerManager::PauseOtherAudio(float pauseTime) {
    if (isPause) return;
    isPause = true;
    StartCoroutine(Duck(pauseTime));
}

Task AudioControllerManager::Duck(float pauseTime) {
    OnPlayerSoundEvent.Raise(0.0f);
    co_await WaitForSeconds(pauseTime);
    OnPlayerSoundEvent.Raise(1.0f);
    // Cleared after the raise, so a listener asking for another duck during it is ignored.
    isPause = false;
}

}  // namespace mj
