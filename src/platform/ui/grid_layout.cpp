/*
 * Arranges an object's active children in equal cells and repeats this only when something
 * relevant has changed. LateUpdate compares the current children and settings with those recorded
 * by the last layout; LayoutNow sizes the children, places them, then records the new state.
 * CellLocalPosition holds the grid arithmetic and moves nothing itself, so it can be asked about a
 * cell at any time.
 */
#include "platform/ui/grid_layout.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace mj {

std::vector<GameObject*> GridLayoutGroup::rectChildren() const {
    std::vector<GameObject*> out;
    if (!gameObject()) return out;
    for (GameObject* c : gameObject()->Children()) {
        if (c->activeSelf() && !c->IsDestroyed()) out.push_back(c);
    }
    return out;
}

Vec3 GridLayoutGroup::CellLocalPosition(int index, int count) const {
    if (count <= 0 || !gameObject()) return {};
    Vec2 size = gameObject()->size();
    int cellCountX = 1, cellCountY = 1;
    // A count below 1 is treated as 1, which keeps the divisions below valid.
    int fixedCount = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        cellCountX = fixedCount;
        // Rounds up so a part-filled row counts: 7 children in 3 columns need 3 rows.
        if (count > cellCountX) cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
    } else if (constraint == Constraint::FixedRowCount) {
        cellCountY = fixedCount;
        if (count > cellCountY) cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
    } else {
        auto fit = [](float room, float cell, float gap) {
            // Cells that take up no room would divide by zero; the huge count is clamped to the
            // number of children below.
            if (cell + gap <= 0) return INT_MAX;
            // One gap is added to the room because n cells have n - 1 gaps: room 320, cell 100,
            // gap 10 gives 330 / 110 = 3. The small addition absorbs rounding error, and at least
            // one cell always fits.
            return std::max(1, static_cast<int>(std::floor((room + gap + 0.001f) / (cell + gap))));
        };
        cellCountX = fit(size.x - padding.left - padding.right, cellSize.x, spacing.x);
        cellCountY = fit(size.y - padding.top - padding.bottom, cellSize.y, spacing.y);
    }

    // Relies on the order of the Corner values: odd ones are on the right, the last two at the
    // bottom.
    int cornerX = static_cast<int>(startCorner) % 2;
    int cornerY = static_cast<int>(startCorner) / 2;
    int cellsPerMainAxis, actualX, actualY;
    auto ceilDiv = [](int a, int b) { return a / b + (a % b > 0 ? 1 : 0); };
    if (startAxis == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // Counts only the cells in use, so alignment works on the real block: 2 children with room
        // for 5 columns are aligned as 2 columns.
        actualX = std::clamp(cellCountX, 1, count);
        actualY = std::clamp(cellCountY, 1, ceilDiv(count, cellsPerMainAxis));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, count);
        actualX = std::clamp(cellCountX, 1, ceilDiv(count, cellsPerMainAxis));
    }

    Vec2 required{actualX * cellSize.x + (actualX - 1) * spacing.x, actualY * cellSize.y + (actualY - 1) * spacing.y};
    int anchor = static_cast<int>(childAlignment);
    // The anchor's column, 0 to 2, gives 0, half or all of the spare width as an offset; the row
    // does the same for height below.
    float startX = padding.left + (size.x - required.x - padding.left - padding.right) * ((anchor % 3) * 0.5f);
    float startY = padding.top + (size.y - required.y - padding.top - padding.bottom) * ((anchor / 3) * 0.5f);

    int posX, posY;
    if (startAxis == Axis::Horizontal) {
        posX = index % cellsPerMainAxis;
        posY = index / cellsPerMainAxis;
    } else {
        posX = index / cellsPerMainAxis;
        posY = index % cellsPerMainAxis;
    }
    // Mirrors the column within the used block: with 3 columns, 0 becomes 2.
    if (cornerX == 1) posX = actualX - 1 - posX;
    if (cornerY == 1) posY = actualY - 1 - posY;

    float fromLeft = startX + (cellSize.x + spacing.x) * posX;
    float fromTop = startY + (cellSize.y + spacing.y) * posY;
    // Converts from top-left, y down, to the object's centre, y up. In a 300 by 200 object without
    // padding, the first 100 by 100 cell at the upper left lands at (-100, 50).
    return {-size.x / 2 + fromLeft + cellSize.x / 2, size.y / 2 - fromTop - cellSize.y / 2, 0};
}

// Axis 0 sets both width and height; any other value only places the children.
void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    auto children = rectChildren();
    if (axis == 0) {
        for (GameObject* c : children) c->SetSize(cellSize);
        return;
    }
    int n = static_cast<int>(children.size());
    for (int i = 0; i < n; ++i) {
        Vec3 p = CellLocalPosition(i, n);
        p.z = children[i]->localPosition().z;
        children[i]->SetLocalPosition(p);
    }
}

void GridLayoutGroup::SetLayoutHorizontal() { SetCellsAlongAxis(0); }
void GridLayoutGroup::SetLayoutVertical() { SetCellsAlongAxis(1); }

void GridLayoutGroup::LayoutNow() {
    if (!gameObject()) return;
    SetLayoutHorizontal();
    SetLayoutVertical();
    dirty_.value = false;
    // Recorded after both steps, so changes they make themselves do not set off another layout
    // next time.
    last_.value = TakeSnapshot();
    lastChildren_.value.clear();
    for (GameObject* c : rectChildren()) lastChildren_.value.push_back(c->shared_from_this());
}

bool GridLayoutGroup::ChildrenChanged() const {
    auto now = rectChildren();
    const auto& before = lastChildren_.value;
    if (now.size() != before.size()) return true;
    for (size_t i = 0; i < now.size(); ++i) {
        // Compares by position, so swapped siblings count as a change. A freed child locks to null
        // and cannot be mistaken for a new one at the same address.
        if (before[i].lock().get() != now[i]) return true;
    }
    return false;
}

// A new setting that affects the layout must be copied here and added to Snapshot, or changing it
// will not trigger a layout.
GridLayoutGroup::Snapshot GridLayoutGroup::TakeSnapshot() const {
    Snapshot s;
    s.size = gameObject() ? gameObject()->size() : Vec2{};
    s.padding = padding;
    s.childAlignment = childAlignment;
    s.cellSize = cellSize;
    s.spacing = spacing;
    s.startCorner = startCorner;
    s.startAxis = startAxis;
    s.constraint = constraint;
    s.constraintCount = constraintCount;
    return s;
}

void GridLayoutGroup::OnEnable() { dirty_.value = true; }

void GridLayoutGroup::LateUpdate() {
    if (dirty_.value || ChildrenChanged() || !(TakeSnapshot() == last_.value)) LayoutNow();
}

}  // namespace mj
