// BGMplayer: the background music source, switched by the music switch and ducked by the audio controller.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/task.h"

namespace mj {

class AudioSource;

// One frame after it starts: takes the audio source of its object (adding one),
// `maxVolume` = the source's volume, enabled exactly while OnlineGameInfo::playBGM,
// then listens to the controller (or logs "no manger"). Main thread only.
class BGMplayer : public Component {
public:
    Handle<AudioSource> maudio;
    float maxVolume = 1.0f;

    BGMplayer() = default;
    BGMplayer(const BGMplayer& other) : Component(other), maudio(other.maudio), maxVolume(other.maxVolume) {}

    void Start() override;
    void OnDestroy() override;

    // The source's volume = maxVolume × volume.
    void SetVolume(float volume);
    // The source enabled or disabled.
    void EnableAudio(bool enabled);

    bool listening() const { return volumeId_ != 0; }

private:
    Task StartLater();
    int volumeId_ = 0;
    int switchId_ = 0;
};

}  // namespace mj
