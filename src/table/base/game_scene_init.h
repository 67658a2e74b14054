// GameSceneInit: ties the table's tap testing to the drawn table once its first frame is done.
//
// Our event system tests taps against the widgets the scene draws (there is
// no separate table camera), so the hook-up only makes sure the event system
// exists at the end of the first frame.
#pragma once

#include "platform/core/component.h"
#include "platform/core/task.h"

namespace mj {

class GameSceneInit : public Component {
public:
    bool hooked = false;
    void Start() override;

private:
    Task Hook();
};

}  // namespace mj
