// AudioSource: the component that plays clips on the current audio output.
//
// Whether it plays is worked out from game time and the clip's length (not
// from the device), so it reads the same in tests as on a phone. A disabled
// source, or one on an inactive object, plays nothing; disabling it stops it.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_output.h"
#include "platform/core/component.h"

namespace mj {

class AudioSource : public Component {
public:
    AudioSource() = default;
    // Copies the settings, not what is playing.
    AudioSource(const AudioSource& other);

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A different clip stops the one that is playing.
    void SetClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1; applies to what is playing
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    // Plays the clip whenever the source becomes enabled and active.
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    // Plays the clip from `time()` (0 unless set), restarting it when playing.
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    // Holds the clip and every one-shot where they are; UnPause goes on.
    void Pause();
    void UnPause();
    // Plays `clip` once over whatever the source plays, at volume × scale.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

    // The clip or a one-shot is sounding (not paused, not past its end).
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const;
    void SetTime(float seconds);

    // The output voice of the clip, 0 when none (for tests).
    VoiceId voice() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Voice {
        bool active = false;  // started and not yet stopped
        VoiceId id = 0;       // 0 when the output did not take it
        std::shared_ptr<AudioClip> clip;
        bool oneShot = false;
        float scale = 1.0f;
        double startedAt = 0;  // game time at which position 0 would have played
        double pausedPosition = -1;  // >= 0 while paused
    };

    float EffectiveVolume(const Voice& v) const;
    double Position(const Voice& v) const;
    bool Sounding(const Voice& v) const;
    void Prune();
    void StopAll();
    bool CanPlay() const;

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    bool mute_ = false;
    bool loop_ = false;
    bool playOnAwake_ = true;
    float startTime_ = 0.0f;  // where the next Play starts

    Voice main_;  // the clip
    std::vector<Voice> oneShots_;
    std::uint64_t generation_ = 0;  // of the output the voices belong to
};

}  // namespace mj
