/*
 * Queues pointer and text input and replays it in order of arrival once per engine frame, between
 * scaling the canvases and handling keys and tweens. A press picks a press target and a drag
 * target, and the moves and the release that follow work from those two. Handlers can destroy
 * objects while an event is being sent, so targets are kept in handles and read again after
 * callbacks.
 */
#include "platform/ui/event_system.h"

#include <algorithm>
#include <exception>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "platform/ui/tween_runner.h"

namespace mj {

namespace {

// Holding the system weakly means this variable doesn't keep it alive: once it is gone, current()
// gives null and Get() builds a new one.
std::weak_ptr<EngineObject>& CurrentSystem() {
    static std::weak_ptr<EngineObject> system;
    return system;
}

// Both the search for a handler and the sending go through this test, so a disabled component, or
// one that declines the event type, neither stops the search nor receives the event.
template <class I>
I* Wants(Component* c, PointerEventType type) {
    if (!c->isActiveAndEnabled()) return nullptr;
    I* handler = dynamic_cast<I*>(c);
    if (!handler || !handler->AcceptsPointerEvent(type)) return nullptr;
    return handler;
}

template <class I>
bool HasHandler(const GameObject* o, PointerEventType type) {
    for (auto& c : o->components()) {
        if (!c->IsDestroyed() && Wants<I>(c.get(), type)) return true;
    }
    return false;
}

// The first object from `o` up that handles the event.
template <class I>
GameObject* FindHandler(GameObject* o, PointerEventType type) {
    for (; o; o = o->parent()) {
        // An inactive object is passed over, but the walk goes on to its parents.
        if (o->activeInHierarchy() && HasHandler<I>(o, type)) return o;
    }
    return nullptr;
}

// Sends the event to every handler on `o`; false when there was none.
template <class I, class F>
bool Execute(GameObject* o, PointerEventType type, F&& send) {
    if (!o || o->IsDestroyed()) return false;
    bool any = false;
    // Iterates over a copy, since a handler may add or remove components on this object.
    auto components = o->components();
    for (auto& c : components) {
        if (c->IsDestroyed()) continue;
        I* handler = Wants<I>(c.get(), type);
        if (!handler) continue;
        any = true;
        try {
            send(*handler);
        } catch (const std::exception& e) {
            // A handler that throws is logged and still counts as having handled the event; the
            // remaining handlers get their turn.
            Log::Error("pointer handler of " + o->name() + " failed: " + e.what());
        }
    }
    return any;
}

Selectable* FindSelectable(GameObject* o) {
    for (; o; o = o->parent()) {
        for (Selectable* s : o->GetComponents<Selectable>()) {
            if (s->isActiveAndEnabled()) return s;
        }
    }
    return nullptr;
}

// The descent ends at the first enabled canvas on each branch, so a canvas nested inside another
// is not scaled from here. Inactive branches are skipped whole.
void ApplyCanvasTree(GameObject* o) {
    if (!o->activeSelf() || o->IsDestroyed()) return;
    for (Canvas* c : o->GetComponents<Canvas>()) {
        if (c->enabled()) {
            c->ApplyScaler();
            return;
        }
    }
    for (GameObject* child : o->Children()) ApplyCanvasTree(child);
}

}  // namespace

// ---- RectTransformUtility ----

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const GameObject* rect, Vec2 screenPoint, Vec3& worldPoint) {
    if (!rect || rect->IsDestroyed()) return false;
    Vec3 s = rect->lossyScale();
    // A rectangle flattened to zero on an axis has no way back from world to local coordinates.
    if (s.x == 0 || s.y == 0) return false;
    // Screen and world share x and y here; only the depth comes from the rectangle.
    worldPoint = {screenPoint.x, screenPoint.y, rect->position().z};
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const GameObject* rect, Vec2 screenPoint, Vec2& localPoint) {
    Vec3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, world)) return false;
    Vec3 local = rect->InverseTransformPoint(world);
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const GameObject* rect, Vec2 screenPoint) {
    Vec2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, local)) return false;
    // Local coordinates start at the centre and the edges count as inside: a size of 100 by 40
    // accepts x from -50 to 50 and y from -20 to 20.
    Vec2 half = rect->size() * 0.5f;
    return local.x >= -half.x && local.x <= half.x && local.y >= -half.y && local.y <= half.y;
}

// ---- EventSystem ----

EventSystem* EventSystem::current() {
    auto s = CurrentSystem().lock();
    if (!s || s->IsDestroyed()) return nullptr;
    return static_cast<EventSystem*>(s.get());
}

