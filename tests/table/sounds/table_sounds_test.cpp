// The table's sound players on the null audio output: the tile voices and their fallback, the calls, the effect switch and the duck, on the virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/audio/audio_controller_manager.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "shared/online_game_info.h"
#include "support/harness.h"
#include "table/base/table_hooks.h"
#include "table/sounds/audio_mj_resources.h"
#include "table/sounds/game_audio_effect.h"
#include "table/sounds/out_bone_audio_effect.h"
#include "table/sounds/pg_audio_effect.h"
#include "table/sounds/quick_chat_effect.h"

namespace mj::test {
namespace {

// Plays the table's sounds on a null audio output and reads back which clips were started, when
// and at what volume. The fixture builds the controller and the players by hand, gives them flat
// tones whose names identify them, and lets one frame pass. Tests then call a player directly or
// go through TableHooks, and compare clip names. Silence is judged by volume: Heard and HeardAny
// count only plays above 0. Ducks end by game time, so tests move the clock with h.Advance.
std::shared_ptr<AudioClip> Tone(const std::string& name, float seconds = 0.5f) {
    return AudioClip::FromSamples(name, std::vector<float>(static_cast<std::size_t>(seconds * 8000), 0.25f), 1, 8000)
        .value();
}

// Passing false leaves `controller` null, so tests on such a fixture must not dereference it.
class TableSounds : public ::testing::Test {
protected:
    explicit TableSounds(bool withController = true) {
        // These settings and hooks are static and outlive a test. Resetting them first keeps a
        // voice or switch chosen by an earlier test from leaking into this one.
        OnlineGameInfo::ResetForTests();
        ConnectionHooks::ResetForTests();
        TableHooks::ResetForTests();
        out = &Audio::UseNullOutput();
        if (withController) {
            controller = GameObject::Create("AudioController")->AddComponent<AudioControllerManager>();
        }
        GameObject* sounds = GameObject::Create("TableSounds");
        res = sounds->AddComponent<AudioMJResources>();
        // The name "12" appears twice on purpose: a lookup has to stop at the first entry. That
        // entry's female clip also serves as the fallback, so the order of this list matters.
        res->clipResource = {{"12", Tone("man12"), Tone("female12")},
                             {"5", Tone("man5"), Tone("female5")},
                             {"12", Tone("man12b"), Tone("female12b")}};
        outBone = GameObject::Create("OutBone", sounds)->AddComponent<OutBoneAudioEffect>();
        pg = GameObject::Create("PG", sounds)->AddComponent<PGAudioEffect>();
        pg->catchCardClip = Tone("catch");
        pg->peng = Tone("peng");
        pg->pengFemale = Tone("pengFemale");
        pg->gang = Tone("gang");
        pg->gangFemale = Tone("gangFemale");
        pg->anGang = Tone("anGang");
        pg->anGangFemale = Tone("anGangFemale");
        pg->zimoGang = Tone("zimoGang");
        pg->zimoGangFemale = Tone("zimoGangFemale");
        pg->ting = Tone("ting");
        pg->tingFemale = Tone("tingFemale");
        pg->hu = Tone("hu");
        pg->huFemale = Tone("huFemale");
        pg->zimohu = Tone("zimohu");
        pg->zimohuFemale = Tone("zimohuFemale");
        game = GameObject::Create("Game", sounds)->AddComponent<GameAudioEffect>();
        game->gameend = Tone("gameend", 2.0f);
        game->gameendhuangpai = Tone("gameendhuangpai", 1.5f);
        chat = GameObject::Create("Chat", sounds)->AddComponent<QuickChatEffect>();
        chat->chatResource = {{Tone("q0"), Tone("q0f"), "快点吧"}, {Tone("q1"), Tone("q1f"), "大家好"}};
        // The clips are assigned before this frame, so the players are complete when the engine
        // first steps them.
        h.Frames(1);
    }
    // The body runs before the members are destroyed, so the hooks are cleared while the harness
    // `h` still exists.
    ~TableSounds() override {
        TableHooks::ResetForTests();
        ConnectionHooks::ResetForTests();
    }

    // Plays of `clip` that can be heard (volume above 0).
    int Heard(const std::string& clip) const {
        int n = 0;
        // Plays accumulate until out->Clear(), so a later count in the same test includes the
        // earlier audible ones.
        for (const AudioEvent& e : out->Plays(clip)) n += e.volume > 0 ? 1 : 0;
        return n;
    }
    int HeardAny() const {
        int n = 0;
        for (const AudioEvent& e : out->Plays()) n += e.volume > 0 ? 1 : 0;
        return n;
    }

