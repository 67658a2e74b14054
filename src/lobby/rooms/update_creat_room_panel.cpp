/*
 * Remembers the first toggle in huTypes, if there is one.
 */
#include "lobby/rooms/update_creat_room_panel.h"

namespace mj {

void UpdateCreatRoomPanel::Start() {
    if (!huTypes.empty()) oldToggle = huTypes.front();
}

}  // namespace mj
