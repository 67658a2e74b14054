// Hit testing through the transform tree, pointer dispatch, taps and drags, screen-to-rectangle conversion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "support/harness.h"

namespace mj {
namespace {

using test::Harness;

// A root object with an image, placed in screen pixels (no canvas scaling).
GameObject* Box(const char* name, GameObject* parent, Vec2 pos, Vec2 size) {
    // The position is the centre, in the parent's local space, and equals screen pixels only when
    // the parents add no offset, scale or rotation. The image is what makes the object hittable.
    GameObject* o = GameObject::Create(name, parent);
    o->SetLocalPosition({pos.x, pos.y, 0});
    o->SetSize(size);
    o->AddComponent<Image>();
    return o;
}

GameObject* ScreenCanvas(const char* name, int order = 0) {
    GameObject* o = GameObject::Create(name);
    auto* c = o->AddComponent<Canvas>();
    c->fitToScreen = false;  // children are placed in screen pixels
    c->sortingOrder = order;
    // An identity transform makes local positions of direct children equal to screen positions, so
    // the tests can use one set of numbers for placing and for pointing.
    o->SetLocalPosition({0, 0, 0});
    o->SetLocalScale(1.0f);
    return o;
}

// Lets a miss be compared and printed like a hit instead of dereferencing null.
std::string NameOf(GameObject* o) { return o ? o->name() : "(none)"; }

// ---- hit testing ----

TEST(HitTestTest, LaterSiblingIsOnTopAndInactiveOrNonTargetObjectsAreSkipped) {
    Harness h;
    GameObject* canvas = ScreenCanvas("canvas");
    // The boxes span x from 50 to 150 and from 70 to 170, so x = 110 lies in both and x = 60 only
    // in the first.
    GameObject* a = Box("a", canvas, {100, 100}, {100, 100});
    GameObject* b = Box("b", canvas, {120, 100}, {100, 100});
    auto& es = EventSystem::Get();
    EXPECT_EQ(NameOf(es.Raycast({110, 100})), "b");
    EXPECT_EQ(NameOf(es.Raycast({60, 100})), "a");
    // The full list runs from the front object to the back one, so its first entry agrees with the
    // single raycast.
    EXPECT_EQ(es.RaycastAll({110, 100}), (std::vector<GameObject*>{b, a}));

    b->SetActive(false);
    EXPECT_EQ(NameOf(es.Raycast({110, 100})), "a");
    // With "b" inactive, "a" is the only candidate left, so each switch below must turn the hit
    // into a miss by itself. Both are restored before the order check.
    a->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(es.Raycast({110, 100}), nullptr);
    a->GetComponent<Image>()->raycastTarget = true;
    a->GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(es.Raycast({110, 100}), nullptr);
    a->GetComponent<Image>()->SetEnabled(true);

    b->SetActive(true);
    // Moving "b" to the front of the sibling list puts it behind, since later siblings are drawn
    // on top.
    b->SetAsFirstSibling();
    EXPECT_EQ(NameOf(es.Raycast({110, 100})), "a");
}

TEST(HitTestTest, ChildrenDrawOverTheirParentAndHigherCanvasesOverLowerOnes) {
    Harness h;
    GameObject* top = ScreenCanvas("top", 5);
    GameObject* bottom = ScreenCanvas("bottom", 0);  // created later, sorted lower
    Box("popup", top, {200, 200}, {100, 100});
    GameObject* panel = Box("panel", bottom, {200, 200}, {300, 300});
    // The local origin is the panel's centre, so this box covers 175 to 225 on both axes and lies
    // entirely behind the popup.
    Box("panelChild", panel, {0, 0}, {50, 50});
    auto& es = EventSystem::Get();
    EXPECT_EQ(NameOf(es.Raycast({200, 200})), "popup");
    // x = 330 is past the popup's right edge at 250 but still inside the panel, which reaches 350.
    EXPECT_EQ(NameOf(es.Raycast({330, 200})), "panel");
    // The order is changed on a live canvas, so hit testing has to use the current value and not
    // the one from creation.
    top->GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(NameOf(es.Raycast({200, 200})), "panelChild");
    top->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(NameOf(es.Raycast({200, 200})), "panelChild");
    // The popup was already behind the panel for hits, so the draw list is what shows that its
    // canvas no longer contributes.
    auto draws = CollectDrawList();
    for (auto& d : draws) EXPECT_NE(d.graphic->gameObject()->name(), "popup") << "a disabled canvas hides its tree";
}

TEST(HitTestTest, RotationAndScaleOfParentsCount) {
    struct Case {
        float rotation;
        float parentScale;
        Vec2 point;
        bool hit;
    };
    // A 200x20 bar centred at (500, 400) under a parent at (500, 400).
    const Case cases[] = {
        {0, 1, {590, 400}, true},   {0, 1, {500, 480}, false},  {90, 1, {500, 480}, true},
        {90, 1, {590, 400}, false}, {0, 2, {690, 400}, true},   {0, 2, {500, 425}, false},
        {45, 1, {560, 460}, true},  {45, 1, {560, 340}, false}, {0, 0, {500, 400}, false},
    };
    // At 45 degrees the point (560, 460) is offset by (60, 60), which turns back to about 85 along
    // the bar and 0 across it, inside the half extents of 100 and 10. The point (560, 340) turns
    // back to 0 along and 85 across, so it misses. A scale of 0 leaves no area to hit, even at the
    // centre.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rotation) + " " + std::to_string(c.parentScale) + " at " +
                     std::to_string(c.point.x) + "," + std::to_string(c.point.y));
        Harness h;
        GameObject* canvas = ScreenCanvas("canvas");
        GameObject* parent = GameObject::Create("parent", canvas);
        parent->SetLocalPosition({500, 400, 0});
        parent->SetLocalScale(c.parentScale);
        parent->SetLocalEulerAngles({0, 0, c.rotation});
        // The bar sits at the parent's origin, so the parent's rotation and scale act around the
        // bar's own centre.
        Box("bar", parent, {0, 0}, {200, 20});
        EXPECT_EQ(EventSystem::Get().Raycast(c.point) != nullptr, c.hit);
    }
}

