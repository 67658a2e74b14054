// TableSoundPlayer: the common set-up of the table's sound singletons: their audio source, the effect switch and the duck.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "table/base/table_hooks.h"

namespace mj {

class AudioSource;

// When it starts: takes the audio source of its object (adding one), disables
// it while OnlineGameInfo::playAudio is off, and follows the audio controller
// through TableHooks::listenAudio: the effect switch always, the duck when
// `ducked`. Without a controller it logs `missingLog` and follows neither.
// Main thread only.
class TableSoundPlayer : public Component {
public:
    Handle<AudioSource> maudio;

    TableSoundPlayer(bool ducked, const char* missingLog) : ducked_(ducked), missingLog_(missingLog) {}
    TableSoundPlayer(const TableSoundPlayer& other) :
        Component(other), ducked_(other.ducked_), missingLog_(other.missingLog_) {}

    void Start() override;
    void OnDestroy() override;

    // Source volume = `volume` (the duck).
    void SetVolume(float volume);
    // Source enabled or disabled (the effect switch).
    void EnableAudio(bool enabled);

    // Plays `clip` once over whatever the source plays; nothing without a clip or source.
    void PlayOnce(const std::shared_ptr<AudioClip>& clip);

    // A clip of the streaming assets' "sounds/" folder, or null (logged once by the loader).
    static std::shared_ptr<AudioClip> Clip(const std::string& name);

private:
    AudioSource* Source();

    bool ducked_;
    const char* missingLog_;
    AudioListenerIds ids_;
    bool listening_ = false;
};

}  // namespace mj
