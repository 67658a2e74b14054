// The table scenes "game" (16:9) and "game_ipad" (4:3): felt, seats, timer, dice, labels, the option buttons and the controller.
#pragma once

#include "platform/core/game_object.h"

namespace mj {

class UIManager;

// Builds the whole table scene into the active scene and returns its canvas.
// The controller sits on the object "UIManager" with every field set; the
// seats are "PlayeMJ_node_0".."3" (0 the own seat at the bottom).
GameObject* BuildGameScene(bool ipad);

// The controller of a scene built by BuildGameScene, or null.
UIManager* GameSceneManager(GameObject* canvas);

}  // namespace mj
