/*
 * Switches the panel between two layouts by one toggle: on, the four-player choice is forced and
 * the other two are hidden; off, they return. Awake fills the handles that OnEnable and
 * OnToggleChange use, and OnEnable brings the panel back to the off layout.
 */
#include "lobby/rooms/dai_kai_fang_toggle.h"

#include <type_traits>

#include "platform/core/game_object.h"
#include "shared/online_game_info.h"

namespace mj {
namespace {

void Show(const Handle<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->SetActive(shown);
}

template <class T>
void FindUnder(GameObject* root, Handle<T>& field, const char* name) {
    // A handle that is already set wins; the search by name only fills gaps.
    if (field || !root) return;
    GameObject* found = root->FindDeep(name);
    if (!found) return;
    if constexpr (std::is_same_v<T, GameObject>) {
        field = found;
    } else {
        field = found->GetComponent<T>();
    }
}

}  // namespace

void DaiKAiFangToggle::Awake() {
    GameObject* root = gameObject();
    FindUnder(root, daiKaiFangToggle, "daiKaiFangToggle");
    FindUnder(root, fourPlayerToggle, "fourPlayerToggle");
    FindUnder(root, threePlayerToggle, "threePlayerToggle");
    FindUnder(root, twoPlayerToggle, "twoPlayerToggle");
    FindUnder(root, createBtn, "createBtn");
    FindUnder(root, SetBtn, "SetBtn");
    RegisterMethod("OnToggleChange", [this] { OnToggleChange(); });
}

void DaiKAiFangToggle::OnEnable() {
    Show(createBtn, false);
    // A switch left on from the last opening would leave the panel without a
    // create button; the panel opens with it off.
    if (Toggle* t = daiKaiFangToggle.get(); t && t->isOn()) {
        // Changed without notifying, then the handler is called directly, so it runs once whether
        // or not a listener is attached.
        t->SetIsOnWithoutNotify(false);
        OnToggleChange();
    }
}

void DaiKAiFangToggle::OnToggleChange() {
    Toggle* toggle = daiKaiFangToggle.get();
    if (!toggle) return;
    if (toggle->isOn()) {
        // Four is selected before the other two are hidden, so the visible choice is the one that
        // is on.
        if (Toggle* four = fourPlayerToggle.get()) four->SetIsOn(true);
        Show(threePlayerToggle, false);
        Show(twoPlayerToggle, false);
        // Without an agent id above 0, the buttons keep their current state: createBtn stays
        // hidden after OnEnable.
        if (OnlineGameInfo::agentid.load() > 0) {
            Show(createBtn, true);
            Show(SetBtn, false);
        }
    } else {
        Show(threePlayerToggle, true);
        Show(twoPlayerToggle, true);
        Show(createBtn, false);
        Show(SetBtn, true);
    }
}

}  // namespace mj
