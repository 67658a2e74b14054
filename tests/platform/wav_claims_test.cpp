// WAV clips whose chunk headers claim more bytes than the file holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/audio/audio_clip.h"

namespace mj {
namespace {

void Le16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Le32(Bytes& b, std::uint32_t v) {
    Le16(b, v & 0xFFFF);
    Le16(b, v >> 16);
}
void Tag(Bytes& b, const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
}

// 16-bit mono PCM at 8 kHz with `samples` samples; the RIFF and data lengths as given.
Bytes Wav(std::uint32_t samples, std::uint32_t riffLength, std::uint32_t dataLength) {
    Bytes b;
    Tag(b, "RIFF");
    Le32(b, riffLength);
    Tag(b, "WAVE");
    Tag(b, "fmt ");
    Le32(b, 16);
    Le16(b, 1);
    Le16(b, 1);
    Le32(b, 8000);
    Le32(b, 16000);
    Le16(b, 2);
    Le16(b, 16);
    Tag(b, "data");
    Le32(b, dataLength);
    for (std::uint32_t i = 0; i < samples; ++i) Le16(b, i % 2 ? 0x4000 : 0xC000);
    return b;
}

TEST(WavClaimsTest, ALengthPastTheEndKeepsTheSamplesThatAreThere) {
    struct Case {
        const char* what;
        std::uint32_t riff, data;
    };
    const Case cases[] = {
        {"honest", 36 + 800, 800},
        {"data claims 4 GiB", 36 + 800, 0xFFFFFFFFu},
        {"RIFF and data claim 4 GiB", 0xFFFFFFFFu, 0xFFFFFFFFu},
        {"data claims one sample more", 36 + 800, 802},
    };
    for (const auto& c : cases) {
        auto clip = AudioClip::Decode(Wav(400, c.riff, c.data), AudioFormat::Wav, "w");
        ASSERT_TRUE(clip) << c.what << ": " << clip.error();
        EXPECT_EQ(clip.value()->samples(), 400) << c.what;
        EXPECT_EQ(clip.value()->frequency(), 8000) << c.what;
    }
}

TEST(WavClaimsTest, AFormatChunkPastTheEndIsRefused) {
    Bytes b;
    Tag(b, "RIFF");
    Le32(b, 20);
    Tag(b, "WAVE");
    Tag(b, "fmt ");
    Le32(b, 0x7FFFFFF0u);
    Le16(b, 1);
    EXPECT_FALSE(AudioClip::Decode(b, AudioFormat::Wav, "w"));
}

}  // namespace
}  // namespace mj
