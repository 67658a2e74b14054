// Pointer events: the event data, the handler interfaces components implement, and screen-to-rectangle conversions.
#pragma once

#include "platform/core/game_object.h"
#include "platform/core/vec.h"

namespace mj {

enum class PointerEventType { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag, PointerEnter, PointerExit };

// One pointer (a finger or the mouse) from its press to its release. The
// object pointers are valid only while the event is being handled.
struct PointerEventData {
    int pointerId = 0;
    Vec2 position;       // screen position now
    Vec2 delta;          // movement since the previous event
    Vec2 pressPosition;  // screen position of the press
    double clickTime = 0;  // game time of the last click
    int clickCount = 0;    // clicks in a row on the same object, within 0.3 s
    bool dragging = false;
    bool eligibleForClick = false;  // cleared once a drag begins
    bool used = false;

    GameObject* pointerCurrentRaycast = nullptr;  // topmost hit under `position`
    GameObject* pointerPressRaycast = nullptr;    // topmost hit at the press
    GameObject* pointerPress = nullptr;           // the object that took the press
    GameObject* pointerDrag = nullptr;            // the object that takes the drag

    void Use() { used = true; }
};

// Base of the handler interfaces. Events go to the components of the first
// object, from the hit object up through its parents, that has an enabled
// component implementing the event's interface and accepting it. The press
// (down, up, click) goes to the first object that takes downs or clicks; a
// click needs the release over that same object and no drag in between. The
// drag events go to the first object that takes drags; when that is not the
// pressed object, the pressed one gets its up as the drag begins.
class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
    virtual bool AcceptsPointerEvent(PointerEventType /*type*/) const { return true; }
};

class IPointerDownHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
// Down and up on the same object without a drag between them.
class IPointerClickHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
// While the pointer is down, the hit object and its parents are "entered";
// each gets an exit when the pointer leaves it or is released (touch).
class IPointerEnterHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

// Conversions between screen points and an object's rectangle. World space
// is screen pixels, so a screen point lies on the rectangle's plane at the
// rectangle's z. They fail for a missing object or one scaled to zero.
class RectTransformUtility {
public:
    static bool ScreenPointToWorldPointInRectangle(const GameObject* rect, Vec2 screenPoint, Vec3& worldPoint);
    // In the rectangle's local space: (0, 0) is its centre.
    static bool ScreenPointToLocalPointInRectangle(const GameObject* rect, Vec2 screenPoint, Vec2& localPoint);
    static bool RectangleContainsScreenPoint(const GameObject* rect, Vec2 screenPoint);
};

}  // namespace mj
