// EventSystem: pointer and text input for the UI: injection, hit testing, dispatch to handlers, focus.
//
// Input from tests, scripts and the window is injected here and applied at
// the start of the next frame (an engine frame hook), in the order it was
// injected, so all three behave the same. Each frame the hook, in order:
//   1. fits root canvases to the screen,
//   2. applies the injected pointer and text events,
//   3. feeds Backspace and Return key presses to the focused input field,
//   4. steps the tweens (tween.h).
// Screen points are pixels, origin bottom left, y up (a window flips its
// own y). Main thread only. One event system exists per engine, on a kept
// object named "EventSystem" that is created on first use (an enabled
// Canvas or tween creates it).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/pointer.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace mj {

class InputField;

class EventSystem : public Component {
public:
    EventSystem() = default;
    EventSystem(const EventSystem&) = delete;
    ~EventSystem() override;

    // The live engine's event system, created on first use.
    static EventSystem& Get();
    // The live one, or null when none was created.
    static EventSystem* current();

    // ---- injection (applied at the start of the next frame) ----
    void PointerDown(Vec2 screenPoint);
    void PointerMove(Vec2 screenPoint);
    void PointerUp(Vec2 screenPoint);
    // Down and up at one point.
    void Tap(Vec2 screenPoint);
    // A tap at the object's on-screen centre. True when, right now, that
    // point hits the object or one of its descendants (false: it is covered,
    // inactive or not a raycast target).
    bool TapObject(const GameObject* object);
    bool Click(const GameObject* object) { return TapObject(object); }
    // Characters typed into the focused input field.
    void TypeText(std::string text);

    // ---- hit testing ----
    // The topmost object whose raycast-target graphic covers the point, in
    // draw order (canvases by sortingOrder, later siblings on top), or null.
    GameObject* Raycast(Vec2 screenPoint) const;
    // Every such object, topmost first.
    std::vector<GameObject*> RaycastAll(Vec2 screenPoint) const;

    // ---- state ----
    // Movement, in pixels, from the press before a drag begins.
    float pixelDragThreshold = 10;
    bool isPointerDown() const { return down_; }
    Vec2 pointerPosition() const { return data_.position; }
    bool isDragging() const { return down_ && data_.dragging; }
    GameObject* pressedObject() const { return press_.get(); }
    GameObject* draggedObject() const { return drag_.get(); }

    // The selected widget (set by presses); selecting another deselects the old.
    Selectable* currentSelected() const { return selected_.get(); }
    void SetSelected(Selectable* selectable);
    // The input field that takes typed text, or null.
    InputField* focusedInputField() const;

    void OnDestroy() override;

private:
    struct Queued {
        enum class Kind { Down, Move, Up, Text } kind;
        Vec2 point;
        std::string text;
    };

    void Frame();
    void ApplyCanvases();
    void HandleDown(Vec2 p);
    void HandleMove(Vec2 p);
    void HandleUp(Vec2 p);
    void HandleKeys();
    void UpdateHover(GameObject* hit);

    std::vector<Queued> queue_;
    bool down_ = false;
    PointerEventData data_;
    Handle<GameObject> press_;
    Handle<GameObject> drag_;
    Handle<GameObject> rawPress_;
    Handle<GameObject> lastClicked_;
    Handle<Selectable> selected_;
    std::vector<Handle<GameObject>> entered_;  // the hit object and its parents, while down
    int hookId_ = 0;

    friend class TweenRunner;
};

// A component that hands pointer events of its object to listeners, per
// event type. It takes only the event types that have listeners, so the
// others pass to the parents.
class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler {
public:
    using Listener = std::function<void(PointerEventData&)>;

    int AddListener(PointerEventType type, Listener listener);
    UiEvent<PointerEventData&>& Entry(PointerEventType type);
    void RemoveAllListeners();

    bool AcceptsPointerEvent(PointerEventType type) const override;
    void OnPointerDown(PointerEventData& e) override { Fire(PointerEventType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Fire(PointerEventType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Fire(PointerEventType::PointerClick, e); }
    void OnBeginDrag(PointerEventData& e) override { Fire(PointerEventType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Fire(PointerEventType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Fire(PointerEventType::EndDrag, e); }
    void OnPointerEnter(PointerEventData& e) override { Fire(PointerEventType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Fire(PointerEventType::PointerExit, e); }

private:
    void Fire(PointerEventType type, PointerEventData& e);
    UiEvent<PointerEventData&> entries_[8];
};

}  // namespace mj
