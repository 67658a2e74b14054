// Clips downloaded over HTTP from a loopback server, awaited by a task and played.
#include <gtest/gtest.h>

#include "platform/audio/audio_download.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "support/harness.h"
#include "support/http_server.h"

namespace mj {
namespace {

// Each frame is a four-byte MPEG 1 layer III header (128 kbit/s, 44.1 kHz, one channel) followed
// by zeros. A frame holds 1152 samples, so 40 frames last about 1.045 s.
std::string SilentMp3(int frames) {
    std::string out;
    for (int f = 0; f < frames; ++f) {
        // The size has to match the header: 144 * 128000 / 44100 gives 417 whole bytes without
        // padding. With another size the next header would not be where a decoder looks for it.
        std::string frame(417, '\0');
        frame[0] = '\xFF';
        frame[1] = '\xFB';
        frame[2] = '\x90';
        frame[3] = '\xC0';
        out += frame;
    }
    return out;
}

// Here a frame is one sample of a mono clip at 44.1 kHz, not an MPEG frame: 4410 makes 0.1 s.
std::string Wav(int frames) {
    auto clip = AudioClip::Create("w", frames, 1, 44100);
    Bytes b = clip->EncodeWav();
    return std::string(b.begin(), b.end());
}

// Plays a downloaded clip the way a seat plays a voice message.
class Talker : public Component {
public:
    std::string url;
    std::string error;
    bool finished = false;
    void Start() override { StartCoroutine(Talk()); }
    // Suspends until the download is done, then either keeps the error or plays the clip on the
    // AudioSource of the same object. Both paths set finished, so a test waiting for it also ends
    // when the download fails.
    Task Talk() {
        auto download = AudioDownload::Start(url, AudioFormat::Mp3);
        co_await download->Wait();
        if (!download->ok()) {
            error = download->error();
        } else {
            // The pointer is used without a null check, so the object needs an AudioSource before
            // this task gets here.
            auto* source = GetComponent<AudioSource>();
            source->SetClip(download->clip());
            source->Play();
            co_await WaitForSeconds(download->clip()->length() / 2);
        }
        finished = true;
    }
};

class AudioDownloadTest : public testing::Test {
protected:
    // Members are built in declaration order, so the harness and server exist before the null
    // output is installed. The destructor body shuts audio down while they are still alive.
    AudioDownloadTest() : out_(Audio::UseNullOutput()) {}
    ~AudioDownloadTest() override { Audio::Shutdown(); }
    test::Harness h_;
    test::TestHttpServer server_;
    NullAudioOutput& out_;
};

TEST_F(AudioDownloadTest, ADownloadedMp3PlaysInTheFrameAfterItArrives) {
    server_.ServeBytes("/gameLzMahjong/mp3/a1.mp3", SilentMp3(40), "audio/mpeg");
    GameObject* seat = GameObject::Create("PlayeMJ_node_1");
    seat->AddComponent<AudioSource>();
    auto* talker = seat->AddComponent<Talker>();
    // Setting the URL after AddComponent is early enough, because Start runs in the next frame and
    // not inside AddComponent.
    talker->url = server_.Url("/gameLzMahjong/mp3/a1.mp3");
    // Waiting for either a play or the end of the task lets a failed download show its error in
    // the next check instead of running into a timeout.
    ASSERT_TRUE(h_.Await([&] { return !out_.Plays().empty() || talker->finished; }));
    ASSERT_EQ(talker->error, "");
    auto plays = out_.Plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "a1");
    EXPECT_EQ(plays[0].source, "PlayeMJ_node_1");
    auto* source = seat->GetComponent<AudioSource>();
    float length = source->clip()->length();
    EXPECT_NEAR(length, 40 * 1152 / 44100.0, 3 * 1152 / 44100.0);
    double started = plays[0].time;
    ASSERT_TRUE(h_.StepUntil([&] { return talker->finished; }));
    // The task waits half the clip, about 0.52 s, but can resume only on a frame, hence the slack
    // of two frames.
    EXPECT_NEAR(h_.engine().time() - started, length / 2, 2 * test::Harness::kFrame);
    EXPECT_TRUE(source->isPlaying());  // the second half still plays
    EXPECT_EQ(server_.RequestsTo("/gameLzMahjong/mp3/a1.mp3").size(), 1u);
}

TEST_F(AudioDownloadTest, AClipPlayingLongerThanTheLimitIsNoClip) {
    auto clip = AudioClip::Create("w", 44100 * 20, 1, 44100);
    Bytes wav = clip->EncodeWav();
    for (int k = 28; k < 32; ++k) wav[k] = 0xFF;  // a byte rate that makes it look short
    server_.ServeBytes("/mp3/long", std::string(wav.begin(), wav.end()), "audio/wav");
    server_.ServeBytes("/mp3/short", Wav(44100 * 12), "audio/wav");
    for (const char* path : {"/mp3/long", "/mp3/short"}) {
        // The limit of 15 s lies between the two clips of 20 s and 12 s. Both bodies are WAV
        // although Mp3 is asked for, and the short one must still give a clip.
        auto download = AudioDownload::Start(server_.Url(path), AudioFormat::Mp3, {}, 15.0);
        ASSERT_TRUE(h_.Await([&] { return download->done(); })) << path;
        const bool isLong = std::string(path) == "/mp3/long";
        EXPECT_EQ(download->ok(), !isLong) << path;
        EXPECT_EQ(download->tooLong(), isLong) << path;
        // Comparing with isLong checks both directions: no clip for the long file, a clip for the
        // short one.
        EXPECT_EQ(download->clip() == nullptr, isLong) << path;
        if (isLong) {
            EXPECT_NE(download->error().find("clip too long"), std::string::npos) << download->error();
        }
    }
}

TEST_F(AudioDownloadTest, FailuresAreErrorsNotClips) {
    server_.ServeBytes("/mp3/wav", Wav(4410), "audio/wav");
    server_.ServeBytes("/mp3/junk", "this is not audio at all", "audio/mpeg");
    server_.ServeText("/mp3/gone", "missing", 404);
    struct Case {
        const char* path;
        bool ok;
        const char* errorPart;
    } cases[] = {{"/mp3/wav", true, ""}, {"/mp3/junk", false, "cannot decode"}, {"/mp3/gone", false, "404"}};
    for (auto& k : cases) {
        auto download = AudioDownload::Start(server_.Url(k.path), AudioFormat::Mp3);
        // Checked before any frame is stepped: a download that has just started is pending, with
        // neither a clip nor an error.
        EXPECT_FALSE(download->done());
        EXPECT_EQ(download->clip(), nullptr);
        EXPECT_EQ(download->error(), "");
        ASSERT_TRUE(h_.Await([&] { return download->done(); })) << k.path;
        EXPECT_EQ(download->ok(), k.ok) << k.path;
        EXPECT_EQ(download->clip() != nullptr, k.ok) << k.path;
        EXPECT_NE(download->error().find(k.errorPart), std::string::npos) << k.path << ": " << download->error();
    }
}

}  // namespace
}  // namespace mj
