// CreatRoomUI: the older list of room buttons, one per "onCreateRoom" text of RoomInfoCenter; a click joins that room.
//
// Set by the scene builder: roomBtn (template of a room button, with a child
// Text), roomroot (the buttons' container).
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/pointer.h"

namespace mj {

class CreatRoomUI : public Component {
public:
    Handle<GameObject> roomBtn;
    Handle<GameObject> roomroot;

    void OnEnable() override;

    // A click on a room button: joins the room named as the button.
    void MyClick(PointerEventData& e);
};

}  // namespace mj