TEST(HitTestTest, MasksClipAndGroupsCanStopHits) {
    Harness h;
    GameObject* canvas = ScreenCanvas("canvas");
    GameObject* back = Box("back", canvas, {300, 300}, {600, 600});
    // The view covers 200 to 400 on both axes, which is the area its mask lets through.
    GameObject* view = Box("view", canvas, {300, 300}, {200, 200});
    view->AddComponent<RectMask>()->showMaskGraphic = false;
    // The row spans y from 425 to 475, completely above the mask's top edge at 400.
    Box("row", view, {0, 150}, {200, 50});  // sticks out above the view
    auto& es = EventSystem::Get();
    EXPECT_EQ(NameOf(es.Raycast({300, 390})), "view") << "the hidden mask graphic still takes hits";
    EXPECT_EQ(NameOf(es.Raycast({300, 440})), "back") << "the row is clipped there";
    for (auto& d : CollectDrawList()) {
        // Hiding the mask graphic affects drawing only: the entry stays in the draw list, marked
        // as not visible, and the same object took the hit above.
        if (d.graphic->gameObject() == view) {
            EXPECT_FALSE(d.visible);
        }
        if (d.graphic->gameObject()->name() == "row") {
            EXPECT_TRUE(d.clipped);
            // The clip is the view's rectangle in screen space, given as its lower left corner and
            // its size.
            EXPECT_EQ(d.clip, (Rect{200, 200, 200, 200}));
        }
    }
    // With the view out of the way, the blocker is the front object at the centre, so a hit on
    // "back" means the group let the pointer through.
    view->SetActive(false);
    GameObject* blocker = Box("blocker", canvas, {300, 300}, {100, 100});
    blocker->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(NameOf(es.Raycast({300, 300})), "back");
    (void)back;
}

// ---- screen to rectangle ----

