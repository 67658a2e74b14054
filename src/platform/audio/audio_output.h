// AudioOutput: where sounds go (the SDL2_mixer device or a recording null output), chosen process-wide.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace mj {

using VoiceId = std::uint64_t;  // 0: no voice

// One sound to start.
struct AudioPlay {
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;  // source volume × one-shot scale, 0 when muted
    bool oneShot = false;
    bool loop = false;
    float offset = 0.0f;  // seconds into the clip
    std::string source;   // the playing object's name
};

// Plays voices. Main thread only.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual const char* name() const = 0;
    virtual VoiceId Play(const AudioPlay& play) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
};

// What the null output saw, stamped with the engine's game time and frame.
struct AudioEvent {
    enum class Kind {
        Play,    // a voice started
        Stop,    // a voice was stopped before its end
        Pause,   // a voice was paused
        Resume,  // a paused voice went on
        Volume,  // a voice's volume changed
    };
    Kind kind = Kind::Play;
    VoiceId voice = 0;
    std::string clip;  // the clip's name
    float volume = 0;
    bool oneShot = false;
    bool loop = false;
    float offset = 0;
    double time = 0;
    long frame = 0;
    std::string source;
};

// Plays nothing and records every call (the latest kMaxEvents); for tests and
// machines without a device.
class NullAudioOutput : public AudioOutput {
public:
    static constexpr std::size_t kMaxEvents = 100000;

    const char* name() const override { return "null"; }
    VoiceId Play(const AudioPlay& play) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;

    const std::vector<AudioEvent>& events() const { return events_; }
    std::vector<AudioEvent> Plays() const;                         // every Play event
    std::vector<AudioEvent> Plays(const std::string& clip) const;  // those of one clip
    std::vector<AudioEvent> Of(VoiceId voice) const;               // every event of one voice
    void Clear() { events_.clear(); }

private:
    AudioEvent& Record(AudioEvent::Kind kind, VoiceId voice);
    struct VoiceInfo {
        VoiceId id;
        std::string clip;
        bool oneShot;
        bool loop;
        std::string source;
        double end;  // game time at which it stops by itself
    };
    std::vector<VoiceInfo> voices_;
    std::vector<AudioEvent> events_;
    VoiceId next_ = 1;
};

// The process-wide choice of output and microphone. Main thread only.
class Audio {
public:
    // The SDL2_mixer output and the SDL microphone; without a device, the null
    // output (logged once per process) and the SDL microphone still.
    static void Init();
    // A fresh null output and the fake microphone (for tests).
    static NullAudioOutput& UseNullOutput();
    // The current output; the null output when none was chosen.
    static AudioOutput& output();
    // The current output when it is the null one, else null.
    static NullAudioOutput* nullOutput();
    // Changes whenever the output is replaced; voices of an older one are void.
    static std::uint64_t generation();
    // Closes the device; the null output is used afterwards.
    static void Shutdown();
};

}  // namespace mj
