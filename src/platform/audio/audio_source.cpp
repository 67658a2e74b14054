/*
 * Tracks each started sound as a Voice whose position follows from game time, and passes changes
 * on to the output by voice id. Play() fills main_, while PlayOneShot() appends to oneShots_.
 * Methods that change voices call Prune() first, which drops ended voices and those of a replaced
 * output, so no stale id reaches the current one. The const getters that read voices compare
 * generations instead. Enabling may start the clip; disabling or destroying stops everything.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"

namespace mj {

namespace {
double Now() { return Engine::Current() ? Engine::Current()->time() : 0.0; }
}  // namespace

AudioSource::AudioSource(const AudioSource& other) :
    Component(other),
    clip_(other.clip_),
    volume_(other.volume_),
    mute_(other.mute_),
    loop_(other.loop_),
    playOnAwake_(other.playOnAwake_) {}

bool AudioSource::CanPlay() const { return isActiveAndEnabled(); }

float AudioSource::EffectiveVolume(const Voice& v) const {
    if (mute_) return 0.0f;
    // A negative scale counts as 0, while one above 1 is let through: volume 0.5 at scale 2 gives
    // 1.0.
    return volume_ * (v.oneShot ? std::max(v.scale, 0.0f) : 1.0f);
}

// A voice started at time 10 from offset 2 has startedAt 8, so at time 11 its position is 3. The
// value keeps growing past the clip's length; callers wrap it or compare it.
double AudioSource::Position(const Voice& v) const {
    return v.pausedPosition >= 0 ? v.pausedPosition : Now() - v.startedAt;
}

bool AudioSource::Sounding(const Voice& v) const {
    if (!v.active || v.pausedPosition >= 0 || !v.clip) return false;
    // A looping clip has no end, but an empty one never sounds, so Prune() can drop it.
    if (!v.oneShot && loop_) return v.clip->length() > 0;
    return Position(v) < v.clip->length();
}

void AudioSource::Prune() {
    if (generation_ != Audio::generation()) {
        // The output was replaced: its voices are gone with it.
        main_ = {};
        oneShots_.clear();
        generation_ = Audio::generation();
        return;
    }
    // Paused voices are not sounding either, yet they must survive to be resumed.
    auto ended = [&](const Voice& v) { return v.active && v.pausedPosition < 0 && !Sounding(v); };
    if (ended(main_)) main_ = {};
    std::erase_if(oneShots_, ended);
}

void AudioSource::StopAll() {
    Prune();
    AudioOutput& out = Audio::output();
    // Id 0 means the output took no voice, so there is nothing to stop there.
    if (main_.active && main_.id) out.Stop(main_.id);
    for (auto& v : oneShots_) {
        if (v.id) out.Stop(v.id);
    }
    main_ = {};
    oneShots_.clear();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again must not interrupt it.
    if (clip == clip_) return;
    Prune();
    if (main_.active) {
        if (main_.id) Audio::output().Stop(main_.id);
        main_ = {};
    }
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    // std::clamp would pass NaN through, and NaN never equals volume_, so it is turned into 0
    // first.
    volume = std::clamp(std::isnan(volume) ? 0.0f : volume, 0.0f, 1.0f);
    if (volume == volume_) return;
    Prune();
    volume_ = volume;
    AudioOutput& out = Audio::output();
    if (main_.active && main_.id) out.SetVolume(main_.id, EffectiveVolume(main_));
    for (auto& v : oneShots_) {
        if (v.id) out.SetVolume(v.id, EffectiveVolume(v));
    }
}

void AudioSource::SetMute(bool mute) {
    if (mute == mute_) return;
    Prune();
    mute_ = mute;
    AudioOutput& out = Audio::output();
    if (main_.active && main_.id) out.SetVolume(main_.id, EffectiveVolume(main_));
    for (auto& v : oneShots_) {
        if (v.id) out.SetVolume(v.id, EffectiveVolume(v));
    }
}

void AudioSource::SetLoop(bool loop) {
    if (loop == loop_) return;
    Prune();
    if (!main_.active) {
        loop_ = loop;
        return;
    }
    // The output cannot change looping on a running voice: start it again
    // where it is, with the new setting.
    double length = main_.clip->length();
    double at = Position(main_);
    // A 2 s clip that has looped for 5 s is at 1 s; with looping turned off it plays 1 s more and
    // ends.
    if (loop_ && length > 0) at = std::fmod(at, length);
    bool paused = main_.pausedPosition >= 0;
    loop_ = loop;
    if (main_.id) Audio::output().Stop(main_.id);
    main_ = {};
    if (!loop && at >= length) return;
    startTime_ = static_cast<float>(at);
    Play();
    // Play() starts a running voice, so one that was paused has to be put back on hold at the same
    // position.
    if (paused && main_.active) {
        main_.pausedPosition = at;
        if (main_.id) Audio::output().Pause(main_.id);
    }
}

void AudioSource::Play() {
    if (!CanPlay() || !clip_) return;
    Prune();
    AudioOutput& out = Audio::output();
    if (main_.active && main_.id) out.Stop(main_.id);
    float offset = std::clamp(startTime_, 0.0f, clip_->length());
    // The start time serves one Play(); the next begins at 0 unless it is set again.
    startTime_ = 0.0f;
    main_ = {};
    main_.active = true;
    main_.clip = clip_;
    main_.startedAt = Now() - offset;
    AudioPlay play;
    play.clip = clip_;
    play.volume = EffectiveVolume(main_);
    play.loop = loop_;
    play.offset = offset;
    play.source = name();
    main_.id = out.Play(play);
    // Read again after output(), which may have installed an output and raised the number since
    // Prune(); with the old number the new voice would look void.
    generation_ = Audio::generation();
}

void AudioSource::Stop() {
    StopAll();
    startTime_ = 0.0f;
}

void AudioSource::Pause() {
    Prune();
    AudioOutput& out = Audio::output();
    auto hold = [&](Voice& v) {
        if (!v.active || v.pausedPosition >= 0) return;
        v.pausedPosition = Position(v);
        if (v.id) out.Pause(v.id);
    };
    hold(main_);
    for (auto& v : oneShots_) hold(v);
}

void AudioSource::UnPause() {
    Prune();
    AudioOutput& out = Audio::output();
    double now = Now();
    auto release = [&](Voice& v) {
        if (!v.active || v.pausedPosition < 0) return;
        // Moves the start by the time spent on hold: held at position 3 and released at time 20
        // gives 17.
        v.startedAt = now - v.pausedPosition;
        v.pausedPosition = -1;
        if (v.id) out.Resume(v.id);
    };
    release(main_);
    for (auto& v : oneShots_) release(v);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!CanPlay() || !clip) return;
    Prune();
    Voice v;
    v.active = true;
    v.clip = clip;
    v.oneShot = true;
    v.scale = volumeScale;
    v.startedAt = Now();
    AudioPlay play;
    play.clip = clip;
    play.volume = EffectiveVolume(v);
    play.oneShot = true;
    play.source = name();
    v.id = Audio::output().Play(play);
    generation_ = Audio::generation();
    oneShots_.push_back(std::move(v));
}

bool AudioSource::isPlaying() const {
    // A const method cannot prune, so voices of a replaced output are ruled out here.
    if (generation_ != Audio::generation()) return false;
    if (Sounding(main_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [&](const Voice& v) { return Sounding(v); });
}

float AudioSource::time() const {
    if (generation_ != Audio::generation() || !main_.active) return startTime_;
    double length = main_.clip->length();
    double at = Position(main_);
    if (loop_ && length > 0) at = std::fmod(at, length);
    if (at >= length && !loop_) return 0.0f;  // ended
    return static_cast<float>(std::max(at, 0.0));
}

void AudioSource::SetTime(float seconds) {
    Prune();
    if (!main_.active) {
        startTime_ = std::max(seconds, 0.0f);
        return;
    }
    bool paused = main_.pausedPosition >= 0;
    startTime_ = std::max(seconds, 0.0f);
    Play();
    if (paused && main_.active) {
        // Taken from startedAt because Play() may have cut the request: 9 s in a 3 s clip holds at
        // 3.
        main_.pausedPosition = Now() - main_.startedAt;
        if (main_.id) Audio::output().Pause(main_.id);
    }
}

VoiceId AudioSource::voice() const {
    if (generation_ != Audio::generation() || !main_.active) return 0;
    // A paused voice is not sounding but can still be resumed, so its id is given.
    return (main_.pausedPosition >= 0 || Sounding(main_)) ? main_.id : 0;
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { StopAll(); }

void AudioSource::OnDestroy() { StopAll(); }

}  // namespace mj
