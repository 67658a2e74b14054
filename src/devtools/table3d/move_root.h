// MoveRoot: a placeholder of the 3D table holding a hand's and a claim row's areas; it has no behaviour yet.
#pragma once

#include "platform/core/component.h"
#include "platform/ui/graphic.h"

namespace mj {

class MoveRoot : public Component {
public:
    Rect handRect;
    Rect pushRect;
};

}  // namespace mj
