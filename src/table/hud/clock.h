// Clock: a count label that hides itself once `closeTime` has run out.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/text.h"

namespace mj {

class Clock : public Component {
public:
    inline static float closeTime = 0;  // seconds left; nothing raises it yet
    Handle<Text> timeTxt;
    void SetTime(int time);
    void Update() override;
};

}  // namespace mj
