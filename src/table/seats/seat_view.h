// Scene builders of the seat views: a whole seat, the name-plate template, the turn timer, the dice and the tile services.
//
// Every builder lays its objects out in design pixels around the centre of a
// root canvas that fits 1280x720 to the screen (Canvas::ScreenMatchMode::Expand):
// the 16:9 scene "game" sees 1280x720 of design space, the 4:3 scene
// "game_ipad" 1280x960. The own hand is the largest row, in front; the other
// hands are backs; the drawn tile sits apart; discards lie in rows toward the
// centre; melds lie beside the hand on the side away from the drawn tile.
#pragma once

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/vec.h"

namespace mj {

enum class TableShape {
    Wide,    // 16:9, scene "game"
    Square,  // 4:3, scene "game_ipad"
};

// "game_ipad" is Square, anything else Wide.
TableShape ShapeOfScene(const std::string& sceneName);
// Design space the shape shows: 1280x720 or 1280x960.
Vec2 DesignSize(TableShape shape);

// One object "TableViews" with SpriteResources (the drawn faces), DiscManager
// (with its marker template) and GameCore. Build it before the seats.
GameObject* BuildTableViews(GameObject* canvas, TableShape shape);

// The seat object "PlayeMJ_node_<displayIndex>" (0 own, 1 right, 2 across,
// 3 left) with PlayerNode and, on the same object, the seat's variants of
// PlayerOutBone, PlayerFetchCard, PlayerPG, PlayerResult, PlayerShowHu and
// ShowAnbone, its rows, slots, marks and templates, and the child "ui_root"
// where the controller puts the name plate. Its first child is "hand_root".
GameObject* BuildSeat(GameObject* canvas, int displayIndex, TableShape shape);

// The name-plate template (inactive, with PlayerUIItem) under `parent`; the
// controller copies it under a seat's "ui_root" at local (0, 0).
GameObject* BuildPlateTemplate(GameObject* parent, TableShape shape);

// The turn timer "TableTimer" in the centre: count text and four arrows in display order.
GameObject* BuildTurnTimer(GameObject* canvas, TableShape shape);

// The two dice "dice_0" and "dice_1" (inactive until rolled), each with
// DiceAni animations "1".."6".
std::vector<GameObject*> BuildDice(GameObject* canvas, TableShape shape);

// Where a seat's plate sits (the local position of its "ui_root").
Vec2 PlatePosition(int displayIndex, TableShape shape);

}  // namespace mj
