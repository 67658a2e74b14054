// A hand row built from the UI pieces together: taps raise tiles by tween, drags lift a tile out of its grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/application.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/image.h"
#include "platform/ui/tween.h"
#include "support/harness.h"

namespace mj {
namespace {

using test::Harness;

// Names of the tiles played, in order.
std::vector<std::string> g_sent;
// The tile tapped last, shared by all tiles so that a tap on one can lower another. A drag clears
// it.
GameObject* g_raised = nullptr;

// Tap to raise, tap the raised tile again or drag it high to play it.
class TileTap : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    // Clicks arrive through an EventTrigger added here, so a tile reacts to taps only after its
    // Start has run. Drags reach the component directly through its handler interfaces.
    void Start() override {
        auto* trigger = gameObject()->AddComponent<EventTrigger>();
        trigger->AddListener(PointerEventType::PointerClick, [this](PointerEventData&) { Click(); });
    }
    void Click() {
        GameObject* self = gameObject();
        if (g_raised == self) {
            // The exact comparison relies on the tween landing on 20 precisely. While the tile is
            // still rising, a tap starts the rise again and plays nothing.
            if (self->localPosition().y == 20) {
                g_sent.push_back(self->name());
            } else {
                Tweens::MoveLocalY(self, 20, 0.2f);
            }
        } else {
            Tweens::MoveLocalY(self, 20, 0.2f);
            // The previous tile goes down to 4, not to 0. This needs the old g_raised, so the
            // assignment below has to come last.
            if (g_raised) Tweens::MoveLocalY(g_raised, 4, 0.2f);
        }
        g_raised = self;
    }
    void OnBeginDrag(PointerEventData& e) override {
        g_raised = nullptr;
        // An enabled grid would put the tile back in its cell while the pointer carries it.
        Row()->SetEnabled(false);
        Follow(e);
    }
    void OnDrag(PointerEventData& e) override { Follow(e); }
    void OnEndDrag(PointerEventData& e) override {
        Follow(e);
        // A rise started by an earlier tap may still be running and would lift the tile again
        // after the grid has placed it. It is stopped before the grid is switched back on.
        Tweens::KillAll(gameObject());
        Row()->SetEnabled(true);
        // Judged by the pointer and not by the tile, so the grid taking the tile back does not
        // matter. At height 720 the limit is 180, and exactly 180 does not play.
        if (e.position.y > 0.25f * Screen::height()) g_sent.push_back(gameObject()->name());
        g_raised = nullptr;
    }

private:
    GridLayoutGroup* Row() const { return gameObject()->parent()->GetComponent<GridLayoutGroup>(); }
    void Follow(PointerEventData& e) {
        Vec3 world;
        // If the point cannot be mapped, the tile stays where it is.
        if (RectTransformUtility::ScreenPointToWorldPointInRectangle(gameObject(), e.position, world)) {
            gameObject()->SetPosition(world);
        }
    }
};

class HandRowTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sent.clear();
        g_raised = nullptr;
        Screen::SetSize(1280, 720);
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        row = GameObject::Create("hand_root", canvas);
        row->SetLocalPosition({0, -300, 0});
        row->SetSize({800, 80});
        auto* grid = row->AddComponent<GridLayoutGroup>();
        grid->cellSize = {56, 76};
        grid->constraint = GridLayoutGroup::Constraint::FixedRowCount;
        grid->constraintCount = 1;
        // Three cells of 56 take 168, centred on the row, so their centres lie at -56, 0 and 56.
        grid->childAlignment = TextAnchor::MiddleCenter;
        for (const char* code : {"11", "12", "13"}) {
            GameObject* tile = GameObject::Create(code, row);
            tile->AddComponent<Image>();
            tile->AddComponent<TileTap>();
        }
        // One frame lets the grid place the tiles and Start attach the click listeners; taps
        // before that would find none.
        h.Frames(1);
    }
    Vec3 Local(const char* code) { return row->Find(code)->localPosition(); }
    void Tap(const char* code) {
        ASSERT_TRUE(EventSystem::Get().TapObject(row->Find(code)));
        h.Frames(1);
    }

    Harness h;
    GameObject* row = nullptr;
};

