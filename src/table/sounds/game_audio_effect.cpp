/*
 * Plays the two closing sounds of a hand, both through DuckAndPlay, which signals the other sounds
 * before it starts its own.
 */
#include "table/sounds/game_audio_effect.h"

#include "table/base/table_hooks.h"

namespace mj {

GameAudioEffect* GameAudioEffect::_instance = nullptr;

void GameAudioEffect::Awake() {
    if (!_instance) _instance = this;
}

void GameAudioEffect::OnDestroy() {
    TableSoundPlayer::OnDestroy();
    if (_instance == this) _instance = nullptr;
}

void GameAudioEffect::DuckAndPlay(const std::shared_ptr<AudioClip>& clip) {
    // A null clip still reaches the hook, with a length of 0.
    TableHooks::pauseOtherAudio.CallIfSet(clip ? clip->length() : 0.0f);
    PlayOnce(clip);
}

void GameAudioEffect::GameEnd() { DuckAndPlay(gameend); }
void GameAudioEffect::GameEndHuangPai() { DuckAndPlay(gameendhuangpai); }

void GameAudioEffect::LoadShippedClips() {
    gameend = Clip("gameend");
    gameendhuangpai = Clip("gameendhuangpai");
}

}  // namespace mj
