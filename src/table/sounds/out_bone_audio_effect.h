// OutBoneAudioEffect: speaks the name of each discarded tile (muted by the effect switch and the duck).
#pragma once

#include <string>

#include "table/sounds/table_sound_player.h"

namespace mj {

// Singleton (`_instance`, the first that wakes). Main thread only.
class OutBoneAudioEffect : public TableSoundPlayer {
public:
    static OutBoneAudioEffect* _instance;

    OutBoneAudioEffect() : TableSoundPlayer(true, "no manger") {}

    void Awake() override;
    void OnDestroy() override;

    // AudioMJResources::GetClip(audioname), once; nothing without the tile table.
    void PlayAudioByName(const std::string& audioname);
};

}  // namespace mj
