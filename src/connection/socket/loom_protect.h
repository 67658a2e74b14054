// LoomProtect keeps the network root alive across scene loads; SendHeart sends a heartbeat when it is disabled.
#pragma once

#include "platform/core/component.h"

namespace mj {

class LoomProtect : public Component {
public:
    void Start() override;
};

class SendHeart : public Component {
public:
    // While signed in, sends "responseHeart" through the socket client.
    void OnDisable() override;
};

}  // namespace mj
