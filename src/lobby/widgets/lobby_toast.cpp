/*
 * Shows a toast as a copy of a template, with two components that remove or hide their object
 * kDelay after it is enabled.
 */
#include "lobby/widgets/lobby_toast.h"

#include "platform/ui/text.h"

namespace mj {

GameObject* ShowToast(GameObject* toastTemplate, GameObject* parent, const std::string& text) {
    if (!toastTemplate || !parent) return nullptr;
    GameObject* toast = Instantiate(toastTemplate, parent);
    toast->SetLocalPosition({0, 0, 0});
    toast->SetLocalScale(1.0f);
    // Empty text keeps the template's own wording.
    if (!text.empty()) {
        if (Text* label = toast->GetComponentInChildren<Text>(true)) label->SetText(text);
    }
    toast->SetAsLastSibling();
    // Activated last, so the text and place are set before it shows.
    toast->SetActive(true);
    return toast;
}

void AutoDestroy::Awake() {
    RegisterMethod("Hide", [this] { Destroy(gameObject()); });
}
void AutoDestroy::OnEnable() { Invoke("Hide", kDelay); }

void AutoHide::Awake() {
    RegisterMethod("Hide", [this] { gameObject()->SetActive(false); });
}
// Runs at each enabling, so a reused object is timed again.
void AutoHide::OnEnable() { Invoke("Hide", kDelay); }

}  // namespace mj
