// DiscManager: the one marker on the newest discard of the table.
#pragma once

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/vec.h"

namespace mj {

class DiscManager : public Component {
public:
    static DiscManager* _instance;

    Handle<GameObject> disc;        // the marker, created on first use
    Vec3 initPosition;              // world position of the marker at start
    Handle<GameObject> discPrefab;  // template of the marker
    Handle<GameObject> discRoot;    // parent of a newly made marker
    Handle<GameObject> coverLayer;  // the table's panel layer: the marker hides while a panel of it is open

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;

    // Puts the marker on `parent` (a table tile), see PlaceDiscMarker.
    void SetDisc(GameObject* parent);
    // Moves the marker back to its start position (world), keeping its parent.
    void SetDiscReset();
};

// Puts `marker` on `tile` at local (1, 1, 1), scale 1, and lays its picture (its
// first child) just outside the tile, pointing at it, on the side where the
// row's next tile will go: that side is free, so no face is covered.
void PlaceDiscMarker(GameObject* marker, GameObject* tile);

}  // namespace mj
