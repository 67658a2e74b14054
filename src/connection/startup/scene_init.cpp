#include "connection/startup/scene_init.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace mj {

Handle<GameObject> SceneInit::audioCopy_;

GameObject* SceneInit::LiveAudioController() { return audioCopy_.get(); }

namespace {

GameObject* CopyActive(const Handle<GameObject>& templ) {
    GameObject* original = templ.get();
    if (!original) return nullptr;
    GameObject* copy = Instantiate(original);
    if (!copy) return nullptr;
    copy->SetName(original->name());
    copy->SetActive(true);
    return copy;
}

}  // namespace

void SceneInit::Awake() {
    if (!audioCopy_.get()) {
        if (GameObject* copy = CopyActive(audioController)) {
            audioCopy_ = Handle<GameObject>(copy);
        } else if (!audioController) {
            Log::Info("scene has no audio controller template");
        }
    }
    CopyActive(bgm);
}

}  // namespace mj
