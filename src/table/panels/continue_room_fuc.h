// ContinueRoomFuc: the circle end's continue button: "continueRoom" with the chosen pay option.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace mj {

class Toggle;

class ContinueRoomFuc : public Component {
public:
    struct ToggleSelect {
        Handle<Toggle> toggle;
        int value = 0;
    };
    std::vector<ToggleSelect> ways;

    void Awake() override;
    // "payway" = the value of the last toggle of `ways` that is on, 0 when none is.
    void ContinueRoom();
    // That value.
    int ChosenWay() const;
};

}  // namespace mj
