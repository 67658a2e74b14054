// AudioSetting: the settings panel's music, effect and voice toggles, stored in the preferences and applied through the audio controller.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace mj {

class Toggle;

// Wire the toggles' changes to SetBGM, SetAudio and SetSEX (WireToggles does).
// Main thread only.
class AudioSetting : public Component {
public:
    Handle<Toggle> bgmtoggle;
    Handle<Toggle> aduiotoggle;
    Handle<Toggle> isfemaleToggle;
    Handle<Toggle> ismaleToggle;

    // Sets the toggles from OnlineGameInfo (without running their listeners).
    void OnEnable() override;

    // Toggle handlers; the argument is not read, the toggle's own state is.
    // Without an audio controller: "nomaanger" is logged and nothing is stored.
    void SetBGM(bool enabled);
    void SetAudio(bool enabled);
    // Stores the female toggle's state and makes it the voice choice.
    void SetSEX();

    // Adds the handlers to the four toggles' onValueChanged.
    void WireToggles();
};

}  // namespace mj
