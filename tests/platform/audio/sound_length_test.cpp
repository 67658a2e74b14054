// Sound lengths read from WAV and MPEG headers, without decoding.
#include <gtest/gtest.h>

#include "platform/audio/audio_clip.h"
#include "platform/audio/sound_length.h"
#include "support/wav_bytes.h"

namespace mj::test {
namespace {


TEST(SoundSeconds, WavDataOverTheByteRateCutToTheBytesThere) {
    WavFormat mono8k;  // 16-bit mono at 8 kHz: 16000 bytes a second
    Bytes two = WavHeader(mono8k, 36 + 32000, 32000);
    two.resize(two.size() + 32000, 0);
    ASSERT_TRUE(SoundSeconds(two));
    EXPECT_DOUBLE_EQ(*SoundSeconds(two), 2.0);
    // A data chunk claiming two hours in a short file is as long as its bytes.
    Bytes claims = WavHeader(mono8k, 0xFFFFFFF0u, 16000u * 7200u);
    claims.resize(claims.size() + 8000, 0);
    EXPECT_DOUBLE_EQ(*SoundSeconds(claims), 0.5);
    // A zero byte rate or no data chunk gives no length.
    Bytes noRate = two;
    for (int k = 28; k < 32; ++k) noRate[k] = 0;
    EXPECT_FALSE(SoundSeconds(noRate));
    Bytes headerOnly(two.begin(), two.begin() + 36);
    EXPECT_FALSE(SoundSeconds(headerOnly));
}

TEST(SoundSeconds, MpegFramesCountedByTheirHeaders) {
    struct Case {
        const char* what;
        Bytes bytes;
        double seconds;
    } cases[] = {
        {"MPEG 1 layer III 128 kbit/s 44.1 kHz", MpegFrames(0xFB, 0x90, 417, 100), 100 * 1152 / 44100.0},
        {"MPEG 1 layer III 32 kbit/s 48 kHz", MpegFrames(0xFB, 0x14, 96, 25000), 600.0},
        {"MPEG 2.5 layer III 8 kbit/s 8 kHz", MpegFrames(0xE3, 0x18, 72, 1000), 72.0},
        {"MPEG 1 layer II 32 kbit/s 32 kHz", MpegFrames(0xFD, 0x18, 144, 10), 10 * 1152 / 32000.0},
        {"MPEG 1 layer I 32 kbit/s 32 kHz", MpegFrames(0xFF, 0x18, 48, 10), 10 * 384 / 32000.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(SoundSeconds(c.bytes));
        EXPECT_NEAR(*SoundSeconds(c.bytes), c.seconds, 1e-6);
    }
    // An ID3v2 tag in front is skipped; bytes without a frame give no length.
    Bytes tagged = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 20};
    tagged.resize(30, 0xFF);
    Bytes frames = MpegFrames(0xFB, 0x90, 417, 3);
    tagged.insert(tagged.end(), frames.begin(), frames.end());
    EXPECT_NEAR(*SoundSeconds(tagged), 3 * 1152 / 44100.0, 1e-6);
    EXPECT_FALSE(SoundSeconds(Bytes(1000, 0x00)));
    EXPECT_FALSE(SoundSeconds(Bytes{}));
}

TEST(SoundSeconds, AgreesWithTheDecodedLengthOfAnEncodedClip) {
    auto clip = AudioClip::Create("c", 44100 * 3, 1, 44100);
    Bytes wav = clip->EncodeWav();
    ASSERT_TRUE(SoundSeconds(wav));
    EXPECT_NEAR(*SoundSeconds(wav), clip->length(), 1e-6);
}

}  // namespace
}  // namespace mj::test