EventSystem& EventSystem::Get() {
    if (EventSystem* s = current()) return *s;
    Engine& engine = Engine::Get();
    GameObject* o = GameObject::Create("EventSystem");
    o->DontDestroyOnLoad();
    EventSystem* system = o->AddComponent<EventSystem>();
    // The runner lives on the same object because Frame looks it up there to step the tweens.
    o->AddComponent<TweenRunner>();
    CurrentSystem() = system->shared_from_this();
    std::weak_ptr<EngineObject> weak = CurrentSystem();
    // The hook captures a weak pointer, so the engine's hook list doesn't prolong the system's
    // life and a late call does nothing.
    system->hookId_ = engine.AddFrameHook([weak] {
        auto s = weak.lock();
        if (!s || s->IsDestroyed()) return;
        static_cast<EventSystem*>(s.get())->Frame();
    });
    return *system;
}

// Covers a system that goes away without OnDestroy having run; that method zeroes the id, so the
// hook is not removed twice. The engine may already be gone, hence the null check.
EventSystem::~EventSystem() {
    if (hookId_ != 0) {
        if (Engine* e = Engine::Current()) e->RemoveFrameHook(hookId_);
    }
}

void EventSystem::OnDestroy() {
    if (hookId_ != 0) {
        if (Engine* e = Engine::Current()) e->RemoveFrameHook(hookId_);
        hookId_ = 0;
    }
}

void EventSystem::PointerDown(Vec2 p) { queue_.push_back({Queued::Kind::Down, p, {}}); }
void EventSystem::PointerMove(Vec2 p) { queue_.push_back({Queued::Kind::Move, p, {}}); }
void EventSystem::PointerUp(Vec2 p) { queue_.push_back({Queued::Kind::Up, p, {}}); }

void EventSystem::Tap(Vec2 p) {
    PointerDown(p);
    PointerUp(p);
}

bool EventSystem::TapObject(const GameObject* object) {
    if (!object || object->IsDestroyed()) {
        Log::Warning("tap on a missing object");
        return false;
    }
    Vec3 c = object->position();
    Vec2 p{c.x, c.y};
    // The answer is worked out now, while the tap itself waits in the queue for the next Frame. If
    // something else covers the object's position the result is false, yet the tap is still queued
    // and goes to whatever is there then.
    GameObject* hit = Raycast(p);
    Tap(p);
    return hit && (hit == object || hit->IsChildOf(object));
}

void EventSystem::TypeText(std::string text) { queue_.push_back({Queued::Kind::Text, {}, std::move(text)}); }

GameObject* EventSystem::Raycast(Vec2 p) const {
    auto items = CollectDrawList();
    // Walks the draw list from its end, so of overlapping graphics the one drawn last, on top,
    // wins. A clipped graphic can't be hit outside its clip area.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->raycastable) continue;
        if (it->clipped && !it->clip.Contains(p)) continue;
        if (it->graphic->Raycast(p)) return it->graphic->gameObject();
    }
    return nullptr;
}

std::vector<GameObject*> EventSystem::RaycastAll(Vec2 p) const {
    std::vector<GameObject*> out;
    auto items = CollectDrawList();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->raycastable) continue;
        if (it->clipped && !it->clip.Contains(p)) continue;
        if (it->graphic->Raycast(p)) out.push_back(it->graphic->gameObject());
    }
    return out;
}

void EventSystem::SetSelected(Selectable* s) {
    Selectable* old = selected_.get();
    if (s == old) return;
    // The new selection is stored before any callback, so OnDeselect already sees it. OnDeselect
    // may also select something else, and then s must not be told that it is selected.
    selected_ = s;
    if (old) old->OnDeselect();
    if (s && selected_.get() == s) s->OnSelect();
}

InputField* EventSystem::focusedInputField() const {
    auto* field = dynamic_cast<InputField*>(selected_.get());
    if (!field || !field->isFocused() || !field->isActiveAndEnabled()) return nullptr;
    return field;
}

void EventSystem::Frame() {
    // Scaling comes first so that this frame's raycasts test against the current canvas layout.
    ApplyCanvases();
    // The queue is emptied before the events run, so input queued by a handler waits for the next
    // frame instead of growing the list being walked.
    auto events = std::move(queue_);
    queue_.clear();
    for (auto& ev : events) {
        switch (ev.kind) {
            case Queued::Kind::Down: HandleDown(ev.point); break;
            case Queued::Kind::Move: HandleMove(ev.point); break;
            case Queued::Kind::Up: HandleUp(ev.point); break;
            case Queued::Kind::Text:
                if (InputField* f = focusedInputField()) f->AppendText(ev.text);
                break;
        }
    }
    HandleKeys();
    if (auto* runner = gameObject() ? gameObject()->GetComponent<TweenRunner>() : nullptr) runner->Step();
}

