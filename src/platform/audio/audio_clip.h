// AudioClip: decoded sound in memory (float PCM), made from WAV or MP3 bytes or raw samples.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/result.h"

namespace mj {

// What encoded sound bytes hold; Auto reads it from the data.
enum class AudioFormat {
    Auto,  // RIFF/WAVE header: WAV, anything else: MP3
    Wav,   // RIFF/WAVE (PCM, float, ADPCM, as SDL reads them)
    Mp3,   // MPEG audio layer 1/2/3
};

// Interleaved float samples in -1..1. `samples()` counts frames (one sample
// per channel), as the engine's clips do. Main thread only.
class AudioClip {
public:
    // The longest clip decoded from bytes, in samples of all channels together.
    static constexpr std::size_t kMaxSamples = std::size_t{48000} * 2 * 60 * 10;

    // A silent clip of `frames` frames.
    static std::shared_ptr<AudioClip> Create(std::string name, int frames, int channels, int frequency);
    // A clip holding `interleaved` (its size must be a multiple of `channels`).
    static Result<std::shared_ptr<AudioClip>> FromSamples(std::string name, std::vector<float> interleaved,
                                                          int channels, int frequency);
    // Decodes WAV or MP3 bytes; a RIFF/WAVE body is read as WAV whatever `format` says.
    // With `maxSeconds` > 0 a clip that plays longer is refused (an error for which
    // IsTooLong holds) once the decoder has counted that many samples.
    static Result<std::shared_ptr<AudioClip>> Decode(const Bytes& bytes, AudioFormat format, std::string name,
                                                     double maxSeconds = 0.0);
    // Whether a decode error refused a clip for its length.
    static bool IsTooLong(const std::string& error);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    int samples() const { return channels_ > 0 ? static_cast<int>(data_.size() / channels_) : 0; }
    float length() const { return frequency_ > 0 ? static_cast<float>(samples()) / frequency_ : 0.0f; }
    // Changes whenever the samples do, so outputs can keep a converted copy until then.
    std::uint64_t version() const { return version_; }

    const std::vector<float>& data() const { return data_; }
    // Copies interleaved samples starting at frame `offsetFrames`; false when out of range.
    bool GetData(std::vector<float>& out, int offsetFrames) const;
    // Writes interleaved samples starting at frame `offsetFrames`, cut at the clip's end.
    bool SetData(const float* interleaved, std::size_t count, int offsetFrames);

    // 16-bit values: each sample × 32767, rounded to nearest, clamped.
    std::vector<std::int16_t> ToPcm16(int frames = -1) const;
    // A canonical 44-byte-header PCM WAV of the whole clip, or of its first `frames` frames.
    Bytes EncodeWav(int frames = -1) const;

private:
    AudioClip(std::string name, int channels, int frequency) :
        name_(std::move(name)), channels_(channels), frequency_(frequency) {}

    std::string name_;
    int channels_ = 1;
    int frequency_ = 44100;
    std::vector<float> data_;
    std::uint64_t version_ = 1;
};

// Sound clips by resource name, from the streaming assets folder's "sounds/".
class AudioClips {
public:
    // "<streamingAssets>/sounds/<name>.wav", else ".mp3"; a missing or broken
    // clip is logged and gives null. Loaded clips are kept until ClearCache.
    static std::shared_ptr<AudioClip> Load(const std::string& name);
    static void ClearCache();

    // A clip from bytes downloaded by the caller (AudioDownload does both).
    static Result<std::shared_ptr<AudioClip>> FromBytes(const Bytes& bytes, AudioFormat format,
                                                        std::string name = {});
};

}  // namespace mj
