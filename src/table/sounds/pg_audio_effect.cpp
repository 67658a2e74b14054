/*
 * Plays the draw click and the spoken calls. The pgAudio hook delivers a method name, PlayByName
 * turns it into a member call, and the calls other than PlayCatch go through PlayVoice to choose a
 * voice. LoadShippedClips fills the clip fields that these calls read.
 */
#include "table/sounds/pg_audio_effect.h"

#include "platform/core/log.h"
#include "shared/online_game_info.h"
#include "table/base/table_hooks.h"

namespace mj {

PGAudioEffect* PGAudioEffect::_instance = nullptr;

void PGAudioEffect::Awake() {
    if (_instance) return;
    _instance = this;
    // The lambda captures nothing and looks up _instance on each call, so it holds no pointer that
    // could outlive the object.
    TableHooks::pgAudio.Set([](const std::string& method) {
        if (_instance) _instance->PlayByName(method);
    });
}

void PGAudioEffect::OnDestroy() {
    TableSoundPlayer::OnDestroy();
    // The base teardown above runs for a duplicate too, but only the registered instance may drop
    // the hook.
    if (_instance != this) return;
    _instance = nullptr;
    TableHooks::pgAudio.Clear();
}

bool PGAudioEffect::PlayByName(const std::string& method) {
    // Names are compared exactly, case included: "PlayZiMoHu" is found, while "PlayZimoHu" would
    // end in the warning. A new call needs a row here before the hook can reach it.
    static const std::pair<const char*, void (PGAudioEffect::*)()> calls[] = {
        {"PlayCatch", &PGAudioEffect::PlayCatch},     {"PlayPeng", &PGAudioEffect::PlayPeng},
        {"PlayGang", &PGAudioEffect::PlayGang},       {"PlayAnGang", &PGAudioEffect::PlayAnGang},
        {"PlayZimoGang", &PGAudioEffect::PlayZimoGang}, {"PlayTing", &PGAudioEffect::PlayTing},
        {"PlayHu", &PGAudioEffect::PlayHu},           {"PlayZiMoHu", &PGAudioEffect::PlayZiMoHu},
    };
    for (const auto& [name, fn] : calls) {
        if (method == name) {
            (this->*fn)();
            return true;
        }
    }
    Log::Warning("no table sound " + method);
    return false;
}

void PGAudioEffect::PlayVoice(const std::shared_ptr<AudioClip>& female, const std::shared_ptr<AudioClip>& male) {
    // The voice is read at each call, so a changed setting applies from the next sound without
    // reloading clips.
    PlayOnce(OnlineGameInfo::femaleAudio.load() ? female : male);
}

void PGAudioEffect::PlayCatch() { PlayOnce(catchCardClip); }
void PGAudioEffect::PlayPeng() { PlayVoice(pengFemale, peng); }
void PGAudioEffect::PlayGang() { PlayVoice(gangFemale, gang); }
void PGAudioEffect::PlayAnGang() { PlayVoice(anGangFemale, anGang); }
void PGAudioEffect::PlayZimoGang() { PlayVoice(zimoGangFemale, zimoGang); }
void PGAudioEffect::PlayTing() { PlayVoice(tingFemale, ting); }
void PGAudioEffect::PlayHu() { PlayVoice(huFemale, hu); }
void PGAudioEffect::PlayZiMoHu() { PlayVoice(zimohuFemale, zimohu); }

void PGAudioEffect::LoadShippedClips() {
    catchCardClip = Clip("catchCard");
    struct Pair {
        std::shared_ptr<AudioClip>* male;
        std::shared_ptr<AudioClip>* female;
        const char* name;
    };
    // Each row ties two fields to one base name: "peng" loads into peng, and "pengFemale" into
    // pengFemale. The male field comes first, the reverse of PlayVoice's parameters.
    const Pair pairs[] = {{&peng, &pengFemale, "peng"},       {&gang, &gangFemale, "gang"},
                          {&hu, &huFemale, "hu"},             {&zimohu, &zimohuFemale, "zimohu"},
                          {&anGang, &anGangFemale, "anGang"}, {&zimoGang, &zimoGangFemale, "zimoGang"},
                          {&ting, &tingFemale, "ting"}};
    for (const Pair& p : pairs) {
        *p.male = Clip(p.name);
        *p.female = Clip(std::string(p.name) + "Female");
    }
}

}  // namespace mj
