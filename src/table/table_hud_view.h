// Scene builders of the table's status line, its chat panels and thrown items, and the location panel.
#pragma once

#include "platform/game_object.h"
#include "table/seat_view.h"

namespace mj {

// "hud" in the bottom-right corner: ping and battery (ShowPing), the local time
// (ShowSystemTime), the count label (Clock); GameSceneInit on the canvas.
GameObject* BuildTableHud(GameObject* canvas, TableShape shape);

// "RoomChatManager" with the chat button, the preset panel (emoji and quick
// phrases), the typing panel, and on every seat its thrown-item player and,
// on the other seats, item buttons shown while the chat panel is open.
// Build after the seats.
GameObject* BuildRoomChat(GameObject* canvas, TableShape shape);

// "locationPanel" with GetLocationUI: a point per display seat, a line and a
// distance label per pair, a label per point; everything hidden until drawn.
GameObject* BuildLocationPanel(GameObject* canvas, TableShape shape);

}  // namespace mj
