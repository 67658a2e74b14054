// The table's panel layer: one canvas over the whole table that every table panel goes into.
#pragma once

#include "platform/game_object.h"

namespace mj {

// Draw order of the panel layer: over the table's own layers (the newest-discard
// marker draws at 5), under the replay overlay (50) and the popups (100).
inline constexpr int kTablePanelOrder = 10;

// "panels", the layer every panel of the table (results, circle end, settings,
// share, chat...) goes into, so that a panel and its shade lie over the whole
// table: seats, status line, chat and voice buttons, the discard marker. Made
// under `canvas` on the first call, found there afterwards.
GameObject* TablePanelLayer(GameObject* canvas);
// Whether a panel of the layer above `object` is open.
bool TablePanelOpen(const GameObject* layer);

}  // namespace mj
