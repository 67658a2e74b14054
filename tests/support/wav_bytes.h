// Sound files written byte by byte: WAV's little-endian fields and 44-byte header, and bare MPEG audio frames.
#pragma once

#include <cstdint>

#include "platform/core/files.h"

namespace mj::test {

inline void PutLe16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void PutLe32(Bytes& b, std::uint32_t v) {
    PutLe16(b, v & 0xFFFF);
    PutLe16(b, v >> 16);
}
inline void PutTag(Bytes& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

// The RIFF, "fmt " and "data" headers, the lengths as given (the samples follow).
struct WavFormat {
    bool isFloat = false;  // 32-bit float samples, else integer PCM
    int channels = 1;
    int rate = 8000;
    int bits = 16;
};
inline Bytes WavHeader(const WavFormat& f, std::uint32_t riffLength, std::uint32_t dataLength) {
    const int bytesPer = f.bits / 8;
    Bytes b;
    PutTag(b, "RIFF");
    PutLe32(b, riffLength);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    PutLe32(b, 16);
    PutLe16(b, f.isFloat ? 3 : 1);
    PutLe16(b, static_cast<std::uint32_t>(f.channels));
    PutLe32(b, static_cast<std::uint32_t>(f.rate));
    PutLe32(b, static_cast<std::uint32_t>(f.rate * f.channels * bytesPer));
    PutLe16(b, static_cast<std::uint32_t>(f.channels * bytesPer));
    PutLe16(b, static_cast<std::uint32_t>(f.bits));
    PutTag(b, "data");
    PutLe32(b, dataLength);
    return b;
}

// `frames` MPEG audio frames of one header (bytes 1 and 2 given), zeroed after it.
inline Bytes MpegFrames(std::uint8_t b1, std::uint8_t b2, std::size_t frameBytes, int frames) {
    Bytes b;
    for (int f = 0; f < frames; ++f) {
        Bytes frame = {0xFF, b1, b2, 0xC4};
        frame.resize(frameBytes, 0);
        b.insert(b.end(), frame.begin(), frame.end());
    }
    return b;
}

// Sets the little-endian field at `at` (a header field of a built file).
inline void SetLe32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) b[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
}

// `seconds` of mono PCM at 8 kHz (16- or 8-bit) whose header claims the byte rate `byteRate`.
inline Bytes WavClaimingByteRate(double seconds, std::uint32_t byteRate, int bits = 16) {
    WavFormat format;
    format.bits = bits;
    const auto data = static_cast<std::uint32_t>(seconds * 8000) * static_cast<std::uint32_t>(bits / 8);
    Bytes b = WavHeader(format, 36 + data, data);
    b.resize(b.size() + data, bits == 8 ? 0x80 : 0);
    SetLe32(b, 28, byteRate);
    return b;
}

// MPEG 1 layer III at 48 kHz: `startFrames` frames of 32 kbit/s (96 bytes, 24 ms each), then
// `freeFrames` free-format frames (no bitrate in the header) of 48 bytes, 24 ms each.
inline Bytes Mp3WithFreeFormatTail(int startFrames, int freeFrames) {
    Bytes b = MpegFrames(0xFB, 0x14, 96, startFrames);
    Bytes tail = MpegFrames(0xFB, 0x04, 48, freeFrames);
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
}

}  // namespace mj::test
