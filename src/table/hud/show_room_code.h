// ShowRoomCode: writes the room code into its label when it starts.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/text.h"

namespace mj {

class ShowRoomCode : public Component {
public:
    Handle<Text> roomcode;
    void Start() override;
};

}  // namespace mj
