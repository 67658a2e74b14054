// Clips decoded from WAV and MP3 bytes, the WAV writer, and clips by resource name.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/core/application.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/files.h"
#include "support/harness.h"
#include "support/wav_bytes.h"

#if __has_include(<sndfile.h>)
#include <dlfcn.h>
#include <sndfile.h>
// Says only that the header was there at build time. The library itself is opened at run time, so
// a test may still have to skip when this is defined.
#define MJ_TEST_HAVE_SNDFILE 1
#endif

namespace mj {
namespace {

// Reads four bytes, lowest first: 0x44 0xAC 0 0 gives 68 + 172 * 256 = 44100. The top byte is
// widened to unsigned before the shift, because 0x80 or more shifted by 24 would not fit an int.
// There is no range check, so at + 3 must lie inside `b`.
std::uint32_t Get32(const Bytes& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t Get16(const Bytes& b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)); }

// A WAV written by hand: `bits` 8, 16 or 24 integer PCM, or 32 float; the
// signal of frame i, channel c is value(i, c) in -1..1.
Bytes MakeWav(int channels, int rate, int bits, int frames, double (*value)(int, int)) {
    // The sample type follows from the width alone: 32 means float. In the loop below, any width
    // other than 32, 8 or 16 ends in the last branch and is written as three bytes.
    bool isFloat = bits == 32;
    Bytes data;
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            double v = value(i, c);
            if (isFloat) {
                float f = static_cast<float>(v);
                std::uint32_t u;
                // Copies the float's bit pattern into an integer, so that PutLe32 can write it in
                // little-endian order on any host.
                std::memcpy(&u, &f, 4);
                test::PutLe32(data, u);
            } else if (bits == 8) {
                // 8-bit WAV samples are unsigned with silence at 128: -1 becomes 1, 0 becomes 128
                // and 1 becomes 255.
                data.push_back(static_cast<std::uint8_t>(std::lround(v * 127) + 128));
            } else if (bits == 16) {
                // Going through int16 first keeps the two's complement bits: -0.5 * 32767 =
                // -16383.5 rounds to -16384 and is stored as 0xC000.
                test::PutLe16(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767))));
            } else {
                // Scaled by 2^23 - 1; the low three bytes of the two's complement value are then
                // written, lowest first.
                auto s = static_cast<std::int32_t>(std::lround(v * 8388607));
                data.push_back(static_cast<std::uint8_t>(s));
                data.push_back(static_cast<std::uint8_t>(s >> 8));
                data.push_back(static_cast<std::uint8_t>(s >> 16));
            }
        }
    }
    const auto size = static_cast<std::uint32_t>(data.size());
    // The RIFF size leaves out its own first 8 bytes, so it is 44 - 8 = 36 plus the data. For 100
    // mono frames of 16 bits that is 36 + 200 = 236.
    Bytes w = test::WavHeader({.isFloat = isFloat, .channels = channels, .rate = rate, .bits = bits}, 36 + size, size);
    w.insert(w.end(), data.begin(), data.end());
    return w;
}

// A sine shifted by one radian per channel, so swapped or merged channels show up: frame 0 is 0 in
// channel 0 and about 0.67 in channel 1. The 0.8 keeps it clear of full scale.
double Ramp(int i, int c) { return std::sin(0.01 * i + c) * 0.8; }

// `tolerance` is the error allowed per sample and depends on the bit width: one 8-bit step is
// 1/127, about 0.008, hence 1e-2, while one 16-bit step is about 0.00003.
struct WavCase {
    int channels, rate, bits, frames;
    double tolerance;
};

class WavDecodeTest : public testing::TestWithParam<WavCase> {};

