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

// The audio of a scene: an inactive root "audioTemplates" holding both
// templates, handed to the scene's SceneInit (the object "SceneInit"); with
// `initAudio`, also the object "InitAudio" that reads the stored switches.
// Nothing when the scene has no SceneInit.
void InstallSceneAudio(bool initAudio);

// Adds AudioSetting to `panel` with the toggles found under it by name
// ("bgmToggle", "audioToggle", "femaleToggle", "maleToggle"; missing ones are
// left unset) and wires their changes. Null when `panel` is null.
class AudioSetting;
AudioSetting* AttachAudioSetting(GameObject* panel);

}  // namespace mj
