// The voice button end to end: hold, slide off, release; the WAV upload checked by the loopback HTTP server.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "device/audio/from_audio_clip_length.h"
#include "device/audio/microphone_manager.h"
#include "device/audio/record_btn.h"
#include "device/audio/recording_progress_image.h"
#include "device/audio/upload_file.h"
#include "platform/audio/microphone.h"
#include "platform/data/resources.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_builder.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"
#include "support/harness.h"
#include "support/http_server.h"
#include "table/base/table_hooks.h"

namespace mj::test {
namespace {

// Reads four bytes as a little-endian number, starting from the highest at at + 3: the bytes 0C 00
// 00 00 give 12. The cast to an unsigned byte keeps values from 0x80 up from being sign-extended
// into the bits above. The caller must make sure that at + 3 lies inside the string.
std::uint32_t U32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(b[at + i]);
    return v;
}
// Little-endian as well: FF 7F gives 0x7FFF, or 32767. Samples are read with it and then cast to a
// signed 16-bit value by the caller.
std::uint16_t U16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | (static_cast<std::uint8_t>(b[at + 1]) << 8));
}

TEST(FromAudioClipLength, HeaderSizesCountEveryChannelAndSamplesAreClamped) {
    // 4 stereo frames; the loud ones are clamped to full scale, not wrapped.
    auto clip = AudioClip::FromSamples("c", {0.5f, -0.5f, 2.0f, -3.0f, 1.0f, -1.0f, 0.0f, 0.25f}, 2, 8000).value();
    Bytes wav = FromAudioClipLength(clip, 0.75f);  // trunc(4 x 0.75) = 3 frames
    std::string b(wav.begin(), wav.end());
    // 3 frames of 2 channels at 2 bytes make 12 bytes after the 44-byte header, 56 in all.
    // Asserted first, since the reads below index into the string.
    ASSERT_EQ(b.size(), 44u + 3 * 2 * 2);
    EXPECT_EQ(b.substr(0, 4), "RIFF");
    // The RIFF size leaves out the first 8 bytes, so 56 bytes in total are recorded as 48.
    EXPECT_EQ(U32(b, 4), b.size() - 8);
    EXPECT_EQ(U16(b, 22), 2);         // channels
    EXPECT_EQ(U32(b, 24), 8000u);     // rate
    // One frame is 2 channels x 2 bytes = 4 bytes, so the rate is 32000 bytes a second. Counting a
    // single channel would give 16000.
    EXPECT_EQ(U32(b, 28), 8000u * 4);  // byte rate
    EXPECT_EQ(U16(b, 32), 4);         // block align
    EXPECT_EQ(U16(b, 34), 16);
    EXPECT_EQ(b.substr(36, 4), "data");
    EXPECT_EQ(U32(b, 40), 12u);
    // Samples are scaled by 32767 and rounded: 0.5 gives 16383.5, stored as 16384. 2.0 and -3.0
    // are first clamped to 1 and -1, so the lowest value is -32767 and not -32768. The fourth
    // frame is cut off by the share.
    const std::int16_t expected[] = {16384, -16384, 32767, -32767, 32767, -32767};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(static_cast<std::int16_t>(U16(b, 44 + 2 * i)), expected[i]) << i;
}

// A share of 5 counts as 1 and keeps all 10 samples, 20 bytes. A share of -1 counts as 0 and
// leaves a header with no data. A null clip gives no bytes at all, not even a header.
TEST(FromAudioClipLength, ShareOutsideZeroToOneIsClamped) {
    auto clip = AudioClip::FromSamples("c", std::vector<float>(10, 0.1f), 1, 8000).value();
    EXPECT_EQ(FromAudioClipLength(clip, 5.0f).size(), 44u + 20);
    EXPECT_EQ(FromAudioClipLength(clip, -1.0f).size(), 44u);
    EXPECT_TRUE(FromAudioClipLength(nullptr, 0.5f).empty());
}

