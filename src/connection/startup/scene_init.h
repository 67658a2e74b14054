// SceneInit: in every scene, makes the audio controller once per process and the scene's music player.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace mj {

class GameObject;

// The scene builder hands it two templates (objects not active in the scene):
// `audioController` (copied only while no copy of it is alive; the copy keeps
// itself across scene loads, or is made again by the next scene) and `bgm`
// (copied in every scene).
class SceneInit : public Component {
public:
    Handle<GameObject> audioController;
    Handle<GameObject> bgm;

    void Awake() override;

    // The live copy of the audio controller template, or null.
    static GameObject* LiveAudioController();

private:
    static Handle<GameObject> audioCopy_;
};

}  // namespace mj