TEST_F(HandRowTest, TilesSitInTheirCells) {
    EXPECT_EQ(Local("11"), (Vec3{-56, 0, 0}));
    EXPECT_EQ(Local("12"), (Vec3{0, 0, 0}));
    EXPECT_EQ(Local("13"), (Vec3{56, 0, 0}));
    // The canvas centre is (640, 360) and the row lies 300 below it, which gives y = 60 counted
    // from the bottom.
    EXPECT_EQ(row->Find("12")->position(), (Vec3{640, 60, 0}));
}

TEST_F(HandRowTest, TapRaisesThenASecondTapPlaysAndAnotherTapSwapsTheRaisedTile) {
    Tap("11");
    h.Frames(6);
    EXPECT_NEAR(Local("11").y, 10, 0.01) << "half way; the grid leaves the tween alone";
    Tap("11");  // still rising: rises again, plays nothing
    EXPECT_TRUE(g_sent.empty());
    // The second tap started a new 0.2 s rise from about 10, so the tile needs the full time
    // again.
    h.Frames(12);
    EXPECT_EQ(Local("11").y, 20);
    Tap("11");
    EXPECT_EQ(g_sent, (std::vector<std::string>{"11"}));

    Tap("12");
    h.Frames(12);
    EXPECT_EQ(Local("12").y, 20);
    EXPECT_EQ(Local("11").y, 4);
    EXPECT_EQ(Local("11").x, -56);
}

TEST_F(HandRowTest, DragLiftsTheTileOutOfItsCellAndTheRowTakesItBackAtTheEnd) {
    struct Case {
        float releaseY;
        bool plays;
    };
    // 180 is the limit itself, a quarter of 720, and must not play.
    const Case cases[] = {{400, true}, {150, false}, {180, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.releaseY);
        g_sent.clear();
        Tap("13");  // raised first: the end of the drag must stop that rise
        Vec3 start = row->Find("13")->position();
        auto& es = EventSystem::Get();
        es.PointerDown({start.x, start.y});
        h.Frames(1);
        es.PointerMove({start.x + 20, start.y + 60});
        h.Frames(1);
        EXPECT_FALSE(row->GetComponent<GridLayoutGroup>()->enabled());
        // Only x is compared during the drag, because the unfinished rise still writes y.
        EXPECT_EQ(row->Find("13")->position().x, start.x + 20) << "follows the pointer";
        es.PointerMove({start.x + 30, c.releaseY});
        h.Frames(1);
        EXPECT_EQ(row->Find("13")->position().x, start.x + 30);
        // Makes sure the rise is really running at release; otherwise the check after PointerUp
        // would prove nothing.
        EXPECT_TRUE(Tweens::IsTweening(row->Find("13")));
        es.PointerUp({start.x + 30, c.releaseY});
        h.Frames(1);
        EXPECT_TRUE(row->GetComponent<GridLayoutGroup>()->enabled());
        EXPECT_EQ(Local("13"), (Vec3{56, 0, 0})) << "back in its cell the same frame";
        EXPECT_FALSE(Tweens::IsTweening(row->Find("13")));
        EXPECT_EQ(g_sent.size(), c.plays ? 1u : 0u);
        EXPECT_EQ(g_raised, nullptr);
        // Longer than the 0.2 s rise, so a tween that had survived would show as a changed y.
        h.Frames(20);
        EXPECT_EQ(Local("13"), (Vec3{56, 0, 0}));
    }
}

TEST_F(HandRowTest, DisabledTapComponentsLeaveTheTileDeadToTapsAndDrags) {
    GameObject* tile = row->Find("12");
    // Both have to be disabled: taps come through the trigger and drags through TileTap, so either
    // one alone would leave the other path open.
    tile->GetComponent<TileTap>()->SetEnabled(false);
    tile->GetComponent<EventTrigger>()->SetEnabled(false);
    tile->GetComponent<Image>()->SetColor({0.5f, 0.5f, 0.5f, 1});
    // Tap still requires the tap to hit the tile, so the image goes on receiving the pointer
    // although nothing answers.
    Tap("12");
    h.Frames(12);
    EXPECT_EQ(Local("12").y, 0);
    Vec3 p = tile->position();
    auto& es = EventSystem::Get();
    es.PointerDown({p.x, p.y});
    // 60 + 300 = 360 is well above the limit of 180, so an enabled tile would have been played.
    es.PointerMove({p.x, p.y + 300});
    es.PointerUp({p.x, p.y + 300});
    h.Frames(1);
    EXPECT_TRUE(g_sent.empty());
    EXPECT_EQ(Local("12"), (Vec3{0, 0, 0}));
}

}  // namespace
}  // namespace mj