class VoiceButton : public ::testing::Test {
protected:
    VoiceButton() {
        ConstInfo::ResetForTests();
        OnlineGameInfo::ResetForTests();
        TableHooks::ResetForTests();
        Microphone::UseFake();
        // Takes the place of the controller's duck and only records the requested seconds. The
        // lambda holds this fixture's address, so the destructor has to reset the hooks.
        TableHooks::pauseOtherAudio.Set([this](float s) { ducks.push_back(s); });
        ConstInfo::ip = "127.0.0.1";
        ConstInfo::servletPort = http.port();
        OnlineGameInfo::uid = 1234;
        OnlineGameInfo::token = std::string("tok");
        OnlineGameInfo::creatRoom = std::string("room_1234");
        // Answers the upload path, so that an upload can finish on the button's side as well as
        // arrive at the server.
        http.ServeText("/gameLzMahjong/UploadMp3", "ok");

        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        Image* image = ui::Picture("voice", canvas, {500, -200}, {80, 80}, Resources::LoadSprite("ui/circle"),
                                   Image::Type::Simple, true);
        button = image->gameObject()->AddComponent<recordBtn>();
        upload = image->gameObject()->AddComponent<UploadFile>();
        // The blanks are deliberate: the upload test expects the file name "talk.wav", so they
        // have to be trimmed before sending.
        upload->fileName = "  talk.wav ";
        GameObject* panel = ui::Make("recordingPanel", canvas, {0, 0}, {300, 200});
        button->recordingPanel = panel;
        button->infoTxt = ui::Label("info", panel, {0, -60}, {300, 40}, "", 20, Color::Rgb(0xFFFFFF));
        button->recordingObj = ui::Make("recordingObj", panel, {0, 20}, {60, 60});
        button->cancelObj = ui::Make("cancelObj", panel, {0, 20}, {60, 60});
        Image* ring = ui::Picture("ring", canvas, {0, 0}, {120, 120}, Resources::LoadSprite("ui/circle"),
                                  Image::Type::Filled, false);
        ring->gameObject()->AddComponent<RecordingProgressImage>()->image = ring;
        button->countDownImage = ring;
        // The panel and the ring start hidden, as they are when nobody is recording.
        panel->SetActive(false);
        ring->gameObject()->SetActive(false);
        h.Frames(1);
        // Pointer events are sent to the button's position, which is read only after a frame has
        // run on the finished canvas.
        Vec3 c = image->gameObject()->position();
        at = {c.x, c.y};
    }
    // The microphone manager and its device list are static. An existing manager is destroyed and
    // the list emptied, so that the next test does not inherit devices found in this one.
    ~VoiceButton() override {
        if (MicrophoneManager::m_instance) DestroyImmediate(MicrophoneManager::m_instance->gameObject());
        MicrophoneManager::micArray.clear();
        TableHooks::ResetForTests();
    }

    void Press() {
        EventSystem::Get().PointerDown(at);
        h.Frames(1);
    }
    void Release() {
        EventSystem::Get().PointerUp(at);
        h.Frames(1);
    }
    // Holds the button for `seconds` of game time and lets go.
    void Hold(double seconds) {
        Press();
        // Press has already used one frame, so that much is taken off to bring the whole hold to
        // the requested seconds.
        h.Advance(seconds - Harness::kFrame);
        Release();
    }
    // Steps frames with the clock held (the upload is stepped by frames) until the server has `n` uploads.
    bool Uploaded(std::size_t n = 1, double wallSeconds = 3.0) {
        // Stops early once enough requests have arrived and returns false when the wait runs out.
        // Tests that expect no upload use the false result with a short wait of 0.5 s.
        return h.Await([&] { return http.RequestsTo("/gameLzMahjong/UploadMp3").size() >= n; }, wallSeconds);
    }

