// InitAudio: copies the stored music, effect and voice switches ("BGM_Setting", "Audio_Setting", "Female_Setting") into OnlineGameInfo when the start scene starts.
#pragma once

#include "platform/core/component.h"

namespace mj {

class InitAudio : public Component {
public:
    static constexpr const char* kBgmKey = "BGM_Setting";
    static constexpr const char* kAudioKey = "Audio_Setting";
    static constexpr const char* kFemaleKey = "Female_Setting";

    // Each stored key sets its switch to (value == 1); a missing key keeps the default.
    void Start() override;
    static void LoadSwitches();
};

}  // namespace mj
