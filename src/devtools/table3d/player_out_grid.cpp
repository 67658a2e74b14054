/*
 * Lays out a seat's discard slots as clones of a template and puts each discard on the first slot
 * without a child. Init has to run first, as Start does, or there are no slots to fill.
 */
#include "devtools/table3d/player_out_grid.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/scene3d/transform3d.h"
#include "platform/scene3d/tween3d.h"

namespace mj {

void PlayerOutGrid::Start() { Init(); }

void PlayerOutGrid::Init() {
    if (!grids.empty() || !grid) return;
    Transform3D::Of(gameObject());
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            GameObject* slot = Instantiate(grid, gameObject());
            Transform3D* t = Transform3D::Of(slot);
            // Slot i lands at column i % 8 and row i / 8, so slot 10 is column 2 of row 1.
            t->localPosition = {xScale * column, 0.0f, yScale * row};
            t->localRotation = glm::quat(1, 0, 0, 0);
            grids.push_back(slot);
        }
    }
}

void PlayerOutGrid::PlayOutCard(GameObject* card) {
    if (!card) return;
    for (GameObject* slot : grids) {
        if (!slot || slot->IsDestroyed() || slot->childCount() > 0) continue;
        Log::Error("PlayOutCard");
        Tweens::KillAll(card);
        // The slot counts as taken from here on, while the tile is still moving.
        SetParent3D(card, slot, true);
        Tweens3D::RotateLocal(card, glm::quat(1, 0, 0, 0), 1.0f);
        Tweens3D::MoveLocal(card, glm::vec3(0.0f), 1.0f);
        return;
    }
}

}  // namespace mj
