/*
 * Converts each clip to the device's sample format and plays the bytes on SDL_mixer channels. Open
 * records the format the device really gave, and Convert targets it. Play takes a cached or fresh
 * conversion, asks FreeChannel for a channel and stores a voice, whose id the other calls look up.
 * A voice that has run out keeps its entry until FreeChannel clears it, before its channel is
 * given out again, so an old id cannot reach a newer sound.
 */
#include "platform/audio/sdl_audio_output.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace mj {

struct SdlAudioOutput::Pcm {
    std::vector<Uint8> bytes;
};

namespace {
constexpr int kFirstChannels = 32;
constexpr int kMostChannels = 256;

// Clamps to 0..1 and scales to the mixer's 0..128 range, so 0.5 becomes 64 and 1.7 becomes 128.
int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

Result<std::unique_ptr<SdlAudioOutput>> SdlAudioOutput::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Error{std::string("SDL audio: ") + SDL_GetError()};
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        // The message is copied first because shutting the subsystem down may change SDL's error
        // text. No object exists yet, so its destructor cannot undo the init.
        std::string why = std::string("SDL_mixer: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return Error{why};
    }
    std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput());
    Uint16 format = 0;
    Mix_QuerySpec(&out->frequency_, &format, &out->channels_);
    out->format_ = format;
    out->channelCount_ = Mix_AllocateChannels(kFirstChannels);
    Log::Info("audio: " + std::to_string(out->frequency_) + " Hz, " + std::to_string(out->channels_) + " channels");
    return out;
}

SdlAudioOutput::~SdlAudioOutput() {
    // Playback stops before the chunks and their sample bytes go, and the chunks are freed while
    // the mixer is still open.
    Mix_HaltChannel(-1);
    for (auto& v : voices_) {
        if (v.chunk) Mix_FreeChunk(v.chunk);
    }
    voices_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<SdlAudioOutput::Pcm> SdlAudioOutput::Convert(const std::shared_ptr<const AudioClip>& clip) {
    // The map is keyed by address, which a new clip may reuse, so entries of dead clips go before
    // the lookup.
    std::erase_if(cache_, [](auto& kv) { return kv.second.clip.expired(); });
    auto it = cache_.find(clip.get());
    if (it != cache_.end() && it->second.version == clip->version()) return it->second.pcm;

    auto pcm = std::make_shared<Pcm>();
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(clip->channels()), clip->frequency(),
                                                 format_, static_cast<Uint8>(channels_), frequency_);
    if (!stream) {
        Log::Warning("audio: cannot convert clip " + clip->name() + ": " + SDL_GetError());
        return nullptr;
    }
    const auto& data = clip->data();
    if (!data.empty()) SDL_AudioStreamPut(stream, data.data(), static_cast<int>(data.size() * sizeof(float)));
    // Resampling can hold back the last samples; the flush releases them, so the size read next
    // covers the whole clip.
    SDL_AudioStreamFlush(stream);
    pcm->bytes.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
    if (!pcm->bytes.empty()) {
        int got = SDL_AudioStreamGet(stream, pcm->bytes.data(), static_cast<int>(pcm->bytes.size()));
        pcm->bytes.resize(static_cast<std::size_t>(std::max(got, 0)));
    }
    SDL_FreeAudioStream(stream);
    // Replacing an outdated entry does not disturb voices still playing the old bytes, since each
    // voice shares ownership of its own.
    cache_[clip.get()] = Cached{clip, clip->version(), pcm};
    return pcm;
}

void SdlAudioOutput::Release(Voice& v) {
    if (v.chunk) Mix_FreeChunk(v.chunk);  // halts the channel that plays it
    v.chunk = nullptr;
    v.pcm.reset();
}

// Reclaims finished voices, then returns the lowest channel without a voice. When all are taken it
// doubles the channels (32, 64, 128, 256) and returns the first new one, or -1 at the limit.
// Paused channels count as playing, so they keep their voices.
int SdlAudioOutput::FreeChannel() {
    for (auto& v : voices_) {
        if (Mix_Playing(v.channel) == 0) Release(v);
    }
    std::erase_if(voices_, [](const Voice& v) { return v.chunk == nullptr; });
    for (int ch = 0; ch < channelCount_; ++ch) {
        bool used = std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.channel == ch; });
        if (!used) return ch;
    }
    if (channelCount_ >= kMostChannels) return -1;
    int first = channelCount_;
    channelCount_ = Mix_AllocateChannels(std::min(channelCount_ * 2, kMostChannels));
    return first < channelCount_ ? first : -1;
}

SdlAudioOutput::Voice* SdlAudioOutput::Find(VoiceId id) {
    for (auto& v : voices_) {
        if (v.id == id) return &v;
    }
    return nullptr;
}

VoiceId SdlAudioOutput::Play(const AudioPlay& play) {
    if (!play.clip) return 0;
    std::shared_ptr<Pcm> pcm = Convert(play.clip);
    if (!pcm || pcm->bytes.empty()) return 0;
    std::size_t frameBytes = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format_) / 8) * channels_;
    // Truncating to whole frames before multiplying keeps the channels aligned: 0.5 s at 44,100 Hz
    // in 16-bit stereo skips 22,050 frames, or 88,200 bytes.
    std::size_t skip = static_cast<std::size_t>(std::max(0.0f, play.offset) * frequency_) * frameBytes;
    if (skip >= pcm->bytes.size()) return 0;
    int ch = FreeChannel();
    if (ch < 0) {
        Log::Warning("audio: every channel is busy; " + play.clip->name() + " not played");
        return 0;
    }
    // The chunk points into the converted bytes without copying them, so the voice must hold pcm
    // for as long as the chunk exists.
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(pcm->bytes.data() + skip, static_cast<Uint32>(pcm->bytes.size() - skip));
    if (!chunk) return 0;
    // A channel keeps the volume of its previous voice, so it is set before the first sample
    // plays.
    Mix_Volume(ch, MixVolume(play.volume));
    if (Mix_PlayChannel(ch, chunk, play.loop ? -1 : 0) < 0) {
        Log::Warning("audio: cannot play " + play.clip->name() + ": " + Mix_GetError());
        Mix_FreeChunk(chunk);
        return 0;
    }
    VoiceId id = next_++;
    voices_.push_back(Voice{id, ch, chunk, std::move(pcm)});
    return id;
}

void SdlAudioOutput::Stop(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return;
    Mix_HaltChannel(v->channel);
    Release(*v);
    std::erase_if(voices_, [](const Voice& x) { return x.chunk == nullptr; });
}

void SdlAudioOutput::Pause(VoiceId voice) {
    if (Voice* v = Find(voice)) Mix_Pause(v->channel);
}

void SdlAudioOutput::Resume(VoiceId voice) {
    if (Voice* v = Find(voice)) Mix_Resume(v->channel);
}

void SdlAudioOutput::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = Find(voice)) Mix_Volume(v->channel, MixVolume(volume));
}

bool SdlAudioOutput::IsSounding(VoiceId voice) const {
    for (auto& v : voices_) {
        // The mixer reports a paused channel as playing, hence the second test.
        if (v.id == voice) return Mix_Playing(v.channel) != 0 && Mix_Paused(v.channel) == 0;
    }
    return false;
}

}  // namespace mj
