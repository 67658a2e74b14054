// Scene builders of the table's status line, its chat panels and thrown items, and the location panel.
#pragma once

#include "platform/game_object.h"
#include "table/seat_view.h"

namespace mj {

// "hud" in the bottom-right corner: ping and battery (ShowPing), the local time
// (ShowSystemTime), the count label (Clock); GameSceneInit on the canvas.
GameObject* BuildTableHud(GameObject* canvas, TableShape shape);

// "RoomChatManager" with the chat button, the preset panel "chatPanel" (emoji,
// quick phrases, the typing field; in the panel layer), on every seat its
// thrown-item player, and under the other seats' plates item buttons
// ("chatPanel/itemButtons<seat>") that show and close with the chat panel.
// Build after the seats and the table's panels.
GameObject* BuildRoomChat(GameObject* canvas, TableShape shape);

// "locationPanel" with GetLocationUI: a point per display seat, a line and a
// distance label per pair, a label per point; everything hidden until drawn.
GameObject* BuildLocationPanel(GameObject* canvas, TableShape shape);

}  // namespace mj
