// The sounds of a recorded hand in the client's table scene on the null audio output: discard voices, the pung, the win, the hand end and the timer's tick at their game times; silent with the effect switch off; ducked by a voice message.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/table_scene.h"
#include "device/audio/audio_controller_manager.h"
#include "platform/audio/audio_output.h"
#include "platform/core/files.h"
#include "table/base/table_hooks.h"
#include "table/result_fixture.h"
#include "table/sounds/audio_mj_resources.h"

namespace mj::test {
namespace {

struct Heard {
    std::string clip;
    double time;
};

class HandSounds : public QuietTable {
protected:
    HandSounds() {
        // a short clip under every name the table plays, in an assets folder of the test
        std::vector<std::string> names = {"bgm",  "catchCard", "countdown", "gameend", "gameendhuangpai"};
        for (const char* call : {"peng", "gang", "hu", "zimohu", "anGang", "zimoGang", "ting"}) {
            names.push_back(call);
            names.push_back(std::string(call) + "Female");
        }
        for (int code = 1; code <= 42; ++code) {
            names.push_back(AudioMJResources::ManClipName(code));
            names.push_back(AudioMJResources::FemaleClipName(code));
        }
        for (const std::string& name : names) {
            float seconds = name == "gameend" ? 1.5f : name == "bgm" ? 30.0f : 0.3f;
            auto clip = AudioClip::FromSamples(name, std::vector<float>(static_cast<std::size_t>(seconds * 8000), 0.2f),
                                               1, 8000);
            std::string path = assets.File("sounds/" + name + ".wav");
            EXPECT_TRUE(Files::MakeDirectories(path.substr(0, path.rfind('/'))));
            EXPECT_TRUE(Files::WriteBytes(path, clip.value()->EncodeWav()));
        }
        Application::SetStreamingAssetsPath(assets.path());
        AudioClips::ClearCache();
        out = &Audio::UseNullOutput();
        // the table scene as the client builds it, with its audio
        h.engine().scenes().Register("game", [] { BuildTableScene(false); });
        h.engine().scenes().LoadSceneNow("game");
        h.Frames(3);
        m = UIManager::_instance;
        recording = LoadRecording("four_player_hand.txt");
    }
    ~HandSounds() override {
        Application::SetStreamingAssetsPath("");
        AudioClips::ClearCache();
    }

    // Plays the whole recording, then three more timer lines a second apart.
    void PlayHand() {
        start = h.engine().time();
        Play(recording);
        for (int count : {6, 5, 4}) {
            h.Advance(1.0);  // the previous line answers any request
            Send(R"({"method":"onShowTime","count":)" + std::to_string(count) + R"(,"pos":1,"way":1,"status":0})");
        }
        Idle(UIManager::kResultDelay);
    }

    // Every audible play since the hand started, its time from the start.
    std::vector<Heard> Audible(const std::string& prefix = "") {
        std::vector<Heard> outList;
        for (const AudioEvent& e : out->Plays()) {
            if (e.volume <= 0 || e.time < start - 1e-6) continue;
            if (e.clip == "bgm" || e.clip == "catchCard") continue;
            if (!prefix.empty() && e.clip.rfind(prefix, 0) != 0) continue;
            outList.push_back({e.clip, e.time - start});
        }
        return outList;
    }

    // The recorded time of each line of `method`.
    std::vector<std::pair<double, std::string>> Lines(const std::string& method) {
        std::vector<std::pair<double, std::string>> outList;
        for (const RecordedLine& l : recording) {
            if (MethodOf(l.line) == method) outList.push_back({l.time - recording.front().time, l.line});
        }
        return outList;
    }

