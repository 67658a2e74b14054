/*
 * Moves a content rectangle inside a viewport and reports the move. Drags, normalized positions,
 * resizes and the per-frame correction each work out a new content centre in the viewport's local
 * space, clamp it if the movement type asks for that, and hand it to SetContentCenterInView, the
 * one place that moves the object and fires onValueChanged. LateUpdate compares the content's size
 * with the last one seen, so a size set from outside still keeps the top-left corner in place.
 */
#include "platform/ui/scroll_rect.h"

#include <cmath>

namespace mj {

GameObject* ScrollRect::View() const {
    if (GameObject* v = viewport.get()) return v;
    return gameObject();
}

Rect ScrollRect::ViewRect() const {
    GameObject* v = View();
    return Rect::FromCenter({0, 0}, v ? v->size() : Vec2{});
}

Rect ScrollRect::ContentInView() const {
    GameObject* v = View();
    GameObject* c = content.get();
    if (!v || !c) return {};
    Vec3 center = v->InverseTransformPoint(c->position());
    Vec3 vs = v->lossyScale(), cs = c->lossyScale();
    // Brings the content's size into the view's units: a content at world scale 2 in a view at
    // scale 1 counts double. A view scaled to zero gives size 0 instead of a division by zero.
    auto ratio = [](float a, float b) { return b == 0 ? 0 : std::fabs(a / b); };
    Vec2 size{c->size().x * ratio(cs.x, vs.x), c->size().y * ratio(cs.y, vs.y)};
    return Rect::FromCenter({center.x, center.y}, size);
}

Vec2 ScrollRect::Clamp(Vec2 center) const {
    Rect view = ViewRect();
    Rect c = ContentInView();
    auto axis = [](float center, float contentSize, float viewMin, float viewMax, bool restAtMin) {
        // A content larger than the view may move until its edge meets the view's edge. For a view
        // from -250 to 250 and a content of 800, the centre stays within -150 to 150. A smaller
        // content has one resting place: left in x, top in y.
        if (contentSize >= viewMax - viewMin) {
            float lo = viewMax - contentSize / 2, hi = viewMin + contentSize / 2;
            return std::fmin(std::fmax(center, lo), hi);
        }
        return restAtMin ? viewMin + contentSize / 2 : viewMax - contentSize / 2;
    };
    if (horizontal) center.x = axis(center.x, c.width, view.x, view.xMax(), true);
    if (vertical) center.y = axis(center.y, c.height, view.y, view.yMax(), false);
    return center;
}

void ScrollRect::SetContentCenterInView(Vec2 center) {
    GameObject* v = View();
    GameObject* c = content.get();
    if (!v || !c) return;
    Vec3 world = v->TransformPoint({center.x, center.y, 0});
    c->SetPosition({world.x, world.y, c->position().z});
    Vec2 now = normalizedPosition();
    // Stored before the event, so a listener that moves the content again compares with the
    // current value. A content that fits always reads the same position, so moving it fires
    // nothing.
    if (!(now == lastNormalized_.value)) {
        lastNormalized_.value = now;
        onValueChanged.Invoke(now);
    }
}

Vec2 ScrollRect::normalizedPosition() const {
    Rect view = ViewRect();
    Rect c = ContentInView();
    auto axis = [](float contentMin, float contentSize, float viewMin, float viewSize, float rest) {
        if (contentSize <= viewSize) return rest;
        // For a view from -250 of size 500 and a content of 800 whose bottom is at -550, this is
        // 300 / 300 = 1, the top.
        return (viewMin - contentMin) / (contentSize - viewSize);
    };
    return {axis(c.x, c.width, view.x, view.width, 0), axis(c.y, c.height, view.y, view.height, 1)};
}

void ScrollRect::SetNormalizedAxis(int axis, float value) {
    if (!content.get() || !View()) return;
    Rect view = ViewRect();
    Rect c = ContentInView();
    Vec2 center = c.center();
    if (axis == 0) {
        float hidden = c.width - view.width;
        center.x = view.x - value * hidden + c.width / 2;
    } else {
        float hidden = c.height - view.height;
        // Solves normalizedPosition for the centre: 0.5 with a view of 500 and a content of 800
        // gives -250 - 150 + 400 = 0. When the content fits, the clamp below replaces the result
        // with the resting place.
        center.y = view.y - value * hidden + c.height / 2;
    }
    if (movementType == MovementType::Clamped) center = Clamp(center);
    SetContentCenterInView(center);
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    // Each axis can fire its own event, so a listener may see the new x with the old y.
    SetNormalizedAxis(0, p.x);
    SetNormalizedAxis(1, p.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedAxis(0, x); }
void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedAxis(1, y); }

void ScrollRect::ResizeContent(Vec2 size) {
    GameObject* c = content.get();
    if (!c || !View()) return;
    Rect before = ContentInView();
    c->SetSize(size);
    Rect after = ContentInView();
    // Recorded here so that LateUpdate does not take this resize for an unseen one and shift the
    // content a second time.
    lastContentSize_.value = {after.width, after.height};
    Vec2 center{before.x + after.width / 2, before.yMax() - after.height / 2};
    if (movementType == MovementType::Clamped) center = Clamp(center);
    SetContentCenterInView(center);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content.get()) return;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(View(), e.position, local)) return;
    dragging_.value = true;
    pointerStart_.value = local;
    contentStart_.value = ContentInView().center();
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_.value || !isActiveAndEnabled() || !content.get()) return;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(View(), e.position, local)) return;
    Vec2 now = ContentInView().center();
    // Measured from the start of the drag, not added up from steps, so after pulling past an edge
    // the content moves again only once the pointer has come back.
    Vec2 center = contentStart_.value + (local - pointerStart_.value);
    if (!horizontal) center.x = now.x;
    if (!vertical) center.y = now.y;
    if (movementType == MovementType::Clamped) center = Clamp(center);
    SetContentCenterInView(center);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_.value = false; }

void ScrollRect::LateUpdate() {
    if (!content.get()) return;
    Rect c = ContentInView();
    Vec2 size{c.width, c.height};
    Vec2 before = lastContentSize_.value;
    lastContentSize_.value = size;
    Vec2 center = c.center();
    if (before.x > 0 && before.y > 0 && !(before == size)) {
        // The centre has not moved since the size changed, so the old size around it gives the old
        // corner. With centre -150 and height 800 the top is 250; at height 1000 the centre must
        // become -250.
        float left = center.x - before.x / 2, top = center.y + before.y / 2;
        center = {left + size.x / 2, top - size.y / 2};
    }
    if (movementType == MovementType::Clamped && !dragging_.value) center = Clamp(center);
    Vec2 now = c.center();
    // The tolerance keeps rounding noise from moving the content every frame.
    if (std::fabs(center.x - now.x) > 0.001f || std::fabs(center.y - now.y) > 0.001f) SetContentCenterInView(center);
}

}  // namespace mj
