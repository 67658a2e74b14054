// PGAudioEffect: the draw click and the spoken calls of melds, ready hands and wins, in the chosen voice.
#pragma once

#include <memory>
#include <string>

#include "table/sounds/table_sound_player.h"

namespace mj {

// Singleton (`_instance`, the first that wakes). Each call plays the female
// clip when OnlineGameInfo::femaleAudio is set, else the male one; muted by
// the effect switch and the duck. Main thread only.
class PGAudioEffect : public TableSoundPlayer {
public:
    static PGAudioEffect* _instance;

    std::shared_ptr<AudioClip> catchCardClip;
    std::shared_ptr<AudioClip> peng, gang, hu, zimohu, anGang, zimoGang, ting;
    std::shared_ptr<AudioClip> pengFemale, gangFemale, huFemale, zimohuFemale, anGangFemale, zimoGangFemale,
        tingFemale;

    PGAudioEffect() : TableSoundPlayer(true, "no manger") {}

    void Awake() override;
    void OnDestroy() override;

    void PlayCatch();   // a draw (one voice only)
    void PlayPeng();    // pung
    void PlayGang();    // exposed kong
    void PlayAnGang();  // concealed kong
    void PlayZimoGang();  // added kong
    void PlayTing();    // ready declaration
    void PlayHu();      // win on another player's tile
    void PlayZiMoHu();  // self-drawn win
    // One of the calls above by its name ("PlayPeng", ...); false (logged) for another name.
    bool PlayByName(const std::string& method);

    // Every clip from the streaming assets, under its field's name ("peng", "pengFemale", ...).
    void LoadShippedClips();

private:
    void PlayVoice(const std::shared_ptr<AudioClip>& female, const std::shared_ptr<AudioClip>& male);
};

}  // namespace mj
