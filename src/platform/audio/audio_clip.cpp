/*
 * Turns WAV or MP3 bytes into clips of interleaved float samples and writes clips back as 16-bit
 * WAV. AudioClip::Decode picks the decoder: WAV goes through FitWavChunks, SDL and ToFloat, MP3
 * through mpg123. Both produce a DecodedPcm clamped to -1..1 and cut to whole frames, which
 * FromSamples checks and takes over. AudioClips::Load adds file lookup and a cache keyed by path,
 * shared between threads under gClipCacheMutex.
 */
#include "platform/audio/audio_clip.h"

#include <SDL.h>
#include <mpg123.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/core/application.h"
#include "platform/core/log.h"

namespace mj {

namespace {

// The tags sit at bytes 0 and 8 with a four-byte size between them; the length test first keeps
// both comparisons inside the buffer.
bool LooksLikeWav(const Bytes& b) {
    return b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "WAVE", 4) == 0;
}

// Low byte first whatever the host's byte order, as WAV requires: 0x1234 is written as 34 12.
void PutU16(Bytes& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutU32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void PutTag(Bytes& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

float Clamp1(float v) { return std::clamp(v, -1.0f, 1.0f); }

// Samples of an SDL-decoded buffer as floats; integer formats are scaled so
// that the 16-bit values written by EncodeWav come back unchanged.
Result<std::vector<float>> ToFloat(const std::uint8_t* buf, std::uint32_t len, const SDL_AudioSpec& spec) {
    std::vector<float> out;
    if (!buf || len == 0) return out;  // a data chunk without a whole sample
    switch (spec.format) {
        case AUDIO_U8:
            out.reserve(len);
            // Silence is 128 in unsigned 8-bit audio. 255 becomes 1, while 0 becomes -128/127 and
            // is clamped to -1.
            for (std::uint32_t i = 0; i < len; ++i) out.push_back(Clamp1((static_cast<int>(buf[i]) - 128) / 127.0f));
            return out;
        case AUDIO_S16LSB: {
            std::size_t n = len / 2;
            out.reserve(n);
            for (std::size_t i = 0; i < n; ++i) {
                // Built byte by byte, so neither the buffer's alignment nor the host's byte order
                // matters. Dividing by 32767 mirrors ToPcm16; -32768 falls just below -1 and is
                // clamped.
                auto v = static_cast<std::int16_t>(buf[2 * i] | (buf[2 * i + 1] << 8));
                out.push_back(Clamp1(v / 32767.0f));
            }
            return out;
        }
        case AUDIO_S32LSB: {
            std::size_t n = len / 4;
            out.reserve(n);
            for (std::size_t i = 0; i < n; ++i) {
                std::uint32_t u = static_cast<std::uint32_t>(buf[4 * i]) | (static_cast<std::uint32_t>(buf[4 * i + 1]) << 8) |
                                  (static_cast<std::uint32_t>(buf[4 * i + 2]) << 16) |
                                  (static_cast<std::uint32_t>(buf[4 * i + 3]) << 24);
                // Divided as double, since a float can't hold all 32-bit integers exactly; the
                // only rounding is the final one.
                out.push_back(Clamp1(static_cast<float>(static_cast<std::int32_t>(u) / 2147483647.0)));
            }
            return out;
        }
        default: {
            // Other formats go through SDL to native floats. Channels and rate are the same on
            // both sides, so only the sample type changes.
            SDL_AudioCVT cvt;
            if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, spec.channels, spec.freq) < 0)
                return Error{std::string("unsupported WAV sample format: ") + SDL_GetError()};
            // SDL converts in place and may need up to len_mult times the input size on the way,
            // even if the result is smaller.
            std::vector<std::uint8_t> work(static_cast<std::size_t>(len) * std::max(cvt.len_mult, 1));
            std::memcpy(work.data(), buf, len);
            cvt.buf = work.data();
            cvt.len = static_cast<int>(len);
            if (cvt.needed && SDL_ConvertAudio(&cvt) < 0)
                return Error{std::string("cannot convert WAV samples: ") + SDL_GetError()};
            // len_cvt is the converted length and is valid only after a conversion; without one
            // the input length still holds.
            std::size_t n = static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len) / sizeof(float);
            out.resize(n);
            if (n > 0) std::memcpy(out.data(), work.data(), n * sizeof(float));  // none when less than a sample came
            for (float& v : out) v = Clamp1(v);
            return out;
        }
    }
}

