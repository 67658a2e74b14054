// Sound lengths read from WAV and MPEG headers, without decoding.
#include <gtest/gtest.h>

#include "platform/audio/audio_clip.h"
#include "platform/audio/sound_length.h"
#include "support/wav_bytes.h"

namespace mj::test {
namespace {


TEST(SoundSeconds, WavDataOverTheFrameRateCutToTheBytesThere) {
    WavFormat mono8k;  // 16-bit mono at 8 kHz: 16000 bytes a second
    Bytes two = WavHeader(mono8k, 36 + 32000, 32000);
    two.resize(two.size() + 32000, 0);
    ASSERT_TRUE(SoundSeconds(two));
    EXPECT_DOUBLE_EQ(*SoundSeconds(two), 2.0);
    // A data chunk claiming two hours in a short file is as long as its bytes.
    Bytes claims = WavHeader(mono8k, 0xFFFFFFF0u, 16000u * 7200u);
    claims.resize(claims.size() + 8000, 0);
    EXPECT_DOUBLE_EQ(*SoundSeconds(claims), 0.5);
    // A zero sample rate, no channel or no data chunk gives no length.
    Bytes noRate = two;
    SetLe32(noRate, 24, 0);
    EXPECT_FALSE(SoundSeconds(noRate));
    Bytes noChannel = two;
    noChannel[22] = noChannel[23] = 0;
    EXPECT_FALSE(SoundSeconds(noChannel));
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

// IMA (0x11) or MS (2) ADPCM, mono at 8 kHz, `blocks` silent blocks of 256 bytes.
Bytes AdpcmWav(std::uint32_t tag, int blocks) {
    Bytes b;
    PutTag(b, "RIFF");
    PutLe32(b, 0);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    const bool ms = tag == 2;
    PutLe32(b, ms ? 50 : 20);
    PutLe16(b, tag);
    PutLe16(b, 1);
    PutLe32(b, 8000);
    PutLe32(b, 4096);
    PutLe16(b, 256);
    PutLe16(b, 4);
    PutLe16(b, ms ? 32 : 2);
    PutLe16(b, ms ? 500 : 505);  // samples a block
    if (ms) {
        PutLe16(b, 7);
        const int coefficients[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
        for (const auto& c : coefficients) {
            PutLe16(b, static_cast<std::uint16_t>(c[0]));
            PutLe16(b, static_cast<std::uint16_t>(c[1]));
        }
    }
    PutTag(b, "data");
    PutLe32(b, 256u * blocks);
    for (int k = 0; k < blocks; ++k) {
        Bytes block(256, 0);
        if (ms) block[1] = 16;  // the first step size
        b.insert(b.end(), block.begin(), block.end());
    }
    SetLe32(b, 4, static_cast<std::uint32_t>(b.size() - 8));
    return b;
}

// Headers that claim another length than is played: the length read is what the decoder plays.
TEST(SoundSeconds, IsTheLengthTheDecoderPlaysWhateverTheHeadersClaim) {
    struct Case {
        const char* what;
        Bytes bytes;
        double seconds;
    } cases[] = {
        {"WAV claiming 4 GB a second", WavClaimingByteRate(20.0, 0xFFFFFFFFu), 20.0},
        {"WAV claiming no byte rate", WavClaimingByteRate(2.0, 0), 2.0},
        {"WAV claiming 1 byte a second", WavClaimingByteRate(2.0, 1), 2.0},
        {"IMA ADPCM WAV", AdpcmWav(0x11, 40), 40 * 505 / 8000.0},
        {"MS ADPCM WAV", AdpcmWav(2, 40), 40 * 500 / 8000.0},
        {"MP3 of a normal start and a free-format tail", Mp3WithFreeFormatTail(9, 1000), 1009 * 0.024},
        {"MP3 of free-format frames only", Mp3WithFreeFormatTail(0, 200), 200 * 0.024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(SoundSeconds(c.bytes));
        EXPECT_NEAR(*SoundSeconds(c.bytes), c.seconds, 1e-6);
        auto clip = AudioClip::Decode(c.bytes, AudioFormat::Mp3, "c");
        ASSERT_TRUE(clip) << clip.error();
        EXPECT_NEAR(clip.value()->length(), c.seconds, 1e-4);
    }
    // An hour of free-format frames after a normal start reads as an hour.
    EXPECT_NEAR(*SoundSeconds(Mp3WithFreeFormatTail(9, 150000)), 150009 * 0.024, 1e-6);
    // A free-format header with none of its stream after it counts as one frame.
    Bytes lone = MpegFrames(0xFB, 0x04, 300, 1);
    EXPECT_NEAR(*SoundSeconds(lone), 0.024, 1e-9);
}

TEST(SoundSeconds, AgreesWithTheDecodedLengthOfAnEncodedClip) {
    auto clip = AudioClip::Create("c", 44100 * 3, 1, 44100);
    Bytes wav = clip->EncodeWav();
    ASSERT_TRUE(SoundSeconds(wav));
    EXPECT_NEAR(*SoundSeconds(wav), clip->length(), 1e-6);
}

}  // namespace
}  // namespace mj::test
