#include "table/seats/disc_manager.h"

#include "platform/ui/graphic.h"
#include "platform/ui/grid_layout.h"
#include "table/base/panel_layer.h"

namespace mj {
namespace {

// Gap between the tile's edge and the marker's tip.
constexpr float kMarkerGap = 1;

// The unit step from a tile to the next cell of its row (up when it is in no row).
Vec2 NextCellSide(const GameObject* tile) {
    const GameObject* row = tile->parent();
    const auto* grid = row ? row->GetComponent<GridLayoutGroup>() : nullptr;
    if (!grid) return {0, 1};
    using Corner = GridLayoutGroup::Corner;
    const Corner c = grid->startCorner;
    if (grid->startAxis == GridLayoutGroup::Axis::Horizontal) {
        return {c == Corner::UpperLeft || c == Corner::LowerLeft ? 1.0f : -1.0f, 0};
    }
    return {0, c == Corner::LowerLeft || c == Corner::LowerRight ? 1.0f : -1.0f};
}

}  // namespace

void PlaceDiscMarker(GameObject* marker, GameObject* tile) {
    if (!marker || !tile) return;
    marker->SetParent(tile, false);
    marker->SetLocalPosition({1, 1, 1});
    marker->SetLocalScale(1.0f);
    GameObject* picture = marker->childCount() > 0 ? marker->GetChild(0) : nullptr;
    if (!picture) return;
    const Vec2 side = NextCellSide(tile);
    const auto* grid = tile->parent() ? tile->parent()->GetComponent<GridLayoutGroup>() : nullptr;
    const Vec2 cell = grid ? grid->cellSize : tile->size();
    // The picture points down; turned (counter-clockwise degrees) to point back at the tile. Its height is its length.
    const float length = picture->size().y;
    const float reach = (side.x != 0 ? cell.x : cell.y) / 2 + kMarkerGap + length / 2;
    float angle = 0;  // above the tile
    if (side.x > 0) angle = -90;
    else if (side.x < 0) angle = 90;
    else if (side.y < 0) angle = 180;
    picture->SetLocalPosition({side.x * reach - 1, side.y * reach - 1, 0});
    picture->SetLocalEulerAngles({0, 0, angle});
}

DiscManager* DiscManager::_instance = nullptr;

void DiscManager::Awake() {
    if (!_instance) _instance = this;
}

void DiscManager::Start() {
    if (GameObject* d = disc.get()) initPosition = d->position();
    else if (GameObject* root = discRoot.get()) initPosition = root->position();
}

void DiscManager::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void DiscManager::LateUpdate() {
    GameObject* d = disc.get();
    if (!d) return;
    // The marker draws in a layer of its own; switching that layer off hides it.
    const bool covered = TablePanelOpen(coverLayer.get());
    if (Canvas* layer = d->GetComponent<Canvas>(); layer && layer->enabled() == covered) layer->SetEnabled(!covered);
}

void DiscManager::SetDisc(GameObject* parent) {
    if (!parent) return;
    if (!disc) {
        GameObject* prefab = discPrefab.get();
        if (!prefab) return;
        GameObject* made = Instantiate(prefab, discRoot.get());
        made->SetActive(true);
        made->SetLocalScale(1.0f);
        disc = Handle<GameObject>(made);
    }
    PlaceDiscMarker(disc.get(), parent);
}

void DiscManager::SetDiscReset() {
    if (GameObject* d = disc.get()) d->SetPosition(initPosition);
}

}  // namespace mj
