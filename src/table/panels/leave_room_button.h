// LeaveRoomButton: the table's leave button: the creator of a room that is not full gets the dismiss dialog, anyone else leaves.
#pragma once

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"

namespace mj {

class LeaveRoomButton : public Component {
public:
    Handle<GameObject> leavePanel;  // the creator's dismiss dialog

    void Awake() override;
    void ClickLeaveBtn();
    // Seats whose player has a name plate.
    static int SeatedPlayers();
};

}  // namespace mj
