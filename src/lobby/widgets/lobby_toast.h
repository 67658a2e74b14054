// Toasts: a copy of a toast template shown under a parent with a text, and the timed clean-up widgets they carry.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace mj {

// A copy of `toastTemplate`, made active under `parent` at local position 0
// and scale 1; its first text (in its children, hidden ones included) shows
// `text` unless `text` is empty (the template's own text stays). Null when
// the template or the parent is missing.
GameObject* ShowToast(GameObject* toastTemplate, GameObject* parent, const std::string& text);

// When enabled: destroys its own object 3 seconds later.
class AutoDestroy : public Component {
public:
    static constexpr float kDelay = 3.0f;
    void Awake() override;
    void OnEnable() override;
};

// When enabled: hides its own object 1 second later.
class AutoHide : public Component {
public:
    static constexpr float kDelay = 1.0f;
    void Awake() override;
    void OnEnable() override;
};

}  // namespace mj