TEST(RectTransformUtilityTest, ScreenPointToLocalUnderScaledMovedParents) {
    struct Case {
        Vec3 parentPos;
        float parentScale;
        float parentRotation;
        Vec3 childPos;
        float childScale;
        Vec2 screen;
        Vec2 local;
    };
    // The conversion undoes the parent first and the child second. In the second row (130, 210) -
    // (100, 200) = (30, 10), divided by 2 is (15, 5), minus the child's (10, 0) is (5, 5), and
    // divided by 0.5 is (10, 10). In the rotated row, turning (0, 10) back by 90 degrees gives
    // (10, 0).
    const Case cases[] = {
        {{100, 200, 0}, 1, 0, {0, 0, 0}, 1, {130, 210}, {30, 10}},
        {{100, 200, 0}, 2, 0, {10, 0, 0}, 0.5f, {130, 210}, {10, 10}},
        {{100, 200, 0}, 2, 0, {10, 0, 0}, 1, {130, 210}, {5, 5}},
        {{0, 0, 0}, 1, 90, {0, 0, 0}, 1, {0, 10}, {10, 0}},
        {{640, 360, 0}, 0.8f, 0, {-100, 50, 0}, 1, {640, 360}, {100, -50}},
    };
    for (const Case& c : cases) {
        Harness h;
        GameObject* parent = GameObject::Create("parent");
        parent->SetLocalPosition(c.parentPos);
        parent->SetLocalScale(c.parentScale);
        parent->SetLocalEulerAngles({0, 0, c.parentRotation});
        GameObject* child = GameObject::Create("child", parent);
        child->SetLocalPosition(c.childPos);
        child->SetLocalScale(c.childScale);
        Vec2 local;
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(child, c.screen, local));
        EXPECT_NEAR(local.x, c.local.x, 1e-3);
        EXPECT_NEAR(local.y, c.local.y, 1e-3);
        Vec3 world;
        ASSERT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(child, c.screen, world));
        // Without canvas scaling, world and screen coordinates coincide, so the point must come
        // back exactly, whatever the child's transform.
        EXPECT_EQ(world.x, c.screen.x);
        EXPECT_EQ(world.y, c.screen.y);
    }
    Harness h;
    GameObject* flat = GameObject::Create("flat");
    // A zero x scale squashes the object to a line, so there is no inverse to map the point with
    // and the call must report failure.
    flat->SetLocalScale(Vec3{0, 1, 1});
    Vec2 local;
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(flat, {1, 1}, local));
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(nullptr, {1, 1}, local));
}

// ---- dispatch ----

