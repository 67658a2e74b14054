// PlayerFetchCard: the seat's drawn tile in its own slot beside the hand, with the flying shadow.
#pragma once

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/vec.h"

namespace mj {

class PlayerFetchCard : public Component {
public:
    Handle<GameObject> cardPrefab;  // template of the drawn tile
    Handle<GameObject> fetchRoot;   // the drawn-tile slot (a grid layout)
    Handle<GameObject> cardShadow;  // picture that flies to the slot
    Vec3 shadowPosition;            // world position of the shadow at start

    static constexpr float kShadowSeconds = 0.3f;

    void Start() override;

    // Shows a drawn tile; -1 is a face-down tile. A hand of 12 takes it at once.
    void FetchCard(int boneVal);
    // Moves the first tile of the slot into the hand row.
    void SetFetchToHand();

    // The hand row: the seat object's first child when named "hand_root", else its second.
    GameObject* HandRow() const;
};

}  // namespace mj
