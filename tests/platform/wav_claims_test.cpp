// WAV clips whose chunk headers claim more bytes than the file holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/audio/audio_clip.h"
#include "support/wav_bytes.h"

namespace mj {
namespace {

// 16-bit mono PCM at 8 kHz with `samples` samples; the RIFF and data lengths as given.
Bytes Wav(std::uint32_t samples, std::uint32_t riffLength, std::uint32_t dataLength) {
    // The honest lengths follow from this layout: 36 header bytes come after the RIFF length
    // field, and 400 samples of 2 bytes add 800. The header is written from the arguments alone,
    // so a caller can claim more than the loop below appends.
    Bytes b = test::WavHeader({.isFloat = false, .channels = 1, .rate = 8000, .bits = 16}, riffLength, dataLength);
    // Samples alternate between -16384 (0xC000) at even positions and 16384 (0x4000) at odd ones,
    // stored low byte first.
    for (std::uint32_t i = 0; i < samples; ++i) test::PutLe16(b, i % 2 ? 0x4000 : 0xC000);
    return b;
}

TEST(WavClaimsTest, ALengthPastTheEndKeepsTheSamplesThatAreThere) {
    struct Case {
        const char* what;
        std::uint32_t riff, data;
    };
    // Each case carries the same 800 bytes of sound and differs only in its claims. 802 would mean
    // 401 samples, one more than is there, and 0xFFFFFFFF is not even a multiple of the 2-byte
    // sample size.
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
    test::PutTag(b, "RIFF");
    test::PutLe32(b, 20);
    test::PutTag(b, "WAVE");
    test::PutTag(b, "fmt ");
    // Only two bytes follow this claim of nearly 2 GiB, so the format fields cannot be read in
    // full. The RIFF length of 20 overshoots too: 14 bytes follow it.
    test::PutLe32(b, 0x7FFFFFF0u);
    test::PutLe16(b, 1);
    EXPECT_FALSE(AudioClip::Decode(b, AudioFormat::Wav, "w"));
}

}  // namespace
}  // namespace mj