    Harness h;
    TestHttpServer http;
    recordBtn* button = nullptr;
    UploadFile* upload = nullptr;
    Vec2 at;
    std::vector<float> ducks;
};

TEST_F(VoiceButton, AThreeSecondHoldUploadsAnExactWav) {
    Hold(3.0);
    ASSERT_TRUE(Uploaded());
    // The server can have the request before the client has handled its answer, so the finished
    // count is awaited separately.
    ASSERT_TRUE(h.Await([&] { return upload->uploadsFinished == 1; }));
    auto requests = http.RequestsTo("/gameLzMahjong/UploadMp3");
    ASSERT_EQ(requests.size(), 1u);
    const RecordedRequest& r = requests[0];
    // The part is asserted before it is dereferenced, since a form without it gives a null
    // pointer.
    ASSERT_NE(r.Part("uid"), nullptr);
    EXPECT_EQ(r.Part("uid")->content, "1234");
    EXPECT_EQ(r.Part("token")->content, "tok");
    EXPECT_EQ(r.Part("room")->content, "room_1234");
    const RecordedPart* wav = r.Part("wav");
    ASSERT_NE(wav, nullptr);
    EXPECT_EQ(wav->filename, "talk.wav");
    const std::string& b = wav->content;
    // 3 s of the 10 s clip: trunc(441000 x 0.3), about 132300 mono samples.
    ASSERT_GT(b.size(), 44u);
    const std::size_t n = (b.size() - 44) / 2;
    // The share is a float, so truncating 441000 x 0.3 may land one sample beside 132300.
    EXPECT_NEAR(static_cast<double>(n), 132300.0, 1.0);
    EXPECT_EQ(U32(b, 4), b.size() - 8);
    EXPECT_EQ(U16(b, 22), 1);
    EXPECT_EQ(U32(b, 24), 44100u);
    EXPECT_EQ(U32(b, 40), 2 * n);
    // The samples are the fake microphone's tone from the start of the clip.
    FakeMicrophoneOptions tone;
    // With n at least 132299, index 132298 is the last one sure to exist. The indexes cover the
    // start, the inside and the end of the recording.
    for (long i : {0L, 1L, 100L, 132298L}) {
        auto s = static_cast<std::int16_t>(U16(b, 44 + 2 * i));
        EXPECT_NEAR(s, FakeMicrophone::Sample(tone, i, 44100) * 32767, 1.0) << i;
    }
    EXPECT_FALSE(Microphone::IsRecording(""));
    EXPECT_TRUE(h.log().Contains("语音发送"));
    // One press asks for one duck of 10 s, the full length of the clip being recorded.
    EXPECT_EQ(ducks, std::vector<float>{10.0f});
    EXPECT_FALSE(button->recordingPanel->activeSelf());
}

// One hold that must not lead to an upload. An empty log text means that no particular message is
// expected.
struct NothingSent {
    const char* name;
    double seconds;
    const char* log;
};

class VoiceButtonNothingSent : public VoiceButton, public ::testing::WithParamInterface<NothingSent> {};

TEST_P(VoiceButtonNothingSent, StopsTheMicrophoneAndSendsNothing) {
    Hold(GetParam().seconds);
    EXPECT_FALSE(Uploaded(1, 0.5));
    EXPECT_FALSE(Microphone::IsRecording(""));
    // Looks at the first character of the text, so the empty string skips the check.
    if (*GetParam().log) {
        EXPECT_TRUE(h.log().Contains(GetParam().log));
    }
    EXPECT_FALSE(h.log().Contains("语音发送"));
}

