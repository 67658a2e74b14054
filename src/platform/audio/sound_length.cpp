#include "platform/audio/sound_length.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace mj {
namespace {

std::uint32_t U16(const Bytes& b, std::size_t i) {
    return static_cast<std::uint32_t>(b[i]) | (static_cast<std::uint32_t>(b[i + 1]) << 8);
}
std::uint32_t U32(const Bytes& b, std::size_t i) { return U16(b, i) | (U16(b, i + 2) << 16); }

bool IsWav(const Bytes& b) {
    return b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "WAVE", 4) == 0;
}

// What one block of a "fmt " chunk's format holds: its bytes and its frames (one
// sample of every channel). The header's byte rate is not read: the decoder
// plays the frames at the sample rate, whatever it says.
struct WavBlock {
    double bytes = 0;
    double frames = 0;
};

// The chunk's fields from `at` (its start); none for a format the reader does not take.
std::optional<WavBlock> ReadWavBlock(const Bytes& b, std::size_t at, std::size_t length) {
    const std::size_t f = at + 8;
    std::uint32_t tag = U16(b, f);
    const std::uint32_t channels = U16(b, f + 2);
    const std::uint32_t align = U16(b, f + 12);
    const std::uint32_t bits = U16(b, f + 14);
    if (tag == 0xFFFE && length >= 26) tag = U16(b, f + 24);  // extensible: the sub-format's code
    if (channels == 0) return std::nullopt;
    switch (tag) {
        case 1:  // PCM
        case 3:  // float
        case 6:  // A-law
        case 7: {  // mu-law
            // The smaller of the two frame sizes the header gives: never a shorter clip than is played.
            std::uint32_t frame = channels * ((bits + 7) / 8);
            if (align > 0) frame = std::min(frame, align);
            if (frame == 0) return std::nullopt;
            return WavBlock{static_cast<double>(frame), 1.0};
        }
        case 2:     // MS ADPCM: a 7-byte header a channel, then 4-bit samples; two samples in the header
        case 0x11: {  // IMA ADPCM: a 4-byte header a channel, then 4-bit samples; one sample in the header
            const std::uint32_t head = (tag == 2 ? 7 : 4) * channels;
            if (align <= head) return std::nullopt;
            return WavBlock{static_cast<double>(align),
                            static_cast<double>((align - head) * 2 / channels + (tag == 2 ? 2 : 1))};
        }
        default:
            return std::nullopt;
    }
}

std::optional<double> WavSeconds(const Bytes& b) {
    std::optional<WavBlock> block;
    std::uint32_t rate = 0;
    std::optional<std::size_t> dataBytes;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::size_t room = b.size() - at - 8;
        const std::size_t length = U32(b, at + 4);
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && length >= 16 && room >= 16 && !block) {
            block = ReadWavBlock(b, at, std::min(length, room));
            rate = U32(b, at + 12);
        }
        if (std::memcmp(b.data() + at, "data", 4) == 0) dataBytes = dataBytes.value_or(0) + std::min(length, room);
        if (length >= room) break;
        at += 8 + length + (length & 1);
    }
    if (!dataBytes || !block || rate == 0) return std::nullopt;
    // A block cut short still plays the samples it holds.
    const double blocks = std::ceil(static_cast<double>(*dataBytes) / block->bytes);
    return blocks * block->frames / rate;
}

// One MPEG audio frame header at `p`: its length in bytes (0 for a free-format
// frame, whose header gives no bitrate) and its seconds; false when it is none.
bool MpegFrame(const std::uint8_t* p, std::size_t& length, double& seconds) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
    const int version = (p[1] >> 3) & 3;  // 0 MPEG 2.5, 1 reserved, 2 MPEG 2, 3 MPEG 1
    const int layer = (p[1] >> 1) & 3;    // 1 layer III, 2 layer II, 3 layer I
    const int bitrateIndex = (p[2] >> 4) & 15;
    const int rateIndex = (p[2] >> 2) & 3;
    const int padding = (p[2] >> 1) & 1;
    if (version == 1 || layer == 0 || bitrateIndex == 15 || rateIndex == 3) return false;
    static constexpr int kBitrates[5][15] = {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // MPEG 1 layer I
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // MPEG 1 layer II
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // MPEG 1 layer III
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // MPEG 2 and 2.5 layer I
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // MPEG 2 and 2.5 layers II, III
    };
    static constexpr int kRates[3][3] = {{11025, 12000, 8000}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    const bool mpeg1 = version == 3;
    const int row = mpeg1 ? 3 - layer : layer == 3 ? 3 : 4;
    const long bitrate = kBitrates[row][bitrateIndex] * 1000L;
    const long rate = kRates[version == 0 ? 0 : version == 2 ? 1 : 2][rateIndex];
    const long samples = layer == 3 ? 384 : layer == 1 && !mpeg1 ? 576 : 1152;
    if (bitrate == 0) {
        length = 0;
    } else if (layer == 3) {
        length = static_cast<std::size_t>((12 * bitrate / rate + padding) * 4);
    } else {
        length = static_cast<std::size_t>(samples / 8 * bitrate / rate + padding);
    }
    seconds = static_cast<double>(samples) / static_cast<double>(rate);
    return bitrate == 0 || length >= 4;
}

// A free-format frame at `at` runs to the next header of the same stream (same
// version, layer, protection, free bitrate and sample rate) within the longest
// frame a decoder takes; without one it counts as a frame of its header alone.
std::size_t FreeFrameLength(const Bytes& b, std::size_t at) {
    constexpr std::size_t kLongestFrame = 4096;
    const std::size_t end = std::min(b.size() - 3, at + kLongestFrame);
    std::size_t q = at + 4;
    while (q < end) {
        const void* hit = std::memchr(b.data() + q, 0xFF, end - q);
        if (!hit) break;
        q = static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - b.data());
        if (b[q + 1] == b[at + 1] && (b[q + 2] & 0xFC) == (b[at + 2] & 0xFC)) return q - at;
        ++q;
    }
    return 4;
}

std::optional<double> MpegSeconds(const Bytes& b) {
    std::size_t at = 0;
    if (b.size() >= 10 && std::memcmp(b.data(), "ID3", 3) == 0) {
        std::size_t tag = (std::size_t{b[6]} & 0x7F) << 21 | (std::size_t{b[7]} & 0x7F) << 14 |
                          (std::size_t{b[8]} & 0x7F) << 7 | (std::size_t{b[9]} & 0x7F);
        at = 10 + tag + ((b[5] & 0x10) ? 10 : 0);
    }
    double total = 0;
    bool any = false;
    while (at + 4 <= b.size()) {
        std::size_t length = 0;
        double seconds = 0;
        if (!MpegFrame(b.data() + at, length, seconds)) {
            ++at;  // not a frame here: look for the next sync
            continue;
        }
        if (length == 0) length = FreeFrameLength(b, at);
        total += seconds;
        any = true;
        at += length;
    }
    if (!any) return std::nullopt;
    return total;
}

}  // namespace

std::optional<double> SoundSeconds(const Bytes& bytes) { return IsWav(bytes) ? WavSeconds(bytes) : MpegSeconds(bytes); }

}  // namespace mj