// Records every pointer event it gets.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    // Holds copies of the values at the time of the call, so later movement of the pointer can't
    // alter what was recorded.
    struct Event {
        std::string kind;
        Vec2 position;
        Vec2 delta;
    };
    std::vector<Event> events;
    bool handlesDrag = true;

    // With drag handling off, the three drag events are refused while presses and clicks are still
    // accepted, which leaves a drag free to go to a handler further up.
    bool AcceptsPointerEvent(PointerEventType t) const override {
        return handlesDrag || (t != PointerEventType::BeginDrag && t != PointerEventType::Drag && t != PointerEventType::EndDrag);
    }
    void OnPointerDown(PointerEventData& e) override { Add("down", e); }
    void OnPointerUp(PointerEventData& e) override { Add("up", e); }
    void OnPointerClick(PointerEventData& e) override { Add("click", e); }
    void OnBeginDrag(PointerEventData& e) override { Add("begin", e); }
    void OnDrag(PointerEventData& e) override { Add("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Add("end", e); }
    // Reduces the record to its order of events, which is what most checks compare.
    std::vector<std::string> Kinds() const {
        std::vector<std::string> out;
        for (auto& e : events) out.push_back(e.kind);
        return out;
    }

private:
    void Add(const char* kind, PointerEventData& e) { events.push_back({kind, e.position, e.delta}); }
};

TEST(PointerTest, TapGivesDownUpClickAndNoDrag) {
    Harness h;
    GameObject* canvas = ScreenCanvas("canvas");
    GameObject* tile = Box("21", canvas, {300, 80}, {56, 76});
    auto* rec = tile->AddComponent<Recorder>();
    auto& es = EventSystem::Get();
    // The helper performs a whole press and release on the object, and its result reports whether
    // that worked.
    EXPECT_TRUE(es.TapObject(tile));
    h.Frames(1);
    EXPECT_EQ(rec->Kinds(), (std::vector<std::string>{"down", "up", "click"}));
    // Small wobble below the drag threshold is still a tap.
    rec->events.clear();
    // The finger moves by (4, 5), about 6.4 pixels. All three calls come before one frame step, so
    // the order must also survive a gesture that is shorter than a frame.
    es.PointerDown({300, 80});
    es.PointerMove({304, 83});
    es.PointerUp({304, 83});
    h.Frames(1);
    EXPECT_EQ(rec->Kinds(), (std::vector<std::string>{"down", "up", "click"}));
}

TEST(PointerTest, DragUpwardFromATileDeliversBeginDragEndWithPositions) {
    Harness h;
    GameObject* canvas = ScreenCanvas("canvas");
    GameObject* tile = Box("21", canvas, {300, 80}, {56, 76});
    auto* rec = tile->AddComponent<Recorder>();
    auto& es = EventSystem::Get();
    es.PointerDown({300, 80});
    h.Frames(1);
    es.PointerMove({300, 86});  // under the threshold: nothing yet
    h.Frames(1);
    EXPECT_EQ(rec->Kinds(), (std::vector<std::string>{"down"}));
    EXPECT_FALSE(es.isDragging());
    // This is 40 pixels from the press, past the threshold, and the single move yields both a
    // begin and a first drag.
    es.PointerMove({300, 120});
    h.Frames(1);
    EXPECT_TRUE(es.isDragging());
    es.PointerMove({310, 250});
    h.Frames(1);
    // The release is 50 pixels beyond the last move, so a final drag brings the handler up to date
    // before the up and the end. No click follows, because the gesture became a drag.
    es.PointerUp({310, 300});
    h.Frames(1);
    ASSERT_EQ(rec->Kinds(), (std::vector<std::string>{"down", "begin", "drag", "drag", "drag", "up", "end"}));
    EXPECT_EQ(rec->events[1].position, (Vec2{300, 120}));
    // The delta counts from the previous pointer position, 120 - 86 = 34, even though the move to
    // 86 was delivered to nobody. Measured from the press it would be 40.
    EXPECT_EQ(rec->events[2].delta, (Vec2{0, 34}));
    EXPECT_EQ(rec->events[3].position, (Vec2{310, 250}));
    EXPECT_EQ(rec->events[3].delta, (Vec2{10, 130}));
    EXPECT_EQ(rec->events[4].position, (Vec2{310, 300}));
    EXPECT_EQ(rec->events[6].position, (Vec2{310, 300}));
    EXPECT_FALSE(es.isDragging());
    // Both states must be cleared, or the next gesture would start as a continuation of this one.
    EXPECT_FALSE(es.isPointerDown());
}

TEST(PointerTest, EventsGoToTheFirstHandlerUpTheTree) {
    Harness h;
    GameObject* canvas = ScreenCanvas("canvas");
    GameObject* row = Box("row", canvas, {300, 300}, {400, 80});
    auto* rowRec = row->AddComponent<Recorder>();
    GameObject* icon = Box("icon", row, {0, 0}, {40, 40});
    // The label is the front object under the pointer but has no handler, and neither does the
    // icon, so the event climbs two levels to the row.
    GameObject* label = Box("label", icon, {0, 0}, {20, 20});
    auto& es = EventSystem::Get();
    es.TapObject(label);
    h.Frames(1);
    EXPECT_EQ(rowRec->Kinds(), (std::vector<std::string>{"down", "up", "click"}));

    // A disabled handler passes the event on; an enabled one on the icon keeps it.
    auto* iconRec = icon->AddComponent<Recorder>();
    iconRec->SetEnabled(false);
    rowRec->events.clear();
    es.TapObject(label);
    h.Frames(1);
    // The full set of down, up and click reaches the row, as if the icon had no handler.
    EXPECT_EQ(rowRec->events.size(), 3u);
    iconRec->SetEnabled(true);
    rowRec->events.clear();
    es.TapObject(label);
    h.Frames(1);
    // The first enabled handler consumes the event; it doesn't continue to handlers above it.
    EXPECT_TRUE(rowRec->events.empty());
    EXPECT_EQ(iconRec->Kinds(), (std::vector<std::string>{"down", "up", "click"}));
}

TEST(PointerTest, DraggingAButtonInsideAListScrollsTheListAndCancelsTheClick) {
    Harness h;
    GameObject* canvas = ScreenCanvas("canvas");
    GameObject* view = Box("view", canvas, {400, 300}, {300, 200});
    view->AddComponent<RectMask>();
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = GameObject::Create("content", view);
    content->SetSize({300, 600});
    // The content's half height is 300 and the view's is 100, so -200 puts the top edges level.
    content->SetLocalPosition({0, -200, 0});  // top edge at the view's top
    scroll->content = content;
    scroll->horizontal = false;
    // The row's centre is 50 above the view's centre, so it spans 10 to 90 there and is fully
    // visible when pressed.
    GameObject* rowObj = Box("row", content, {0, 250}, {300, 80});
    // The button takes the press and the scroll rect further up takes the drag, so one gesture has
    // two receivers.
    auto* button = rowObj->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    h.Frames(1);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-5);

    Vec3 c = rowObj->position();
    auto& es = EventSystem::Get();
    es.PointerDown({c.x, c.y});
    h.Frames(1);
    // The press has to register first, otherwise the return to Normal below would prove nothing.
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Pressed);
    es.PointerMove({c.x + 15, c.y + 50});
    h.Frames(1);
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Normal) << "the drag released the press";
    es.PointerUp({c.x + 15, c.y + 100});
    h.Frames(1);
    EXPECT_EQ(clicks, 0);
    // The list follows the pointer from where the drag began.
    EXPECT_NEAR(content->localPosition().y, -150, 1e-3);
    EXPECT_NEAR(content->localPosition().x, 0, 1e-3) << "horizontal scrolling is off";
    // The content can travel 600 - 200 = 400, and 50 of it is used: 1 - 50 / 400 = 0.875.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.875f, 1e-5);
}

