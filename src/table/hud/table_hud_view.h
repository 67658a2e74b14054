// Scene builders of the table's status line and its location panel.
#pragma once

#include "platform/core/game_object.h"
#include "table/seats/seat_view.h"

namespace mj {

// "hud" in the bottom-right corner: ping and battery (ShowPing), the local time
// (ShowSystemTime), the count label (Clock); GameSceneInit on the canvas.
GameObject* BuildTableHud(GameObject* canvas, TableShape shape);

// "locationPanel" with GetLocationUI: a point per display seat, a line and a
// distance label per pair, a label per point; everything hidden until drawn.
GameObject* BuildLocationPanel(GameObject* canvas, TableShape shape);

}  // namespace mj
