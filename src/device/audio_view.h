// The audio objects of a scene: the controller and music templates that SceneInit copies, and the settings panel's audio wiring.
#pragma once

namespace mj {

class GameObject;
class SceneInit;

struct AudioTemplates {
    GameObject* controller = nullptr;  // "AudioController": AudioControllerManager
    GameObject* bgm = nullptr;         // "BGM": AudioSource of the "bgm" clip (looping) and BGMplayer
};

// Builds both templates under `parent` (an inactive object) and hands them to `init`.
AudioTemplates BuildAudioTemplates(GameObject* parent, SceneInit* init);

// Adds AudioSetting to `panel` with the toggles found under it by name
// ("bgmToggle", "audioToggle", "femaleToggle", "maleToggle"; missing ones are
// left unset) and wires their changes. Null when `panel` is null.
class AudioSetting;
AudioSetting* AttachAudioSetting(GameObject* panel);

}  // namespace mj
