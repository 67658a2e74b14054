// SdlAudioOutput: plays voices on the sound device through SDL2_mixer channels.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/audio/audio_output.h"

struct Mix_Chunk;

namespace mj {

class SdlAudioOutput : public AudioOutput {
public:
    // Opens the default device (44,100 Hz stereo asked, what the device gives accepted).
    static Result<std::unique_ptr<SdlAudioOutput>> Open();
    ~SdlAudioOutput() override;

    const char* name() const override { return "sdl"; }
    VoiceId Play(const AudioPlay& play) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;

    // The device's format, and whether a voice is still sounding on it.
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    bool IsSounding(VoiceId voice) const;

private:
    struct Pcm;  // a clip converted to the device's format
    struct Voice {
        VoiceId id = 0;
        int channel = -1;
        Mix_Chunk* chunk = nullptr;
        std::shared_ptr<Pcm> pcm;
    };
    struct Cached {
        std::weak_ptr<const AudioClip> clip;
        std::uint64_t version = 0;
        std::shared_ptr<Pcm> pcm;
    };

    SdlAudioOutput() = default;
    std::shared_ptr<Pcm> Convert(const std::shared_ptr<const AudioClip>& clip);
    int FreeChannel();
    void Release(Voice& v);
    Voice* Find(VoiceId id);

    int frequency_ = 0;
    int channels_ = 0;
    unsigned short format_ = 0;
    int channelCount_ = 0;
    std::vector<Voice> voices_;  // at most one per channel
    std::map<const AudioClip*, Cached> cache_;
    VoiceId next_ = 1;
};

}  // namespace mj
