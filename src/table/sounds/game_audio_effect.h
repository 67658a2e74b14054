// GameAudioEffect: the end-of-hand and drawn-game sounds, which duck the other sounds while they play.
#pragma once

#include <memory>

#include "table/sounds/table_sound_player.h"

namespace mj {

// Singleton (`_instance`, the first that wakes). Follows the effect switch but
// not the duck. Main thread only.
class GameAudioEffect : public TableSoundPlayer {
public:
    static GameAudioEffect* _instance;

    std::shared_ptr<AudioClip> gameend;          // end of a hand
    std::shared_ptr<AudioClip> gameendhuangpai;  // a drawn game (流局)

    GameAudioEffect() : TableSoundPlayer(false, "nomaanger") {}

    void Awake() override;
    void OnDestroy() override;

    // Ducks the others for the clip's length, then plays the clip.
    void GameEnd();
    void GameEndHuangPai();

    void LoadShippedClips();  // "gameend", "gameendhuangpai"

private:
    void DuckAndPlay(const std::shared_ptr<AudioClip>& clip);
};

}  // namespace mj
