// Driving a built scene as a player would: find objects by path, tap them, type into them.
#pragma once

#include <string>

#include "platform/core/game_object.h"
#include "support/harness.h"

namespace mj::test {

GameObject* FindPath(const std::string& path);
// Whether the object exists and is active in the hierarchy.
bool Shown(const std::string& path);
// A touch at the object's centre, which must reach it (nothing covers it); then two frames.
void TapPath(Harness& h, const std::string& path);
// Taps the input field, types `text` and steps a frame.
void TypeInto(Harness& h, const std::string& path, const std::string& text);
// A drag of a tile from the centre of its face (first child) up to height `toY`: press,
// a short move, the move to `toY`, release; a frame after each.
void DragTileTo(Harness& h, GameObject* tile, float toY);

}  // namespace mj::test
