// PlayerHandMJ: puts a hand row back where it started at every game start.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/vec.h"

namespace mj {

class GameCore;

class PlayerHandMJ : public Component {
public:
    Vec3 startPosition;  // local position saved at start

    void Start() override;   // saves the position, listens to GameCore's game start
    void OnDestroy() override;
    void SetStartPosition();

private:
    Handle<GameCore> core_;
    int listener_ = 0;
};

}  // namespace mj