// 0.8 s is below the shortest hold that is sent, and 11 s goes past the 10 s clip. Only the long
// one is expected to leave a message. The lambda turns the name field into the test's name.
INSTANTIATE_TEST_SUITE_P(Holds, VoiceButtonNothingSent,
                         ::testing::Values(NothingSent{"TooShort", 0.8, ""},
                                           NothingSent{"TooLong", 11.0, "语音过长不能发送"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VoiceButton, SlidingOffCancelsAndComingBackStillSends) {
    Press();
    h.Advance(1.0);
    // The button is 80 wide, so a point 300 from its centre is outside it. The recording goes on
    // meanwhile; only the permission to send is withdrawn.
    EventSystem::Get().PointerMove({at.x + 300, at.y});
    h.Frames(1);
    EXPECT_FALSE(button->canSend);
    EXPECT_EQ(button->infoTxt->text(), "松开手指，取消发送");
    EXPECT_TRUE(button->cancelObj->activeSelf());
    EventSystem::Get().PointerMove(at);
    h.Frames(1);
    EXPECT_EQ(button->infoTxt->text(), "手指上滑，取消发送");
    // The recording was not restarted by the slide, so about 2 s have been held by the release,
    // enough to be sent.
    h.Advance(1.0);
    Release();
    EXPECT_TRUE(Uploaded());

    // Off the button at release: cancelled, and the microphone stops.
    Press();
    h.Advance(2.0);
    EventSystem::Get().PointerMove({at.x + 300, at.y});
    h.Frames(1);
    EventSystem::Get().PointerUp({at.x + 300, at.y});
    h.Frames(1);
    EXPECT_TRUE(h.log().Contains("结束录音取消发送"));
    EXPECT_FALSE(Microphone::IsRecording(""));
    // The first half of the test has already produced one upload, so a second one is what must not
    // appear.
    EXPECT_FALSE(Uploaded(2, 0.5));
    EXPECT_EQ(button->countDownImage->fillAmount(), 0.0f);  // the ring empties when hidden
}

TEST_F(VoiceButton, NoMicrophoneSaysSoAndSendsNothing) {
    // Replaces the fixture's fake microphone by one with an empty device list.
    Microphone::UseFake(FakeMicrophoneOptions{{}, 440, 0.5f});
    Hold(3.0);
    EXPECT_TRUE(h.log().Contains("no mic device"));
    EXPECT_GE(h.log().Count("No Record Device!"), 1);
    EXPECT_EQ(button->infoTxt->text(), recordBtn::kNoDeviceText);
    EXPECT_FALSE(Uploaded(1, 0.5));
}

// A device that opens but never hears anything.
class DeafMicrophone : public MicrophoneBackend {
    // Opening succeeds and every read returns 0 samples, so the fault shows only as time passing
    // without sound, not as an error.
    struct Stream : CaptureStream {
        std::size_t Read(std::vector<float>&) override { return 0; }
    };

public:
    const char* name() const override { return "deaf"; }
    std::vector<std::string> Devices() override { return {"Deaf"}; }
    Result<std::unique_ptr<CaptureStream>> Open(const std::string&, int, std::size_t) override {
        return std::unique_ptr<CaptureStream>(new Stream);
    }
};

TEST_F(VoiceButton, ADeviceThatNeverDeliversTimesOutAsNoDevice) {
    Microphone::UseBackend(std::make_unique<DeafMicrophone>());
    Press();
    // The recording counts as started as soon as the device has opened, although no sample has
    // come.
    EXPECT_TRUE(Microphone::IsRecording(""));
    // Goes 0.1 s past the limit for the first sample, at which the manager gives up and stops the
    // microphone.
    h.Advance(MicrophoneManager::kFirstSampleSeconds + 0.1);
    EXPECT_FALSE(Microphone::IsRecording(""));
    EXPECT_TRUE(h.log().Contains("No Record Device!"));
    EXPECT_EQ(button->infoTxt->text(), recordBtn::kNoDeviceText);
    // The finger stays down after the timeout. By the release the hold is long enough for a normal
    // message, yet nothing may be sent.
    h.Advance(2.0);
    Release();
    EXPECT_FALSE(Uploaded(1, 0.5));
}

}  // namespace
}  // namespace mj::test
