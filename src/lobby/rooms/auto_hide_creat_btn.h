// AutoHideCreatBtn: shows a create-room control to agents only, each time it is enabled.
//
// Object: btn (set by the scene builder, else the object named "btn" under this one).
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace mj {

class AutoHideCreatBtn : public Component {
public:
    Handle<GameObject> btn;

    void Awake() override;
    void OnEnable() override;
};

}  // namespace mj
