// Scene builder of the table's panels: hand results, circle end, continue, forced-leave and buy-mouth panels.
#pragma once

#include "platform/game_object.h"

namespace mj {

class UIManager;

// Builds the panels under `canvas` and hands them to `manager`'s fields.
void BuildTablePanels(GameObject* canvas, UIManager& manager, bool ipad);

}  // namespace mj