struct DecodedPcm {
    std::vector<float> samples;
    int channels = 0;
    int frequency = 0;
};

// IsTooLong recognises these errors by this prefix, so each message about an over-long clip must
// begin with it.
constexpr const char* kTooLong = "clip too long: ";

// Whether `frames` at `frequency` play longer than `maxSeconds` (0: no limit).
bool PastLimit(std::size_t frames, int frequency, double maxSeconds) {
    // Compared in double so the product can't overflow. The limit itself is allowed: with 10 s at
    // 44100 Hz, 441000 frames pass and 441001 don't.
    return maxSeconds > 0 && frequency > 0 && static_cast<double>(frames) > maxSeconds * frequency;
}

Error TooLong(double maxSeconds) {
    char limit[32];
    std::snprintf(limit, sizeof limit, "%g", maxSeconds);
    return Error{kTooLong + std::string("it plays longer than ") + limit + " s"};
}

// A copy of the WAV bytes whose chunk lengths claim no more than the file
// holds: the reader sizes its buffers from them, so a short file claiming
// gigabytes would make it allocate them. A cut-short last chunk keeps what is there.
Bytes FitWavChunks(const Bytes& bytes) {
    Bytes b = bytes;
    auto get = [&](std::size_t i) {
        return static_cast<std::uint32_t>(b[i]) | (static_cast<std::uint32_t>(b[i + 1]) << 8) |
               (static_cast<std::uint32_t>(b[i + 2]) << 16) | (static_cast<std::uint32_t>(b[i + 3]) << 24);
    };
    auto put = [&](std::size_t i, std::uint32_t v) {
        for (int k = 0; k < 4; ++k) b[i + k] = static_cast<std::uint8_t>(v >> (8 * k));
    };
    if (b.size() < 8) return b;
    // The RIFF size leaves out the tag and the size field, hence the 8.
    if (get(4) > b.size() - 8) put(4, static_cast<std::uint32_t>(b.size() - 8));
    // The first chunk follows the 12-byte RIFF header; each chunk has a 4-byte tag and a 4-byte
    // length before its data.
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        std::size_t room = b.size() - at - 8;
        std::uint32_t length = get(at + 4);
        if (length > room) {
            // A chunk that claims more than is left must be the last, so its length is cut to the
            // remaining bytes and the walk ends.
            put(at + 4, static_cast<std::uint32_t>(room));
            break;
        }
        // Chunks are padded to an even length: one of 5 bytes at 12 puts the next at 12 + 8 + 5 +
        // 1 = 26. The sum can't wrap in 32 bits, because `length` fits in the file and the caller
        // caps the file at INT_MAX.
        at += 8 + length + (length & 1);
    }
    return b;
}

