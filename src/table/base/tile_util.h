// Small helpers of the seat views: tile copies, child lookups and code texts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/game_object.h"

namespace mj::tiles {

// A copy of `prefab` under `parent` at scale 1, no rotation, active; faced by
// `code` (through its MaJiang_2D) unless `code` is empty. Null without a prefab or parent.
GameObject* Make(const GameObject* prefab, GameObject* parent, const std::string& code = {});
// Destroys every child of `root` at once.
void DestroyChildrenNow(GameObject* root);
// The first child named `name`, or null.
GameObject* ChildNamed(const GameObject* root, const std::string& name);
// The first child, or null.
GameObject* FirstChild(const GameObject* root);
GameObject* LastChild(const GameObject* root);
// Splits on `sep`; with `keepEmpty` false, empty parts are dropped.
std::vector<std::string> Split(const std::string& text, char sep, bool keepEmpty);
// A whole decimal integer, or nothing.
std::optional<int> ParseInt(const std::string& text);
// Turns the grid layout of `row` (if any) on or off.
void SetRowLayout(GameObject* row, bool enabled);

}  // namespace mj::tiles
