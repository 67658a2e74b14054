// Scene builder of the random-table snapshot generator over the table scene's seats.
#pragma once

#include "platform/core/game_object.h"
#include "table/seats/seat_view.h"

namespace mj {

class MahjongTableManager;

// "snapshots": SceneScreenshot and MahjongTableManager on the seats
// "PlayeMJ_node_0".."3" under `canvas`, with an avatar and a name at each plate.
MahjongTableManager* BuildSnapshotGenerator(GameObject* canvas, TableShape shape);

}  // namespace mj
