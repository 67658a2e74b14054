// GridLayoutGroup: lays the active children of an object out in a grid of equal cells.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_event.h"

namespace mj {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

// Children are placed by their sibling order: local positions (x, y) are
// set to the cell centres and sizes to cellSize; z is kept. The layout runs
// after LateUpdate-time changes are seen: when the set, order or activity of
// the children, the settings or the object's size changed, when the group is
// enabled, or on SetLayoutDirty(); LayoutNow() runs it at once. In between,
// children may be moved freely (raised tiles, tweens) and stay where they are.
class GridLayoutGroup : public Component {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    // The children that are laid out: active ones, in sibling order.
    std::vector<GameObject*> rectChildren() const;
    // Local position of cell `index` when `count` children are laid out.
    Vec3 CellLocalPosition(int index, int count) const;

    void SetLayoutDirty() { dirty_.value = true; }
    // Both layout steps now (even while disabled).
    void LayoutNow();

    // The two layout steps: horizontal sets the children's sizes, vertical
    // places them. Subclasses may override either.
    virtual void SetLayoutHorizontal();
    virtual void SetLayoutVertical();

    void OnEnable() override;
    void LateUpdate() override;

protected:
    void SetCellsAlongAxis(int axis);

private:
    struct Snapshot {
        Vec2 size;
        RectOffset padding;
        TextAnchor childAlignment;
        Vec2 cellSize, spacing;
        Corner startCorner;
        Axis startAxis;
        Constraint constraint;
        int constraintCount;
        friend bool operator==(const Snapshot&, const Snapshot&) = default;
    };
    Snapshot TakeSnapshot() const;
    bool ChildrenChanged() const;

    Transient<bool> dirty_;
    Transient<Snapshot> last_;
    Transient<std::vector<std::weak_ptr<EngineObject>>> lastChildren_;  // expired once a child is freed
};

}  // namespace mj
