// DaiKAiFangToggle: the agents' open-for-others switch (代开房) of the create-room panel: four players and the agent's create button.
//
// Objects (set by the scene builder, else found under this object by these names):
//   daiKaiFangToggle, fourPlayerToggle (toggles), threePlayerToggle,
//   twoPlayerToggle, createBtn, SetBtn (objects).
// Method bound by name: "OnToggleChange" (the switch's value changed).
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/selectable.h"

namespace mj {

class DaiKAiFangToggle : public Component {
public:
    Handle<Toggle> daiKaiFangToggle;
    Handle<Toggle> fourPlayerToggle;
    Handle<GameObject> threePlayerToggle;
    Handle<GameObject> twoPlayerToggle;
    Handle<GameObject> createBtn;  // shown to an agent while the switch is on
    Handle<GameObject> SetBtn;     // shown in its place otherwise

    void Awake() override;
    void OnEnable() override;

    void OnToggleChange();
};

}  // namespace mj