Result<DecodedPcm> DecodeWavBytes(const Bytes& original, double maxSeconds) {
    // SDL takes the size as an int, and FitWavChunks relies on this cap as well.
    if (original.size() > static_cast<std::size_t>(INT_MAX)) return Error{"WAV data too large"};
    // SDL reads from this copy without taking ownership, so it has to stay alive until loading is
    // done.
    const Bytes bytes = FitWavChunks(original);
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return Error{std::string("cannot read WAV data: ") + SDL_GetError()};
    SDL_AudioSpec spec{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    // The 1 makes SDL close `rw` itself, on failure too, so it must not be closed again here.
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &buf, &len)) return Error{std::string("cannot decode WAV: ") + SDL_GetError()};
    DecodedPcm pcm;
    pcm.channels = spec.channels;
    pcm.frequency = spec.freq;
    // The samples the reader gave, whatever the header's byte rate says.
    const std::size_t count = len / std::max<std::uint32_t>(SDL_AUDIO_BITSIZE(spec.format) / 8, 1);
    // Both limits are tested before ToFloat, so an over-long file is never expanded to floats.
    // 96000 stereo samples at 48000 Hz are 48000 frames, or 1 s. The outcome is kept in a variable
    // so that the buffer is freed on one path, whether or not there was an error.
    Result<std::vector<float>> samples =
        count > AudioClip::kMaxSamples ? Result<std::vector<float>>(Error{std::string(kTooLong) + "WAV of more samples than a clip holds"})
        : PastLimit(count / std::max<int>(spec.channels, 1), spec.freq, maxSeconds)
            ? Result<std::vector<float>>(TooLong(maxSeconds))
            : ToFloat(buf, len, spec);
    SDL_FreeWAV(buf);
    if (!samples) return Error{samples.error()};
    pcm.samples = std::move(samples).value();
    // Has to come before the remainder below, which would divide by zero without channels.
    if (pcm.channels <= 0 || pcm.frequency <= 0) return Error{"WAV has no channels or no sample rate"};
    // Drops an incomplete last frame, 7 stereo samples becoming 6; FromSamples would refuse the
    // odd count.
    pcm.samples.resize(pcm.samples.size() - pcm.samples.size() % pcm.channels);
    return pcm;
}

void InitMpg123() {
    // mpg123_init must have run before a decoder is created; call_once makes threads that arrive
    // together wait for it.
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

Result<DecodedPcm> DecodeMp3Bytes(const Bytes& bytes, double maxSeconds) {
    InitMpg123();
    int err = MPG123_OK;
    mpg123_handle* mh = mpg123_new(nullptr, &err);
    if (!mh) return Error{std::string("cannot start the MP3 decoder: ") + mpg123_plain_strerror(err)};
    // Releases the decoder on each of the returns below.
    struct Closer {
        mpg123_handle* h;
        ~Closer() { mpg123_delete(h); }
    } closer{mh};

    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Clears the accepted output formats, then allows only 32-bit floats, mono or stereo, at each
    // rate mpg123 lists. The read loop depends on this when it treats the output bytes as floats.
    mpg123_format_none(mh);
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (std::size_t i = 0; i < rateCount; ++i) mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    if (mpg123_open_feed(mh) != MPG123_OK) return Error{std::string("cannot open the MP3 decoder: ") + mpg123_strerror(mh)};
    // All the data is fed at once, so MPG123_NEED_MORE in the loop means the end of the data and
    // not a pause.
    if (!bytes.empty() && mpg123_feed(mh, bytes.data(), bytes.size()) != MPG123_OK)
        return Error{std::string("cannot feed the MP3 decoder: ") + mpg123_strerror(mh)};

    DecodedPcm pcm;
    std::vector<unsigned char> buf(64 * 1024);
    for (;;) {
        std::size_t done = 0;
        int rc = mpg123_read(mh, buf.data(), buf.size(), &done);
        if (rc == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0, encoding = 0;
            mpg123_getformat(mh, &rate, &channels, &encoding);
            // The same format may be announced again, but a change of rate or channel count ends
            // decoding, as a clip has just one of each. What was decoded before the change is
            // kept.
            if (pcm.channels != 0 && (channels != pcm.channels || rate != pcm.frequency)) break;  // keep the first format
            pcm.channels = channels;
            pcm.frequency = static_cast<int>(rate);
        }
        // Looked at before the result code is acted on, since a read that ends or fails may still
        // have delivered samples.
        if (done > 0) {
            std::size_t n = done / sizeof(float);
            // Tested before the buffer grows, so memory stays within the clip limit.
            if (pcm.samples.size() + n > AudioClip::kMaxSamples)
                return Error{std::string(kTooLong) + "MP3 of more samples than a clip holds"};
            std::size_t at = pcm.samples.size();
            pcm.samples.resize(at + n);
            std::memcpy(pcm.samples.data() + at, buf.data(), n * sizeof(float));
            // Decoding stops at the limit: the rest is never played.
            if (pcm.channels > 0 && PastLimit(pcm.samples.size() / pcm.channels, pcm.frequency, maxSeconds))
                return TooLong(maxSeconds);
        }
        if (rc == MPG123_OK || rc == MPG123_NEW_FORMAT) continue;
        if (rc == MPG123_NEED_MORE || rc == MPG123_DONE) break;
        if (pcm.samples.empty()) return Error{std::string("cannot decode MP3: ") + mpg123_strerror(mh)};
        break;  // a broken tail after good frames: keep what was decoded
    }
    // Data without a single usable frame can end the loop without an error, and is caught here.
    if (pcm.channels <= 0 || pcm.frequency <= 0 || pcm.samples.empty()) return Error{"no MPEG audio frames in the data"};
    for (float& v : pcm.samples) v = Clamp1(v);
    pcm.samples.resize(pcm.samples.size() - pcm.samples.size() % pcm.channels);
    return pcm;
}

}  // namespace

