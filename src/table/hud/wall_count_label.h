// WallCountLabel: the tiles-left line ("剩余 N 张"), whose words show only once it has a count.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/ui/text.h"

namespace mj {

// Keeps `words` (the caption and the unit) hidden while `count` is empty, so
// no "剩余 张" stands without its number before the deal.
class WallCountLabel : public Component {
public:
    Handle<Text> count;
    std::vector<Handle<GameObject>> words;

    void OnEnable() override { Follow(); }
    void LateUpdate() override { Follow(); }

private:
    void Follow();
};

// "leftNum" under `parent` at `at`: "leftCaption" 剩余, "leftNumText" (empty
// until the controller sets it) and "leftUnit" 张, with WallCountLabel.
// Returns the count text.
Text* BuildWallCount(GameObject* parent, Vec2 at);

}  // namespace mj
