// SettingInit: the table's settings panel shows the music and effect switches when it starts.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace mj {

class Toggle;

class SettingInit : public Component {
public:
    Handle<Toggle> bgmToggle;
    Handle<Toggle> audioToggle;

    // bgmToggle on exactly when playBGM, audioToggle exactly when playAudio (listeners not run).
    void Start() override;
};

}  // namespace mj
