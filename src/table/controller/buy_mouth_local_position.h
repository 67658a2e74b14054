// buyMouthLocalPosition: places a seat's buy-mouth summary by the display seat it sits under.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/vec.h"

namespace mj {

class buyMouthLocalPosition : public Component {
public:
    std::vector<Vec3> posList;  // one local position per display seat, in display order
    void Start() override;
};

}  // namespace mj