void EventSystem::ApplyCanvases() {
    for (GameObject* root : Engine::Get().Roots()) ApplyCanvasTree(root);
}

void EventSystem::HandleDown(Vec2 p) {
    // A second down without an up first releases the old press at its last position, so its
    // handlers still get their up or end of drag.
    if (down_) HandleUp(data_.position);
    down_ = true;
    GameObject* hit = Raycast(p);
    data_.position = p;
    data_.delta = {};
    data_.pressPosition = p;
    data_.dragging = false;
    data_.eligibleForClick = true;
    data_.used = false;
    data_.pointerCurrentRaycast = hit;
    data_.pointerPressRaycast = hit;
    data_.pointerPress = nullptr;
    data_.pointerDrag = nullptr;
    rawPress_ = hit;

    UpdateHover(hit);
    Selectable* sel = hit ? FindSelectable(hit) : nullptr;
    // Pressing anywhere outside the selected control, empty space included, clears the selection;
    // a press inside it leaves it as it is.
    if (sel != selected_.get()) SetSelected(nullptr);

    // The press goes to the nearest object that takes downs or clicks, so a
    // click handler under a pressable parent still gets its click.
    GameObject* press = nullptr;
    for (GameObject* o = hit; o; o = o->parent()) {
        if (o->activeInHierarchy() && (HasHandler<IPointerDownHandler>(o, PointerEventType::PointerDown) ||
                                       HasHandler<IPointerClickHandler>(o, PointerEventType::PointerClick))) {
            press = o;
            break;
        }
    }
    if (press) {
        Execute<IPointerDownHandler>(press, PointerEventType::PointerDown, [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
    }
    // The down handler may have destroyed its own object, which then must not be stored as a press
    // or counted for repeated clicks.
    if (press && press->IsDestroyed()) press = nullptr;

    double now = Engine::Get().time();
    // Counts presses on the same object less than 0.3 s after the previous one: presses at 0, 0.2
    // and 0.4 s count 1, 2, 3. A press that finds no target resets the chain.
    if (press && press == lastClicked_.get() && now - data_.clickTime < 0.3) {
        ++data_.clickCount;
    } else {
        data_.clickCount = 1;
    }
    data_.clickTime = now;
    lastClicked_ = press;
    press_ = press;

    GameObject* stillHit = rawPress_.get();
    // The drag target is searched from the object hit, not from the press target, so a button
    // inside a draggable list can take the press while the list takes the drag.
    drag_ = stillHit ? FindHandler<IDragHandler>(stillHit, PointerEventType::Drag) : nullptr;
    data_.pointerPress = press_.get();
    data_.pointerDrag = drag_.get();
}

void EventSystem::HandleMove(Vec2 p) {
    Vec2 delta = p - data_.position;
    // Without a press only the position is tracked, so enter and exit events occur only while the
    // pointer is down.
    if (!down_) {
        data_.position = p;
        return;
    }
    if (delta.x == 0 && delta.y == 0) return;
    data_.delta = delta;
    data_.position = p;
    data_.pointerCurrentRaycast = Raycast(p);
    data_.pointerPress = press_.get();
    data_.pointerDrag = drag_.get();
    UpdateHover(data_.pointerCurrentRaycast);
    GameObject* drag = drag_.get();
    if (!drag) return;
    if (!data_.dragging) {
        Vec2 d = p - data_.pressPosition;
        // The distance is measured from the press point, not the last move, and compared squared:
        // with a threshold of 10, an offset of (6, 0) waits and (6, 8) starts the drag.
        if (d.x * d.x + d.y * d.y < pixelDragThreshold * pixelDragThreshold) return;
        Execute<IBeginDragHandler>(drag, PointerEventType::BeginDrag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
        data_.dragging = true;
        // Once a drag begins, the release no longer clicks.
        data_.eligibleForClick = false;
        GameObject* press = press_.get();
        // A press target other than the drag target gets its up now and is then forgotten, so
        // HandleUp doesn't send it a second one.
        if (press && press != drag) {
            Execute<IPointerUpHandler>(press, PointerEventType::PointerUp, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
        }
        if (press != drag) press_.reset();
        data_.pointerPress = press_.get();
    }
    // The begin handler may have destroyed the drag target. If it is still there, the first drag
    // event follows within the same move.
    drag = drag_.get();
    if (drag) Execute<IDragHandler>(drag, PointerEventType::Drag, [&](IDragHandler& h) { h.OnDrag(data_); });
}

void EventSystem::HandleUp(Vec2 p) {
    if (!down_) return;
    // A release at a new point first counts as a move, so a drag receives its final position, and
    // a down followed directly by a distant up can still drag.
    if (p.x != data_.position.x || p.y != data_.position.y) HandleMove(p);
    GameObject* hit = Raycast(p);
    data_.pointerCurrentRaycast = hit;
    data_.pointerPress = press_.get();
    data_.pointerDrag = drag_.get();
    if (GameObject* press = press_.get()) {
        Execute<IPointerUpHandler>(press, PointerEventType::PointerUp, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    }
    GameObject* press = press_.get();
    hit = hit && !hit->IsDestroyed() ? hit : nullptr;
    // A click needs the nearest click handler under the release to be the press target: sliding
    // from a button's label to its icon still clicks, releasing outside the button doesn't.
    GameObject* clickTarget = FindHandler<IPointerClickHandler>(hit, PointerEventType::PointerClick);
    if (press && press == clickTarget && data_.eligibleForClick) {
        Execute<IPointerClickHandler>(press, PointerEventType::PointerClick, [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
    }
    GameObject* drag = drag_.get();
    if (drag && data_.dragging) {
        Execute<IEndDragHandler>(drag, PointerEventType::EndDrag, [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
    }
    // Hover lasts only as long as the press, so everything still entered gets its exit here. The
    // press state is cleared after the callbacks, which can still read it.
    UpdateHover(nullptr);
    down_ = false;
    data_.dragging = false;
    data_.eligibleForClick = false;
    data_.pointerPress = nullptr;
    data_.pointerDrag = nullptr;
    press_.reset();
    drag_.reset();
    rawPress_.reset();
}

// Compares the chain from the hit object up to its root with the one entered before, and notifies
// only the differences. Moving between two buttons of one panel exits the first and enters the
// second, while the panel hears nothing. Exits run from the innermost object outwards, enters from
// the root inwards; a null hit exits everything.
void EventSystem::UpdateHover(GameObject* hit) {
    std::vector<GameObject*> now;
    for (GameObject* o = hit; o; o = o->parent()) now.push_back(o);
    auto contains = [](const std::vector<GameObject*>& list, const GameObject* o) {
        return std::find(list.begin(), list.end(), o) != list.end();
    };
    std::vector<GameObject*> before;
    for (auto& h : entered_) {
        if (GameObject* o = h.get()) before.push_back(o);
    }
    entered_.clear();
    for (GameObject* o : now) entered_.emplace_back(o);
    for (GameObject* o : before) {
        if (contains(now, o)) continue;
        Execute<IPointerExitHandler>(o, PointerEventType::PointerExit, [&](IPointerExitHandler& h) { h.OnPointerExit(data_); });
    }
    for (auto it = now.rbegin(); it != now.rend(); ++it) {
        if (contains(before, *it)) continue;
        Execute<IPointerEnterHandler>(*it, PointerEventType::PointerEnter, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data_); });
    }
}

void EventSystem::HandleKeys() {
    InputField* field = focusedInputField();
    if (!field) return;
    Input& in = Engine::Get().input();
    if (in.down(KeyCode::Backspace)) field->Backspace();
    // Return ends editing only in a single-line field.
    if (in.down(KeyCode::Return) && field->lineType == InputField::LineType::SingleLine) field->DeactivateInputField();
}

// ---- EventTrigger ----

int EventTrigger::AddListener(PointerEventType type, Listener listener) {
    return Entry(type).AddListener(std::move(listener));
}

// The enum value is the index into entries_, so each event type needs a slot there.
UiEvent<PointerEventData&>& EventTrigger::Entry(PointerEventType type) { return entries_[static_cast<int>(type)]; }

void EventTrigger::RemoveAllListeners() {
    for (auto& e : entries_) e.RemoveAllListeners();
}

// A type without listeners or persistent calls is declined, which lets the search for a handler go
// on to the parents instead of stopping at this trigger.
bool EventTrigger::AcceptsPointerEvent(PointerEventType type) const {
    const auto& e = entries_[static_cast<int>(type)];
    return e.listenerCount() > 0 || e.persistentCallCount() > 0;
}

void EventTrigger::Fire(PointerEventType type, PointerEventData& e) { entries_[static_cast<int>(type)].Invoke(e); }

}  // namespace mj
