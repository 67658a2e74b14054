// FetchPositionSet and its seat variants: keep a seat's drawn-tile slot beside its hand row every frame.
#pragma once

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/vec.h"

namespace mj {

// Own seat (0): x follows the last hand tile, then local position += offset;
// holds still while a tile is dragged.
class FetchPositionSet : public Component {
public:
    Handle<GameObject> handroot;  // the seat's hand row
    Vec3 offset;

    void Update() override;

protected:
    // The hand row's tiles, or empty when there is no row or no tile.
    std::vector<GameObject*> HandTiles() const;
    virtual void Place(const std::vector<GameObject*>& tiles);
};

// Right seat (1): at the first hand tile, then local position += offset.
class FetchPositionSet_1 : public FetchPositionSet {
protected:
    void Place(const std::vector<GameObject*>& tiles) override;
};

// Seat across (2): x follows the last hand tile, then local x += offset.x.
class FetchPositionSet_2 : public FetchPositionSet {
protected:
    void Place(const std::vector<GameObject*>& tiles) override;
};

// Left seat (3): x += offset.x, y follows the last hand tile, then local y += offset.y.
class FetchPositionSet_3 : public FetchPositionSet {
protected:
    void Place(const std::vector<GameObject*>& tiles) override;
};

}  // namespace mj