// Makes a silent clip. Unlike FromSamples it never refuses its arguments: channels and frequency
// are raised to at least 1, and a negative frame count becomes 0.
std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int frames, int channels, int frequency) {
    channels = std::max(channels, 1);
    frequency = std::max(frequency, 1);
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), channels, frequency));
    clip->data_.assign(static_cast<std::size_t>(std::max(frames, 0)) * channels, 0.0f);
    return clip;
}

Result<std::shared_ptr<AudioClip>> AudioClip::FromSamples(std::string name, std::vector<float> interleaved,
                                                          int channels, int frequency) {
    if (channels <= 0 || frequency <= 0) return Error{"a clip needs at least one channel and a sample rate"};
    // The count must fill whole frames: 7 samples in stereo are refused. An empty vector passes
    // and gives a clip with no frames.
    if (interleaved.size() % channels != 0) return Error{"sample count is not a multiple of the channel count"};
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), channels, frequency));
    clip->data_ = std::move(interleaved);
    return clip;
}

Result<std::shared_ptr<AudioClip>> AudioClip::Decode(const Bytes& bytes, AudioFormat format, std::string name,
                                                     double maxSeconds) {
    if (bytes.empty()) return Error{"no sound data"};
    // A WAV header outranks the stated format, so WAV data labelled MP3 still decodes. Without the
    // header, the stated format decides.
    Result<DecodedPcm> pcm = (LooksLikeWav(bytes) || format == AudioFormat::Wav) ? DecodeWavBytes(bytes, maxSeconds)
                                                                                 : DecodeMp3Bytes(bytes, maxSeconds);
    if (!pcm) return Error{pcm.error()};
    DecodedPcm& p = pcm.value();
    return FromSamples(std::move(name), std::move(p.samples), p.channels, p.frequency);
}

bool AudioClip::IsTooLong(const std::string& error) { return error.rfind(kTooLong, 0) == 0; }

// The size of `out` is the amount asked for. Past the clip's end the rest of `out` keeps its old
// contents and the result is still true: with 100 stereo frames, offset 90 and room for 40 floats,
// 20 are copied. An offset equal to the length is valid and copies nothing.
bool AudioClip::GetData(std::vector<float>& out, int offsetFrames) const {
    if (offsetFrames < 0 || offsetFrames > samples()) return false;
    std::size_t from = static_cast<std::size_t>(offsetFrames) * channels_;
    std::size_t n = std::min(out.size(), data_.size() - from);
    std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(from), n, out.begin());
    return true;
}

bool AudioClip::SetData(const float* interleaved, std::size_t count, int offsetFrames) {
    if (offsetFrames < 0 || offsetFrames > samples()) return false;
    std::size_t from = static_cast<std::size_t>(offsetFrames) * channels_;
    // Samples past the end are dropped; writing never lengthens the clip.
    std::size_t n = std::min(count, data_.size() - from);
    std::copy_n(interleaved, n, data_.begin() + static_cast<std::ptrdiff_t>(from));
    // Goes up on each accepted write, even one that copied nothing; a refused offset leaves it
    // alone.
    ++version_;
    return true;
}

