// PlayerOutGrid: one seat's discard grid of 4 rows by 8 slots on the 3D table.
#pragma once

#include <vector>

#include "platform/core/component.h"

namespace mj {

class GameObject;

class PlayerOutGrid : public Component {
public:
    static constexpr int kRows = 4;
    static constexpr int kColumns = 8;

    GameObject* grid = nullptr;  // slot template
    float xScale = 1;
    float yScale = 1;
    std::vector<GameObject*> grids;  // the slots, row by row

    void Start() override;
    // Makes the 32 slots (once).
    void Init();
    // The first free slot takes the card, which turns and moves onto it in
    // 1 s; with every slot taken nothing happens.
    void PlayOutCard(GameObject* card);
};

}  // namespace mj
