// AutoReady: with the debug auto-play switch on, sends "responseReady" whenever it is enabled.
#pragma once

#include "platform/core/component.h"

namespace mj {

class AutoReady : public Component {
public:
    void OnEnable() override;
};

}  // namespace mj
