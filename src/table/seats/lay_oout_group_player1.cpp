/*
 * Finishes a grid layout pass, then turns siblings a, b, c into c, b, a, working from a copied
 * list that reordering cannot disturb.
 */
#include "table/seats/lay_oout_group_player1.h"

#include "platform/core/game_object.h"

namespace mj {

void LayOoutGroupPlayer1::SetLayoutVertical() {
    GridLayoutGroup::SetLayoutVertical();
    std::vector<GameObject*> children = gameObject()->Children();
    const int n = static_cast<int>(children.size());
    for (int i = 0; i < n; ++i) children[i]->SetSiblingIndex(n - 1 - i);
    SetEnabled(false);
}

}  // namespace mj