std::vector<std::int16_t> AudioClip::ToPcm16(int frames) const {
    // A negative or too large count means the whole clip.
    if (frames < 0 || frames > samples()) frames = samples();
    std::size_t n = static_cast<std::size_t>(frames) * channels_;
    std::vector<std::int16_t> out(n);
    // FromSamples and SetData store values unclamped, so the clamp is needed here to keep the
    // result within 16 bits. Rounding is to nearest: 0.5 gives 16384 and -1 gives -32767.
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::int16_t>(std::lround(Clamp1(data_[i]) * 32767.0f));
    return out;
}

Bytes AudioClip::EncodeWav(int frames) const {
    std::vector<std::int16_t> pcm = ToPcm16(frames);
    auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    Bytes out;
    // The header takes 44 bytes: 12 for RIFF, 24 for the format chunk and 8 for the data chunk's
    // tag and length. One second of mono at 8000 Hz has 16000 data bytes, a RIFF size of 16036 and
    // a file of 16044.
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    // The format chunk's length, followed by format tag 1 for integer PCM.
    PutU32(out, 16);
    PutU16(out, 1);
    PutU16(out, static_cast<std::uint16_t>(channels_));
    PutU32(out, static_cast<std::uint32_t>(frequency_));
    // Bytes per second, then bytes per frame: 176400 and 4 for stereo at 44100 Hz.
    PutU32(out, static_cast<std::uint32_t>(frequency_) * channels_ * 2);
    PutU16(out, static_cast<std::uint16_t>(channels_ * 2));
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (std::int16_t s : pcm) PutU16(out, static_cast<std::uint16_t>(s));
    return out;
}

// ---- AudioClips ----

namespace {
std::mutex gClipCacheMutex;
// Hold gClipCacheMutex while using the returned reference; the function doesn't lock by itself.
std::map<std::string, std::shared_ptr<AudioClip>>& ClipCache() {
    static std::map<std::string, std::shared_ptr<AudioClip>> cache;
    return cache;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClips::Load(const std::string& name) {
    // The name becomes part of a file path, so a leading slash is refused and so is ".." anywhere,
    // even inside a word. Subfolders such as "ui/click" are accepted.
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') {
        Log::Warning("audio clip name refused: " + name);
        return nullptr;
    }
    std::string base = Files::Join(Files::Join(Application::streamingAssetsPath(), "sounds"), name);
    // WAV comes before MP3. A .wav that exists but can't be read or decoded ends the search with
    // null; the .mp3 is not tried.
    for (const char* ext : {".wav", ".mp3"}) {
        std::string path = base + ext;
        {
            // Held only for the lookup, so reading and decoding don't block other threads. Two
            // threads may therefore decode the same clip at once; the later one replaces the cache
            // entry and the earlier clip lives on with its holder.
            std::lock_guard lock(gClipCacheMutex);
            auto it = ClipCache().find(path);
            if (it != ClipCache().end()) return it->second;
        }
        if (!Files::Exists(path)) continue;
        Result<Bytes> bytes = Files::ReadBytes(path);
        if (!bytes) {
            Log::Warning("audio clip " + name + " unreadable: " + bytes.error());
            return nullptr;
        }
        auto clip = AudioClip::Decode(bytes.value(), ext[1] == 'w' ? AudioFormat::Wav : AudioFormat::Mp3, name);
        if (!clip) {
            Log::Warning("audio clip " + name + " undecodable: " + clip.error());
            return nullptr;
        }
        std::lock_guard lock(gClipCacheMutex);
        // Only successes are stored, so a failing name is read and logged again on each call.
        ClipCache()[path] = clip.value();
        return clip.value();
    }
    Log::Warning("audio clip not found: " + name);
    return nullptr;
}

// Clips still held elsewhere stay valid through their shared pointers; the next Load decodes the
// file again into a new clip.
void AudioClips::ClearCache() {
    std::lock_guard lock(gClipCacheMutex);
    ClipCache().clear();
}

// Bypasses the cache: each call decodes again and returns a separate clip.
Result<std::shared_ptr<AudioClip>> AudioClips::FromBytes(const Bytes& bytes, AudioFormat format, std::string name) {
    return AudioClip::Decode(bytes, format, std::move(name));
}

}  // namespace mj
