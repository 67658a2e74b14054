// SendItemAni: an item button in a seat's area; throws its item from the own seat to that seat.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace mj {

class PlayerNode;

class SendItemAni : public Component {
public:
    Handle<PlayerNode> toPlayer;  // the seat above the button; found on first use

    // Sends "/i" "a" own pos "a" target pos "a" id.
    void SendAniJson(int id);
};

}  // namespace mj