    TempDir assets;
    NullAudioOutput* out = nullptr;
    std::vector<RecordedLine> recording;
    double start = 0;
};

TEST_F(HandSounds, EverySoundAtItsGameTime) {
    ASSERT_NE(AudioControllerManager::_instance, nullptr);
    PlayHand();
    // the discard voices: one per discard, when the discard is shown
    std::vector<Heard> voices = Audible("tiles/");
    auto discards = Lines("ShowUserOutBone");
    ASSERT_EQ(voices.size(), discards.size());
    for (std::size_t i = 0; i < discards.size(); ++i) {
        auto tree = wire::ParseTree(discards[i].second).value();
        EXPECT_EQ(voices[i].clip, AudioMJResources::ManClipName(tree["bone"].get<int>())) << i;
        EXPECT_NEAR(voices[i].time, discards[i].first, 0.05) << i;
    }
    std::map<std::string, std::vector<double>> calls;
    for (const Heard& hd : Audible()) {
        if (hd.clip.rfind("tiles/", 0) != 0) calls[hd.clip].push_back(hd.time);
    }
    double pung = Lines("ShowUserPG").at(0).first;
    double win = Lines("ShowUserHu").at(0).first;
    double end = Lines("onGameEnd").at(0).first;
    double last = recording.back().time - recording.front().time;
    ASSERT_EQ(calls["peng"].size(), 1u);
    EXPECT_NEAR(calls["peng"][0], pung, 0.05);
    ASSERT_EQ(calls["zimohu"].size(), 1u);  // a self-drawn win
    EXPECT_NEAR(calls["zimohu"][0], win, 0.05);
    ASSERT_EQ(calls["gameend"].size(), 1u);
    EXPECT_NEAR(calls["gameend"][0], end + UIManager::kResultDelay, 0.05);
    // the tick at counts 5 and 4, not at 6
    ASSERT_EQ(calls["countdown_tick"].size(), 2u);
    EXPECT_NEAR(calls["countdown_tick"][0], last + 2.0, 0.05);
    EXPECT_NEAR(calls["countdown_tick"][1], last + 3.0, 0.05);
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(HandSounds, SilentWhileEffectsAreOff) {
    AudioControllerManager::_instance->SetAudio(false);
    PlayHand();
    EXPECT_TRUE(Audible().empty()) << Audible().front().clip;
    AudioControllerManager::_instance->SetAudio(true);
    Send(R"({"method":"onShowTime","count":3,"pos":1,"way":1,"status":0})");
    ASSERT_EQ(Audible().size(), 1u);
    EXPECT_EQ(Audible()[0].clip, "countdown_tick");
}

TEST_F(HandSounds, VoiceMessageDucksTheTileNamesForItsSeconds) {
    // a voice message of 4 s starts with the hand's first discard
    auto discards = Lines("ShowUserOutBone");
    double first = discards.at(0).first;
    start = h.engine().time();
    std::size_t firstDiscard = 0;
    while (MethodOf(recording[firstDiscard].line) != "ShowUserOutBone") ++firstDiscard;
    Play(recording, 0, firstDiscard);
    TableHooks::pauseOtherAudio(4.0f);
    double duckStart = h.engine().time() - start;
    Play(recording, firstDiscard);
    Idle(UIManager::kResultDelay + 2.0);
    std::vector<std::string> heardTiles;
    for (const Heard& hd : Audible("tiles/")) {
        EXPECT_GE(hd.time, duckStart + 4.0 - 0.02) << hd.clip;  // none while ducked
        heardTiles.push_back(hd.clip);
    }
    int ducked = 0;
    for (const auto& d : discards) ducked += d.first < duckStart + 4.0 ? 1 : 0;
    EXPECT_GE(ducked, 2);
    EXPECT_EQ(heardTiles.size(), discards.size() - static_cast<std::size_t>(ducked));
    EXPECT_GE(first, 0.0);
    // the music went down with the duck and came back 4 s later (then again for the hand end's sound)
    std::vector<AudioEvent> music;
    for (const AudioEvent& e : out->events()) {
        if (e.kind == AudioEvent::Kind::Volume && e.clip == "bgm") music.push_back(e);
    }
    ASSERT_GE(music.size(), 4u);
    EXPECT_FLOAT_EQ(music[0].volume, 0.0f);
    EXPECT_NEAR(music[0].time - start, duckStart, 0.05);
    EXPECT_GT(music[1].volume, 0.0f);
    EXPECT_NEAR(music[1].time - music[0].time, 4.0, 0.05);
    EXPECT_FLOAT_EQ(music[2].volume, 0.0f);
    EXPECT_NEAR(music[3].time - music[2].time, 1.5, 0.05);  // the hand-end clip's length
}

}  // namespace
}  // namespace mj::test