TEST_P(WavDecodeTest, KeepsRateChannelsLengthAndSamples) {
    const WavCase& k = GetParam();
    auto clip = AudioClip::Decode(MakeWav(k.channels, k.rate, k.bits, k.frames, Ramp), AudioFormat::Wav, "w");
    ASSERT_TRUE(clip) << clip.error();
    const AudioClip& c = *clip.value();
    EXPECT_EQ(c.name(), "w");
    EXPECT_EQ(c.channels(), k.channels);
    EXPECT_EQ(c.frequency(), k.rate);
    EXPECT_EQ(c.samples(), k.frames);
    EXPECT_FLOAT_EQ(c.length(), static_cast<float>(k.frames) / k.rate);
    // Samples are interleaved, so channel `ch` of frame i is at i * channels + ch. Checking every
    // 97th frame covers 455 of the 44100 in the longest case.
    for (int i = 0; i < k.frames; i += 97) {
        for (int ch = 0; ch < k.channels; ++ch)
            ASSERT_NEAR(c.data()[i * k.channels + ch], Ramp(i, ch), k.tolerance) << "frame " << i << " channel " << ch;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, WavDecodeTest,
                         testing::Values(WavCase{1, 44100, 16, 44100, 1e-4},  // one second of voice
                                         WavCase{2, 22050, 16, 5513, 1e-4}, WavCase{1, 8000, 8, 800, 1e-2},
                                         WavCase{2, 48000, 24, 4800, 1e-5}, WavCase{1, 16000, 32, 1600, 1e-6}),
                         [](const testing::TestParamInfo<WavCase>& i) {
                             // Test names must be unique and hold only letters, digits and
                             // underscores; the first case becomes "16bit_1ch_44100".
                             return std::to_string(i.param.bits) + "bit_" + std::to_string(i.param.channels) + "ch_" +
                                    std::to_string(i.param.rate);
                         });

TEST(AudioClipTest, EncodeWavWritesTheCanonicalHeaderAndRoundedSamples) {
    auto clip = AudioClip::FromSamples("v", {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.7f, -3.0f, 0.25f}, 2, 44100);
    ASSERT_TRUE(clip);
    Bytes wav = clip.value()->EncodeWav();
    // Eight samples of two bytes after a 44-byte header. This is an ASSERT because the reads below
    // index up to byte 59.
    ASSERT_EQ(wav.size(), 44u + 16u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(Get32(wav, 4), wav.size() - 8);
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(Get32(wav, 16), 16u);
    EXPECT_EQ(Get16(wav, 20), 1);          // PCM
    EXPECT_EQ(Get16(wav, 22), 2);          // channels
    EXPECT_EQ(Get32(wav, 24), 44100u);     // rate
    // Each frame takes 2 channels * 2 bytes = 4 bytes, which is also the block align below.
    EXPECT_EQ(Get32(wav, 28), 44100u * 4);  // byte rate
    EXPECT_EQ(Get16(wav, 32), 4);          // block align
    EXPECT_EQ(Get16(wav, 34), 16);         // bits
    EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
    EXPECT_EQ(Get32(wav, 40), 16u);
    // × 32767 rounded to nearest (half away from zero), out-of-range values clamped.
    std::vector<std::int16_t> expected{0, 16384, -16384, 32767, -32767, 32767, -32767, 8192};
    // 0.5 * 32767 = 16383.5 becomes 16384, and 0.25 * 32767 = 8191.75 becomes 8192. 1.7 and -3.0
    // are clamped to 1 and -1 first, so the lowest value written is -32767, not -32768.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(static_cast<std::int16_t>(Get16(wav, 44 + 2 * i)), expected[i]) << "sample " << i;
}

TEST(AudioClipTest, EncodeWavRoundTripsThroughDecode) {
    std::vector<float> samples;
    for (int i = 0; i < 4410; ++i) samples.push_back(static_cast<float>(0.9 * std::sin(2 * std::numbers::pi * 440 * i / 44100)));
    // The sine peaks at 0.9, so both full-scale values are added to test the ends of the range
    // too.
    samples.push_back(1.0f);
    samples.push_back(-1.0f);
    auto clip = AudioClip::FromSamples("voice", samples, 1, 44100);
    ASSERT_TRUE(clip);
    Bytes wav = clip.value()->EncodeWav();
    // Auto leaves the decoder to recognise WAV from the bytes themselves.
    auto back = AudioClip::Decode(wav, AudioFormat::Auto, "back");
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back.value()->samples(), clip.value()->samples());
    EXPECT_EQ(back.value()->frequency(), 44100);
    EXPECT_EQ(back.value()->channels(), 1);
    // Byte equality needs decoding to undo the 32767 scale exactly. Dividing by 32768 instead
    // would bring 32767 back as 32766.
    EXPECT_EQ(back.value()->EncodeWav(), wav);  // 16-bit values survive exactly
    for (std::size_t i = 0; i < samples.size(); ++i) ASSERT_NEAR(back.value()->data()[i], samples[i], 1.0 / 32767);
}

TEST(AudioClipTest, EncodeWavOfTheFirstFramesCutsDataAndSizes) {
    auto clip = AudioClip::Create("mic", 441000, 1, 44100);  // ten seconds
    std::vector<float> ones(441000, 0.25f);
    ASSERT_TRUE(clip->SetData(ones.data(), ones.size(), 0));
    // The argument counts frames: 3 * 44100 = 132300, at two bytes each 264600 bytes of data. Both
    // size fields in the header have to follow the cut, not the full clip.
    Bytes wav = clip->EncodeWav(132300);  // a 3 s hold
    EXPECT_EQ(Get32(wav, 40), 264600u);
    EXPECT_EQ(Get32(wav, 4), 44u + 264600u - 8u);
    EXPECT_EQ(wav.size(), 44u + 264600u);
    EXPECT_EQ(clip->EncodeWav(10'000'000).size(), 44u + 882000u);  // beyond the end: the whole clip
}

TEST(AudioClipTest, SetDataAndGetDataStayInsideTheClip) {
    // Four frames of two channels, so eight floats that start at zero.
    auto clip = AudioClip::Create("c", 4, 2, 8000);
    float in[] = {1, 2, 3, 4, 5, 6};
    // The count is in floats but the offset is in frames. Offset 2 starts at float 4, which leaves
    // room for four of the six values.
    EXPECT_TRUE(clip->SetData(in, 6, 2));  // frames 2..3, the rest cut off
    EXPECT_EQ(clip->data(), (std::vector<float>{0, 0, 0, 0, 1, 2, 3, 4}));
    // Frame 5 lies past the four frames, so the call is refused rather than cut short.
    EXPECT_FALSE(clip->SetData(in, 2, 5));
    // The size of `out` sets how much is read: four floats from frame 2, which are floats 4 to 7.
    std::vector<float> out(4);
    EXPECT_TRUE(clip->GetData(out, 2));
    EXPECT_EQ(out, (std::vector<float>{1, 2, 3, 4}));
    EXPECT_FALSE(clip->GetData(out, 9));
    // Three samples cannot be split into two-channel frames, and a clip needs at least one
    // channel; both give an error instead of a clip.
    EXPECT_FALSE(AudioClip::FromSamples("odd", {1, 2, 3}, 2, 8000));
    EXPECT_FALSE(AudioClip::FromSamples("none", {}, 0, 8000));
}

// MPEG-1 layer III, 128 kbit/s, 44,100 Hz, mono, no CRC: 417-byte frames whose
// all-zero side information decodes to silence.
Bytes SilentMp3(int frames) {
    Bytes out;
    for (int f = 0; f < frames; ++f) {
        // 144 * 128000 / 44100 = 417.96, cut to 417 for a frame without padding. The rest of the
        // frame stays zero.
        Bytes frame(417, 0);
        frame[0] = 0xFF;
        frame[1] = 0xFB;
        frame[2] = 0x90;
        frame[3] = 0xC0;
        out.insert(out.end(), frame.begin(), frame.end());
    }
    return out;
}

TEST(AudioClipTest, Mp3FramesDecodeAtTheirRateAndLength) {
    auto clip = AudioClip::Decode(SilentMp3(40), AudioFormat::Mp3, "talk");
    ASSERT_TRUE(clip) << clip.error();
    EXPECT_EQ(clip.value()->frequency(), 44100);
    EXPECT_EQ(clip.value()->channels(), 1);
    // A layer III frame carries 1152 samples, so 40 frames give at most 46080. The lower bound
    // lets the decoder drop up to two frames.
    EXPECT_GE(clip.value()->samples(), 38 * 1152);
    EXPECT_LE(clip.value()->samples(), 40 * 1152);
    for (float v : clip.value()->data()) ASSERT_EQ(v, 0.0f);
}

#ifdef MJ_TEST_HAVE_SNDFILE
// Encodes a tone with the system's libsndfile (LAME inside) when it can write MP3.
Result<Bytes> EncodeMp3Tone(const std::string& path, double hz, int rate, int frames) {
    // Opening the library at run time spares the test binary a link dependency. Each failure in
    // this function returns an Error, which the caller turns into a skipped test.
    void* lib = dlopen("libsndfile.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return Error{"libsndfile is not installed"};
    // The compiler cannot check a dlsym cast, so these three pointer types have to match the
    // declarations in sndfile.h.
    auto open = reinterpret_cast<SNDFILE* (*)(const char*, int, SF_INFO*)>(dlsym(lib, "sf_open"));
    auto write = reinterpret_cast<sf_count_t (*)(SNDFILE*, const float*, sf_count_t)>(dlsym(lib, "sf_writef_float"));
    auto close = reinterpret_cast<int (*)(SNDFILE*)>(dlsym(lib, "sf_close"));
    if (!open || !write || !close) return Error{"libsndfile lacks the calls"};
    // Zeroed first, since sf_open reads this struct when writing and only three of its fields are
    // set here.
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    SNDFILE* f = open(path.c_str(), SFM_WRITE, &info);
    if (!f) return Error{"this libsndfile cannot write MP3"};
    std::vector<float> tone(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) tone[i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * hz * i / rate));
    // sf_writef_float counts frames, which equals the number of floats because the tone is mono.
    write(f, tone.data(), frames);
    // Closing finishes the file, so it has to come before the bytes are read back.
    close(f);
    return Files::ReadBytes(path);
}
#endif

TEST(AudioClipTest, EncodedMp3ToneDecodesToTheTone) {
#ifndef MJ_TEST_HAVE_SNDFILE
    GTEST_SKIP() << "no MP3 encoder here (libsndfile headers missing)";
#else
    test::TempDir dir;
    // At 44100 Hz a 441 Hz tone has exactly 100 samples per period, and 44100 frames last one
    // second.
    auto mp3 = EncodeMp3Tone(dir.File("tone.mp3"), 441.0, 44100, 44100);
    if (!mp3) GTEST_SKIP() << mp3.error();
    auto clip = AudioClip::Decode(mp3.value(), AudioFormat::Mp3, "tone");
    ASSERT_TRUE(clip) << clip.error();
    const AudioClip& c = *clip.value();
    EXPECT_EQ(c.frequency(), 44100);
    EXPECT_EQ(c.channels(), 1);
    EXPECT_NEAR(c.length(), 1.0, 0.06);  // encoder padding at most a couple of frames
    // 441 Hz: about 882 sign changes in one second.
    int crossings = 0;
    // Zero counts as positive, so each period gives two sign changes, 441 * 2 = 882 in all. The
    // margin of 40 leaves room for padding and lossy coding.
    for (std::size_t i = 1; i < c.data().size(); ++i) {
        if ((c.data()[i - 1] < 0) != (c.data()[i] < 0)) ++crossings;
    }
    EXPECT_NEAR(crossings, 882, 40);
    // The tone was written with amplitude 0.5. MP3 does not keep samples exactly, hence the wide
    // margin.
    float peak = 0;
    for (float v : c.data()) peak = std::max(peak, std::fabs(v));
    EXPECT_NEAR(peak, 0.5, 0.1);
#endif
}

TEST(AudioClipTest, BrokenSoundBytesAreErrors) {
    Bytes text{'n', 'o', 't', ' ', 'a', 'u', 'd', 'i', 'o'};
    Bytes wav = MakeWav(1, 44100, 16, 100, Ramp);
    // The 12-byte RIFF header and the 8-byte head of the fmt chunk fit into 20 bytes, so the cut
    // falls just before the first format field.
    Bytes headerOnly(wav.begin(), wav.begin() + 20);
    // Differs from a decodable WAV in the format tag alone, so a refusal can only be due to that
    // tag.
    Bytes badFormat = wav;
    badFormat[20] = 0x55;  // an unknown format tag
    struct Case {
        const char* what;
        Bytes bytes;
        AudioFormat format;
    } cases[] = {
        {"empty", {}, AudioFormat::Auto},
        {"text as MP3", text, AudioFormat::Mp3},
        {"text as WAV", text, AudioFormat::Wav},
        {"WAV cut inside fmt", headerOnly, AudioFormat::Auto},
        {"WAV of unknown format", badFormat, AudioFormat::Wav},
    };
    for (auto& k : cases) {
        auto clip = AudioClip::Decode(k.bytes, k.format, "x");
        EXPECT_FALSE(clip) << k.what;
        if (!clip) {
            EXPECT_FALSE(clip.error().empty()) << k.what;
        }
    }
}

// The decoder counts what it plays: past the limit it stops and refuses, whatever the headers claim.
TEST(AudioClipTest, ADecodeLimitRefusesWhatPlaysLongerWhateverTheHeadersSay) {
    // `seconds` is the length that really plays. For the MP3 cases it is the sum of the two counts
    // times 0.024 s: (9 + 825) * 0.024 = 20.016.
    struct Case {
        const char* what;
        Bytes bytes;
        double seconds;
    } cases[] = {
        {"WAV claiming 4 GB a second, 20 s", test::WavClaimingByteRate(20.0, 0xFFFFFFFFu), 20.0},
        {"WAV claiming 4 GB a second, 12 s", test::WavClaimingByteRate(12.0, 0xFFFFFFFFu), 12.0},
        {"MP3 with a free-format tail, 20 s", test::Mp3WithFreeFormatTail(9, 825), 20.016},
        {"MP3 with a free-format tail, 12 s", test::Mp3WithFreeFormatTail(9, 490), 11.976},
        // Ten minutes of MP3 are decoded no further than the limit.
        {"MP3 with a free-format tail, 10 min", test::Mp3WithFreeFormatTail(9, 25000), 600.216},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // MP3 is passed for the WAV cases as well, so they also rely on WAV being recognised by
        // its bytes.
        auto limited = AudioClip::Decode(c.bytes, AudioFormat::Mp3, "v", 15.0);
        if (c.seconds > 15.0) {
            ASSERT_FALSE(limited);
            EXPECT_TRUE(AudioClip::IsTooLong(limited.error())) << limited.error();
            // The message has to name the limit that was passed in, not the length of the sound.
            EXPECT_NE(limited.error().find("longer than 15 s"), std::string::npos) << limited.error();
        } else {
            ASSERT_TRUE(limited) << limited.error();
            EXPECT_NEAR(limited.value()->length(), c.seconds, 1e-3);
        }
        // The ten-minute sound is not decoded in full. The shorter ones are decoded again without
        // a limit, to show that the limit alone caused the refusal.
        if (c.seconds > 60.0) continue;
        auto whole = AudioClip::Decode(c.bytes, AudioFormat::Mp3, "v");
        ASSERT_TRUE(whole) << whole.error();
        EXPECT_NEAR(whole.value()->length(), c.seconds, 1e-3);
    }
    // An ordinary decoding error must not be taken for a sound that is too long.
    EXPECT_FALSE(AudioClip::IsTooLong("cannot decode MP3: bad frame"));
}

TEST(AudioClipTest, WavBytesAreReadAsWavEvenWhenMp3IsExpected) {
    // The voice servlet serves the uploaded WAV under "mp3/".
    auto clip = AudioClips::FromBytes(MakeWav(1, 44100, 16, 4410, Ramp), AudioFormat::Mp3, "talk");
    ASSERT_TRUE(clip) << clip.error();
    EXPECT_EQ(clip.value()->samples(), 4410);
    EXPECT_EQ(clip.value()->name(), "talk");
}

// The streaming assets path and the clip cache are global, so each test points the path at its own
// temporary folder and puts the old one back afterwards.
class AudioClipsTest : public testing::Test {
protected:
    void SetUp() override {
        oldStreaming_ = Application::streamingAssetsPath();
        Application::SetStreamingAssetsPath(dir_.path());
        ASSERT_TRUE(Files::MakeDirectories(dir_.File("sounds")));
        // Clips are cached by name, so one loaded from another folder would otherwise be returned
        // for the same name here.
        AudioClips::ClearCache();
    }
    void TearDown() override {
        AudioClips::ClearCache();
        Application::SetStreamingAssetsPath(oldStreaming_);
    }
    test::TempDir dir_;
    test::LogCapture log_;
    std::string oldStreaming_;
};

TEST_F(AudioClipsTest, LoadsWavThenMp3ByResourceName) {
    ASSERT_TRUE(Files::WriteBytes(dir_.File("sounds/12.wav"), MakeWav(1, 22050, 16, 2205, Ramp)));
    ASSERT_TRUE(Files::WriteBytes(dir_.File("sounds/peng.mp3"), SilentMp3(10)));
    // The name carries neither folder nor extension; the loader finds the file under "sounds" as
    // .wav or .mp3.
    auto tile = AudioClips::Load("12");
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->name(), "12");
    EXPECT_FLOAT_EQ(tile->length(), 0.1f);
    // Compares pointers: the second load returns the same clip object rather than an equal copy.
    EXPECT_EQ(AudioClips::Load("12"), tile);  // kept
    auto peng = AudioClips::Load("peng");
    ASSERT_TRUE(peng);
    EXPECT_EQ(peng->frequency(), 44100);
}

TEST_F(AudioClipsTest, MissingOrBrokenClipsAreLoggedAndNull) {
    // Begins like a WAV but holds no valid chunks, so the file is found and the failure comes from
    // decoding.
    ASSERT_TRUE(Files::WriteText(dir_.File("sounds/broken.wav"), "RIFF....WAVEjunk"));
    EXPECT_EQ(AudioClips::Load("99"), nullptr);
    EXPECT_TRUE(log_.Contains("audio clip not found: 99"));
    EXPECT_EQ(AudioClips::Load("broken"), nullptr);
    EXPECT_TRUE(log_.Contains("broken"));
    EXPECT_EQ(AudioClips::Load("../sounds/12"), nullptr);
    EXPECT_EQ(AudioClips::Load(""), nullptr);
}

}  // namespace
}  // namespace mj
