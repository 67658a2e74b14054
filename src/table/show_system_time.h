// ShowSystemTime: the local time in the short "HH:MM" form on the table, every frame.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/ui/text.h"

namespace mj {

class ShowSystemTime : public Component {
public:
    Handle<Text> timeText;
    void Update() override;
    static std::string ShortTime();
};

}  // namespace mj