TEST(PointerTest, EventTriggerTakesOnlyTheEventsItListensTo) {
    Harness h;
    GameObject* canvas = ScreenCanvas("canvas");
    GameObject* parent = Box("parent", canvas, {300, 300}, {200, 200});
    auto* rec = parent->AddComponent<Recorder>();
    GameObject* child = Box("child", parent, {0, 0}, {100, 100});
    auto* trigger = child->AddComponent<EventTrigger>();
    int clicks = 0;
    trigger->AddListener(PointerEventType::PointerClick, [&](PointerEventData&) { ++clicks; });
    auto& es = EventSystem::Get();
    es.PointerDown({300, 300});
    // The point is outside the child, whose top edge is at 350, but inside the parent.
    es.PointerMove({300, 360});
    es.PointerUp({300, 360});
    es.Tap({300, 300});
    h.Frames(1);
    // Only the tap counts. The first gesture turned into a drag and so produced no click.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(rec->Kinds(), (std::vector<std::string>{"begin", "drag", "end"}))
        << "the drags pass the click-only trigger; the presses stay with it";
}

// Tracks whether the finger is on it, as a hold-to-talk button does.
class HoldButton : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    // One list for all four kinds, so that their relative order can be checked.
    std::vector<std::string> events;
    void OnPointerDown(PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { events.push_back("up"); }
    void OnPointerEnter(PointerEventData&) override { events.push_back("enter"); }
    void OnPointerExit(PointerEventData&) override { events.push_back("exit"); }
};

TEST(PointerTest, EnterAndExitFollowTheFingerWhileItIsDown) {
    Harness h;
    GameObject* canvas = ScreenCanvas("canvas");
    GameObject* panel = Box("panel", canvas, {300, 300}, {600, 600});
    auto* panelHold = panel->AddComponent<HoldButton>();
    // The button covers 250 to 350 on both axes, inside the panel's 0 to 600.
    GameObject* button = Box("record", panel, {0, 0}, {100, 100});
    auto* hold = button->AddComponent<HoldButton>();
    auto& es = EventSystem::Get();
    es.PointerMove({300, 300});  // no finger down: nothing
    h.Frames(1);
    EXPECT_TRUE(hold->events.empty());
    es.PointerDown({300, 300});
    h.Frames(1);
    es.PointerMove({300, 420});  // off the button, still on the panel
    h.Frames(1);
    // The enter comes before the down, so a handler already knows the finger is on it when the
    // press arrives.
    EXPECT_EQ(hold->events, (std::vector<std::string>{"enter", "down", "exit"}));
    es.PointerMove({310, 310});
    h.Frames(1);
    es.PointerUp({310, 310});
    h.Frames(1);
    // Coming back gives a second enter without a new down, and lifting the finger gives up and
    // then exit, since a finger that is no longer down is on nothing.
    EXPECT_EQ(hold->events, (std::vector<std::string>{"enter", "down", "exit", "enter", "up", "exit"}));
    // The panel counts as entered while the finger is on its child. It gets no down or up, because
    // the button took the press.
    EXPECT_EQ(panelHold->events, (std::vector<std::string>{"enter", "exit"})) << "the panel was never left";
}

TEST(PointerTest, AHandlerThatDestroysItsObjectEndsTheGestureQuietly) {
    Harness h;
    GameObject* canvas = ScreenCanvas("canvas");
    GameObject* tile = Box("tile", canvas, {300, 300}, {100, 100});
    auto* trigger = tile->AddComponent<EventTrigger>();
    // A move past the threshold normally delivers a begin and then a drag to the same handler.
    // Here the begin removes that handler together with its object, so the dispatch must notice
    // this before going on.
    trigger->AddListener(PointerEventType::BeginDrag, [tile](PointerEventData&) { DestroyImmediate(tile); });
    trigger->AddListener(PointerEventType::Drag, [](PointerEventData&) { FAIL() << "no drag after destroy"; });
    auto& es = EventSystem::Get();
    es.PointerDown({300, 300});
    es.PointerMove({300, 400});
    // The later move and the release have no target left, and neither may reach the destroyed
    // tile.
    es.PointerMove({300, 450});
    es.PointerUp({300, 450});
    h.Frames(2);
    // Losing the target must not leave the pointer stuck in the pressed state.
    EXPECT_FALSE(es.isPointerDown());
}

}  // namespace
}  // namespace mj
