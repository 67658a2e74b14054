/*
 * Moves a drawn-tile slot each frame so that it stays next to the hand row. Update gathers the
 * active hand tiles and passes them to Place, which the seat variants override. An empty list ends
 * the frame early, so the Place methods can call front() and back() without a check.
 */
#include "table/seats/fetch_position_set.h"

#include "table/base/tap_majiang_2d.h"

namespace mj {

std::vector<GameObject*> FetchPositionSet::HandTiles() const {
    GameObject* row = handroot.get();
    if (!row) return {};
    std::vector<GameObject*> out;
    for (GameObject* c : row->Children()) {
        // Hidden tiles are left out, so the last entry is the last active tile of the row.
        if (c->activeSelf()) out.push_back(c);
    }
    return out;
}

void FetchPositionSet::Update() {
    auto tiles = HandTiles();
    if (tiles.empty()) return;
    Place(tiles);
}

void FetchPositionSet::Place(const std::vector<GameObject*>& tiles) {
    if (TapMajiang_2D::isDrag) return;
    GameObject* slot = gameObject();
    Vec3 p = slot->position();
    p.x = tiles.back()->position().x;
    slot->SetPosition(p);
    slot->SetLocalPosition(slot->localPosition() + offset);
}

void FetchPositionSet_1::Place(const std::vector<GameObject*>& tiles) {
    GameObject* slot = gameObject();
    // The whole position is taken from the tile first, so the offset added next does not build up
    // from frame to frame.
    slot->SetPosition(tiles.front()->position());
    slot->SetLocalPosition(slot->localPosition() + offset);
}

void FetchPositionSet_2::Place(const std::vector<GameObject*>& tiles) {
    GameObject* slot = gameObject();
    Vec3 p = slot->position();
    p.x = tiles.back()->position().x;
    slot->SetPosition(p);
    Vec3 local = slot->localPosition();
    local.x += offset.x;
    slot->SetLocalPosition(local);
}

void FetchPositionSet_3::Place(const std::vector<GameObject*>& tiles) {
    GameObject* slot = gameObject();
    Vec3 p = slot->position();
    p.x += offset.x;
    p.y = tiles.back()->position().y;
    slot->SetPosition(p);
    Vec3 local = slot->localPosition();
    local.y += offset.y;
    slot->SetLocalPosition(local);
}

}  // namespace mj
