/*
 * Keeps the one current output and, for the null one, tracks voices by game time. NullAudioOutput
 * holds an entry per voice, from which Record() fills in that voice's events. Changes of output go
 * through Replace(), which raises a generation number; holders of voice ids compare it to learn
 * that their ids are void. The state has no lock, so one thread must own it.
 */
#include "platform/audio/audio_output.h"

#include <algorithm>

#include "platform/audio/microphone.h"
#include "platform/audio/sdl_audio_output.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace mj {

// ---- NullAudioOutput ----

AudioEvent& NullAudioOutput::Record(AudioEvent::Kind kind, VoiceId voice) {
    AudioEvent e;
    e.kind = kind;
    e.voice = voice;
    if (Engine* engine = Engine::Current()) {
        e.time = engine->time();
        e.frame = engine->frameCount();
    }
    // A voice not listed here, such as one already forgotten, still gets its event, but without
    // clip name, flags or source.
    auto it = std::find_if(voices_.begin(), voices_.end(), [&](const VoiceInfo& v) { return v.id == voice; });
    if (it != voices_.end()) {
        e.clip = it->clip;
        e.oneShot = it->oneShot;
        e.loop = it->loop;
        e.source = it->source;
    }
    events_.push_back(std::move(e));
    // The reference lets Play() and SetVolume() add their own fields; it holds only until events_
    // next changes.
    return events_.back();
}

VoiceId NullAudioOutput::Play(const AudioPlay& play) {
    double now = Engine::Current() ? Engine::Current()->time() : 0.0;
    // Forget voices that have ended, and the oldest events of a long run.
    std::erase_if(voices_, [&](const VoiceInfo& v) { return v.end < now; });
    // Dropping half at once keeps the costly erase at the front rare: at 100000 events the first
    // 50000 go.
    if (events_.size() >= kMaxEvents) events_.erase(events_.begin(), events_.begin() + kMaxEvents / 2);
    VoiceId id = next_++;
    double length = play.clip ? play.clip->length() : 0.0;
    // At time 10 a 3 s clip from offset 1 ends at 12. A loop gets an end that game time does not
    // reach, and an offset past the clip's end gives `now`.
    double end = play.loop ? 1e300 : now + std::max(0.0, length - play.offset);
    voices_.push_back({id, play.clip ? play.clip->name() : std::string(), play.oneShot, play.loop, play.source, end});
    // The entry must be in voices_ by now, since Record() copies clip, flags and source from it.
    AudioEvent& e = Record(AudioEvent::Kind::Play, id);
    e.volume = play.volume;
    e.offset = play.offset;
    return id;
}

void NullAudioOutput::Stop(VoiceId voice) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [&](const VoiceInfo& v) { return v.id == voice; });
    if (it == voices_.end()) return;
    // Recorded before the erase, while the voice's clip and source can still be looked up.
    Record(AudioEvent::Kind::Stop, voice);
    voices_.erase(it);
}

void NullAudioOutput::Pause(VoiceId voice) {
    for (auto& v : voices_) {
        if (v.id == voice) v.end = 1e300;  // kept until stopped
    }
    Record(AudioEvent::Kind::Pause, voice);
}
void NullAudioOutput::Resume(VoiceId voice) { Record(AudioEvent::Kind::Resume, voice); }

void NullAudioOutput::SetVolume(VoiceId voice, float volume) { Record(AudioEvent::Kind::Volume, voice).volume = volume; }

std::vector<AudioEvent> NullAudioOutput::Plays() const {
    std::vector<AudioEvent> out;
    for (auto& e : events_) {
        if (e.kind == AudioEvent::Kind::Play) out.push_back(e);
    }
    return out;
}

std::vector<AudioEvent> NullAudioOutput::Plays(const std::string& clip) const {
    std::vector<AudioEvent> out;
    for (auto& e : events_) {
        if (e.kind == AudioEvent::Kind::Play && e.clip == clip) out.push_back(e);
    }
    return out;
}

std::vector<AudioEvent> NullAudioOutput::Of(VoiceId voice) const {
    std::vector<AudioEvent> out;
    for (auto& e : events_) {
        if (e.voice == voice) out.push_back(e);
    }
    return out;
}

// ---- Audio ----

namespace {

struct AudioState {
    std::unique_ptr<AudioOutput> output;
    // Points into `output` when that is the null one, else null; Replace() sets both together.
    NullAudioOutput* null = nullptr;
    std::uint64_t generation = 1;
    bool fallbackLogged = false;
};

AudioState& State() {
    static AudioState s;
    return s;
}

void Replace(std::unique_ptr<AudioOutput> output, NullAudioOutput* null) {
    AudioState& s = State();
    s.output.reset();  // close the old device first
    s.output = std::move(output);
    s.null = null;
    ++s.generation;
}

NullAudioOutput& InstallNull() {
    auto null = std::make_unique<NullAudioOutput>();
    // Moving the unique_ptr does not move the object, so this pointer stays good until the next
    // Replace().
    NullAudioOutput* raw = null.get();
    Replace(std::move(null), raw);
    return *raw;
}

}  // namespace

void Audio::Init() {
    Microphone::UseSdl();
    Result<std::unique_ptr<SdlAudioOutput>> sdl = SdlAudioOutput::Open();
    if (sdl) {
        Replace(std::move(sdl).value(), nullptr);
        return;
    }
    AudioState& s = State();
    if (!s.fallbackLogged) {
        s.fallbackLogged = true;
        Log::Warning("audio: no output device (" + sdl.error() + "); sounds are not played");
    }
    InstallNull();
}

NullAudioOutput& Audio::UseNullOutput() {
    Microphone::UseFake();
    return InstallNull();
}

AudioOutput& Audio::output() {
    AudioState& s = State();
    // Installing raises the generation, so a caller that stores the number must read it after this
    // call.
    if (!s.output) InstallNull();
    return *s.output;
}

NullAudioOutput* Audio::nullOutput() {
    // Called for its side effect: it installs the null output when there is none yet, so the
    // pointer read next is set.
    output();
    return State().null;
}

std::uint64_t Audio::generation() { return State().generation; }

void Audio::Shutdown() {
    Microphone::UseFake();
    InstallNull();
}

}  // namespace mj
