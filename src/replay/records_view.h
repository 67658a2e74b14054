// Scene builder of the lobby's match-record panel: circle list, game list, score board and the clipboard replay button.
#pragma once

#include "platform/core/game_object.h"

namespace mj {

// "recordsPanel" (inactive) under `canvas`: the circle list loads each time
// the panel opens; a circle's "详情" opens its games; a game row replays its
// game ("回放") or opens its score board ("详情"). Also the kept clipboard
// launcher (GetCopyData) when none exists yet.
GameObject* BuildRecordsPanel(GameObject* canvas);

}  // namespace mj
