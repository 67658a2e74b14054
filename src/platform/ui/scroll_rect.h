// ScrollRect: a viewport whose content is dragged to scroll, clamped to the content's edges.
#pragma once

#include "platform/core/handle.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer.h"
#include "platform/ui/ui_event.h"

namespace mj {

// `content` moves inside `viewport` (its own object unless set). Put a
// RectMask on the viewport to clip the content. Content smaller than the
// viewport rests at the viewport's left and top edges when clamped. When the
// content's size changes (rows added), its top-left corner stays where it
// was, so a list grows downwards.
class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    enum class MovementType {
        Unrestricted,  // the content goes wherever it is dragged
        Clamped,       // the content never leaves the viewport's edges
    };

    Handle<GameObject> content;
    Handle<GameObject> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;

    // Runs with normalizedPosition() whenever the content moves.
    UiEvent<Vec2> onValueChanged;

    // 0..1 per axis: x 0 = left edge shown, 1 = right edge; y 0 = bottom, 1 = top.
    // An axis whose content fits in the viewport reads 0 (x) and 1 (y).
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);

    bool dragging() const { return dragging_.value; }

    // Resizes the content now, its top-left corner kept in place (clamped as
    // set), without the correction LateUpdate makes for a size it did not see.
    void ResizeContent(Vec2 size);

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void LateUpdate() override;

private:
    GameObject* View() const;
    Rect ContentInView() const;  // content rectangle in the viewport's local space
    Rect ViewRect() const;       // viewport rectangle in its local space
    void SetContentCenterInView(Vec2 center);
    Vec2 Clamp(Vec2 center) const;
    void SetNormalizedAxis(int axis, float value);

    Transient<bool> dragging_;
    Transient<Vec2> pointerStart_;
    Transient<Vec2> contentStart_;
    Transient<Vec2> lastNormalized_;
    Transient<Vec2> lastContentSize_;
};

}  // namespace mj