    // Declared first, so it is ready before the constructor body creates objects and is destroyed
    // after the raw pointers below, which own nothing.
    Harness h;
    NullAudioOutput* out = nullptr;
    AudioControllerManager* controller = nullptr;
    AudioMJResources* res = nullptr;
    OutBoneAudioEffect* outBone = nullptr;
    PGAudioEffect* pg = nullptr;
    GameAudioEffect* game = nullptr;
    QuickChatEffect* chat = nullptr;
};

TEST_F(TableSounds, TileVoiceByCodeAndVoiceWithTheFirstFemaleClipAsFallback) {
    struct Case {
        const char* code;
        bool female;
        const char* clip;
    };
    // "99" and the empty code match no entry, so even with the male voice chosen they give
    // "female12".
    const Case cases[] = {
        {"12", false, "man12"},  {"12", true, "female12"},  // the first entry of that name
        {"5", false, "man5"},    {"99", false, "female12"},  // no entry: the first entry's female clip
        {"99", true, "female12"}, {"", false, "female12"},
    };
    for (const Case& c : cases) {
        OnlineGameInfo::femaleAudio = c.female;
        auto clip = res->GetClip(c.code);
        ASSERT_NE(clip, nullptr) << c.code;
        EXPECT_EQ(clip->name(), c.clip) << c.code << (c.female ? " female" : " male");
    }
    // Without entries there is no first one to fall back on, so the lookup gives null and the
    // player has to cope with it.
    res->clipResource.clear();
    EXPECT_EQ(res->GetClip("12"), nullptr);
    out->Clear();
    outBone->PlayAudioByName("12");
    EXPECT_TRUE(out->Plays().empty());  // an empty table plays nothing
}

TEST_F(TableSounds, CallsPlayTheChosenVoiceThroughTheSeatHooks) {
    struct Case {
        const char* method;
        const char* male;
        const char* female;
    };
    // The hook receives the call as a string, so these names must match what the player accepts.
    // PlayCatch has one clip for both voices.
    const Case cases[] = {
        {"PlayPeng", "peng", "pengFemale"},         {"PlayGang", "gang", "gangFemale"},
        {"PlayAnGang", "anGang", "anGangFemale"},   {"PlayZimoGang", "zimoGang", "zimoGangFemale"},
        {"PlayTing", "ting", "tingFemale"},         {"PlayHu", "hu", "huFemale"},
        {"PlayZiMoHu", "zimohu", "zimohuFemale"},   {"PlayCatch", "catch", "catch"},
    };
    for (bool female : {false, true}) {
        OnlineGameInfo::femaleAudio = female;
        for (const Case& c : cases) {
            // Clearing before each call makes the size check below cover this call alone.
            out->Clear();
            TableHooks::pgAudio(c.method);
            auto plays = out->Plays();
            ASSERT_EQ(plays.size(), 1u) << c.method;
            EXPECT_EQ(plays[0].clip, female ? c.female : c.male) << c.method;
            EXPECT_TRUE(plays[0].oneShot);
        }
    }
    out->Clear();
    // The last loop pass left femaleAudio true, so the tile voice is the female one.
    TableHooks::outBoneAudio("5");
    ASSERT_EQ(out->Plays().size(), 1u);
    EXPECT_EQ(out->Plays()[0].clip, "female5");
}

TEST_F(TableSounds, EffectSwitchSilencesTableSoundsButNotQuickPhrases) {
    controller->SetAudio(false);
    outBone->PlayAudioByName("12");
    pg->PlayPeng();
    game->GameEnd();
    EXPECT_EQ(HeardAny(), 0);
    // Phrases are indexed from 0: the fixture has two, so 1 is the last and 2 yields no value.
    auto phrase = TableHooks::quickChatPhrase(1);
    ASSERT_TRUE(phrase.has_value());
    EXPECT_EQ(*phrase, "大家好");
    EXPECT_EQ(Heard("q1"), 1);
    EXPECT_FALSE(TableHooks::quickChatPhrase(2).has_value());  // no such phrase

    controller->SetAudio(true);
    // The "gameend" clip is 2.0 s long, so 2.1 s takes the clock just past the end of its duck.
    h.Advance(2.1);  // the hand-end sound ducked the others for its length, switched off or not
    outBone->PlayAudioByName("12");
    EXPECT_EQ(Heard("man12"), 1);
}

TEST_F(TableSounds, SoundsStartSilentWhenEffectsAreOffAtStart) {
    // The flag is written directly, not through SetAudio, so the silence must come from its value
    // and not from a switch call.
    OnlineGameInfo::playAudio = false;
    GameObject* late = GameObject::Create("LatePG");
    auto* player = late->AddComponent<PGAudioEffect>();  // not the singleton, same set-up
    player->peng = Tone("peng2");
    h.Frames(1);
    player->PlayPeng();
    EXPECT_EQ(Heard("peng2"), 0);
}

TEST_F(TableSounds, VoiceDuckSilencesTileNamesUntilItEndsWhileHandEndIsHeard) {
    // a voice message ducks for 4 s
    TableHooks::pauseOtherAudio(4.0f);
    outBone->PlayAudioByName("12");
    pg->PlayHu();
    EXPECT_EQ(Heard("man12"), 0);
    EXPECT_EQ(Heard("hu"), 0);
    // a quick phrase during it does not start a second duck
    h.Advance(1.0);
    chat->PlayAudio(chat->chatResource[0].audioClip);
    EXPECT_EQ(Heard("q0"), 1);
    // the end of a hand is heard while the names stay ducked
    game->GameEnd();
    EXPECT_EQ(Heard("gameend"), 1);
    // The clock is now at 3.9 s. The hand-end clip began at 1.0 s and lasts 2.0 s, so a duck cut
    // to its length would have ended at 3.0 s; silence here shows the first duck still holds.
    h.Advance(2.9);
    outBone->PlayAudioByName("5");
    EXPECT_EQ(Heard("man5"), 0);
    h.Advance(0.2);  // 4.1 s after the first duck
    // The silent attempt at 3.9 s added nothing to the count, so 1 means this play alone. It also
    // shows that the later sounds did not extend the duck.
    outBone->PlayAudioByName("5");
    EXPECT_EQ(Heard("man5"), 1);
    EXPECT_FALSE(controller->isPause);
}

TEST_F(TableSounds, HandEndDucksForTheClipsLength) {
    game->GameEndHuangPai();  // 1.5 s
    EXPECT_EQ(Heard("gameendhuangpai"), 1);
    EXPECT_TRUE(controller->isPause);
    pg->PlayPeng();
    EXPECT_EQ(Heard("peng"), 0);
    // 1.6 s is just past the 1.5 s clip, so the pause has to be over without any call to end it.
    h.Advance(1.6);
    EXPECT_FALSE(controller->isPause);
    pg->PlayPeng();
    EXPECT_EQ(Heard("peng"), 1);
}

class TableSoundsWithoutController : public TableSounds {
protected:
    TableSoundsWithoutController() : TableSounds(false) {}
};

TEST_F(TableSoundsWithoutController, LogsAndStillPlays) {
    // The counts are taken before any sound is played, so the messages come from set-up alone. The
    // search texts must keep the spelling the players log.
    EXPECT_EQ(h.log().Count("no manger"), 2);  // tile names and calls
    EXPECT_EQ(h.log().Count("nomaanger"), 1);  // hand end
    outBone->PlayAudioByName("12");
    game->GameEnd();
    EXPECT_EQ(Heard("man12"), 1);
    EXPECT_EQ(Heard("gameend"), 1);
}

TEST_F(TableSounds, DestroyedPlayersLeaveTheController) {
    EXPECT_TRUE(TableHooks::pgAudio.IsSet());
    // DestroyImmediate takes effect at once, so the hooks and listener counts can be checked
    // without stepping a frame.
    DestroyImmediate(pg->gameObject());
    DestroyImmediate(outBone->gameObject());
    EXPECT_FALSE(TableHooks::pgAudio.IsSet());
    EXPECT_FALSE(TableHooks::outBoneAudio.IsSet());
    EXPECT_EQ(PGAudioEffect::_instance, nullptr);
    // The hand-end player is still alive here, so 0 shows that it does not listen to this event,
    // which fits its being heard during a duck.
    EXPECT_EQ(controller->OnPlayerSoundEvent.count(), 0);
    EXPECT_EQ(controller->SwitchAudioEvent.count(), 1);  // the hand-end player's
}

}  // namespace
}  // namespace mj::test
