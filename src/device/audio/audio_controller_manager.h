// AudioControllerManager: the music and effect switches, their events, and the duck that mutes music and table effects for a while.
//
// One live instance (`_instance`, the first that wakes); its object keeps
// itself across scene loads from its start. The table reaches it through
// TableHooks (pauseOtherAudio, listenAudio, unlistenAudio) and the sign-in
// through ConnectionHooks::applyAudioSwitches, all installed while it lives.
// Main thread only.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/task.h"

namespace mj {

// Listeners of one audio event. Raising calls a copy of the list, so a
// listener may add or remove listeners; an empty event does nothing.
template <class... Args>
class AudioListeners {
public:
    using Listener = std::function<void(Args...)>;

    int Add(Listener listener) {
        entries_.push_back({nextId_, std::move(listener)});
        return nextId_++;
    }
    bool Remove(int id) {
        return std::erase_if(entries_, [id](const Entry& e) { return e.id == id; }) > 0;
    }
    void Raise(Args... args) const {
        if (entries_.empty()) return;
        std::vector<Entry> copy = entries_;
        for (const Entry& e : copy) {
            if (e.fn) e.fn(args...);
        }
    }
    int count() const { return static_cast<int>(entries_.size()); }
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> entries_;
    int nextId_ = 1;
};

using OnPlayerSoundHandler = AudioListeners<float>;  // volume factor: 0 ducked, 1 back
using SwitchBGMHandler = AudioListeners<bool>;
using SwitchAudioHandler = AudioListeners<bool>;

class AudioControllerManager : public Component {
public:
    static AudioControllerManager* _instance;

    OnPlayerSoundHandler OnPlayerSoundEvent;
    SwitchBGMHandler SwitchBgMusicEvent;
    SwitchAudioHandler SwitchAudioEvent;
    bool isPause = false;  // a duck is running

    AudioControllerManager() = default;
    // A copy (of the scene's template) starts with no listeners and no duck.
    AudioControllerManager(const AudioControllerManager& other) : Component(other) {}

    void Awake() override;
    void Start() override;
    // A duck cut short (the object deactivated) gives the volume back.
    void OnDisable() override;
    void OnDestroy() override;

    // OnlineGameInfo::playBGM = enabled, then SwitchBgMusicEvent(enabled).
    void SetBGM(bool enabled);
    // OnlineGameInfo::playAudio = enabled, then SwitchAudioEvent(enabled).
    void SetAudio(bool enabled);
    // Raises OnPlayerSoundEvent(0), and (1) `pauseTime` seconds later; ignored
    // while a duck runs (it is neither extended nor restarted).
    void PauseOtherAudio(float pauseTime);
    // SetBGM(playBGM) and SetAudio(playAudio) again (after a sign-in or a rejoin).
    void ApplySwitches();

private:
    Task Duck(float pauseTime);
    void InstallHooks();
    void ClearHooks();
};

}  // namespace mj
