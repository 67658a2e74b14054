// ShowAnbone: turns the hidden fourth tile of the other players' concealed kongs face up at the end of a hand.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"

namespace mj {

class ShowAnbone : public Component {
public:
    std::vector<Handle<GameObject>> pgRoots;  // meld slots in filling order
    Handle<GameObject> bonePrefab;            // face tile

    // `bones`: the seat's concealed-kong codes, in meld order.
    void ShowAnBone(const std::vector<int>& bones);
};

}  // namespace mj
