// SendLocinfo: whenever it is enabled, sends the player's location ("responseLocation") when one is known.
#pragma once

#include "platform/core/component.h"

namespace mj {

class SendLocinfo : public Component {
public:
    void OnEnable() override;
};

}  // namespace mj
