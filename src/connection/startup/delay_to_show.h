// DelayToShow: a lobby component that reveals its button once the network has been seen reachable.
//
// Named object it expects: "btn", the button to reveal (under its own object,
// inactive ones included, then in the scene; skipped when missing).
#pragma once

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"

namespace mj {

class DelayToShow : public Component {
public:
    Handle<GameObject> btn;
    bool isNet = false;  // the network has been seen reachable

    void Awake() override;
    void Start() override;
    void Update() override;

    void ShowBtn();
};

}  // namespace mj
