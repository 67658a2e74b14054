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
    // Both lengths go into the header as given and are never worked out from the samples, so a
    // caller can make them disagree with the bytes that follow.
    Bytes b = test::WavHeader({.isFloat = false, .channels = 1, .rate = 8000, .bits = 16}, riffLength, dataLength);
    // The samples alternate between -16384 and 16384, half of full scale.
    for (std::uint32_t i = 0; i < samples; ++i) test::PutLe16(b, i % 2 ? 0x4000 : 0xC000);
    return b;
}

TEST(WavClaimsTest, ALengthPastTheEndKeepsTheSamplesThatAreThere) {
    struct Case {
        const char* what;
        std::uint32_t riff, data;
    };
    // 400 samples of 2 bytes make 800 bytes, and the RIFF length adds the 36 header bytes that
    // follow its own field. The claim of 802 is the closest miss: a single sample past the end.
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

TEST(WavClaimsTest, ADataChunkWithoutAWholeSampleDecodesToNoSamples) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    Bytes floatEmpty = test::WavHeader({.isFloat = true, .channels = 1, .rate = 8000, .bits = 32}, 36, 0);
    // The header is honest here: one data byte is claimed and one follows, but a float sample
    // needs four.
    Bytes floatStray = test::WavHeader({.isFloat = true, .channels = 1, .rate = 8000, .bits = 32}, 37, 1);
    floatStray.push_back(0xE0);
    // Two fuzzer finds: float samples in blocks of 2 bytes, a data chunk claiming megabytes over one and two bytes.
    const Bytes found1 = {0x52, 0x49, 0x46, 0x46, 0x64, 0x06, 0x00, 0x00, 0x57, 0x41, 0x56, 0x45, 0x66, 0x6d, 0x74,
                          0x20, 0x10, 0x00, 0x00, 0x00, 0x03, 0x00, 0x01, 0x00, 0x40, 0x1f, 0x00, 0x00, 0x80, 0x3e,
                          0x00, 0x00, 0x02, 0x00, 0x20, 0x00, 0x64, 0x61, 0x74, 0x61, 0xff, 0x65, 0xff, 0x00, 0xe0};
    // Dropping the last five bytes removes the data length and the one data byte. The six appended
    // bytes are a new length and two data bytes.
    Bytes found2(found1.begin(), found1.end() - 5);
    for (std::uint8_t b : {0xff, 0x05, 0x2a, 0xff, 0xff, 0xe0}) found2.push_back(b);
    // Byte 7 is the highest byte of the little-endian RIFF length, so that claim grows by 16 MiB.
    found2[7] = 0x01;
    const Case cases[] = {
        {"float, empty data", floatEmpty},
        {"float, one stray byte", floatStray},
        {"16-bit, empty data", Wav(0, 36, 0)},
        {"fuzzer find, one byte", found1},
        {"fuzzer find, two bytes", found2},
    };
    for (const auto& c : cases) {
        auto clip = AudioClip::Decode(c.bytes, AudioFormat::Wav, "w");
        // Refusing the file and returning an empty clip are both accepted; what must not happen is
        // a clip with samples in it.
        if (clip) {
            EXPECT_EQ(clip.value()->samples(), 0) << c.what;
        }
    }
}

TEST(WavClaimsTest, AFormatChunkPastTheEndIsRefused) {
    Bytes b;
    test::PutTag(b, "RIFF");
    test::PutLe32(b, 20);
    test::PutTag(b, "WAVE");
    test::PutTag(b, "fmt ");
    // The format chunk claims almost 2 GiB, but only two bytes follow. Unlike a data chunk, it is
    // not cut to what is there: the decode fails.
    test::PutLe32(b, 0x7FFFFFF0u);
    test::PutLe16(b, 1);
    EXPECT_FALSE(AudioClip::Decode(b, AudioFormat::Wav, "w"));
}

}  // namespace
}  // namespace mj
