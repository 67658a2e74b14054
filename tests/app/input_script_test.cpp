// Input scripts: the line format, and events played into a live scene frame by frame.
#include "app/input_script.h"

#include <gtest/gtest.h>

#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "support/harness.h"

namespace mj {
namespace {

using Kind = ScriptEvent::Kind;

// Feeds script text to ParseInputScript and checks the event list or the error that comes back.
// The player tests then move a parsed list into an InputScriptPlayer, attach it to a harness
// engine and advance the clock, watching what the events do to scene objects, the input state and
// the log. Attaching comes before advancing, because events take effect as engine frames run. A
// parse result is tested for success before its value or error is read.
TEST(InputScriptTest, ParsesEveryEventKind) {
    auto events = ParseInputScript(
        "# a comment line\n"
        "\n"
        "0.5 tap Canvas/panelLogin/btnLogin   # trailing comment\n"
        "0.6 tap 100 200\n"
        "1.0 drag Canvas/hand/11 640 400\n"
        "1.2 type Canvas/panelLogin/inputName alice smith\n"
        "2.0 key 32\n"
        "2.1 key Return\n"
        "2.2 down 1 2\n"
        "2.3 move 3 4\n"
        "2.4 up 5 6\n"
        "2.5 screenshot shot.png\n"
        "2.6 dump tree.json\n"
        "3 quit\n");
    ASSERT_TRUE(events) << events.error();
    const auto& e = events.value();
    // Fourteen lines go in; the comment and the blank line yield nothing, which leaves twelve.
    // This stops the test on a mismatch, since the indexing below would otherwise run past the
    // end.
    ASSERT_EQ(e.size(), 12u);
    EXPECT_EQ(e[0].kind, Kind::Tap);
    EXPECT_EQ(e[0].target, "Canvas/panelLogin/btnLogin");
    EXPECT_EQ(e[0].line, 3);
    EXPECT_DOUBLE_EQ(e[0].time, 0.5);
    // Two numbers after tap are a screen point, not a path, and leave the target empty.
    EXPECT_EQ(e[1].target, "");
    EXPECT_EQ(e[1].point, (Vec2{100, 200}));
    EXPECT_EQ(e[2].kind, Kind::Drag);
    EXPECT_EQ(e[2].target, "Canvas/hand/11");
    EXPECT_EQ(e[2].point, (Vec2{640, 400}));
    EXPECT_EQ(e[3].kind, Kind::Type);
    // The text runs to the end of the line, so its inner space survives.
    EXPECT_EQ(e[3].text, "alice smith");
    // A number is taken as the key code itself, while a name such as Return is looked up in
    // KeyCode.
    EXPECT_EQ(e[4].key, 32);
    EXPECT_EQ(e[5].key, static_cast<int>(KeyCode::Return));
    EXPECT_EQ(e[6].kind, Kind::Down);
    EXPECT_EQ(e[7].kind, Kind::Move);
    EXPECT_EQ(e[8].kind, Kind::Up);
    EXPECT_EQ(e[8].point, (Vec2{5, 6}));
    EXPECT_EQ(e[9].text, "shot.png");
    EXPECT_EQ(e[10].kind, Kind::Dump);
    EXPECT_EQ(e[11].kind, Kind::Quit);
}

TEST(InputScriptTest, EventsAreOrderedByTimeAndLinesOfOneTimeKeepTheirOrder) {
    auto events = ParseInputScript("2 key 1\n1 key 2\n1 key 3\n0 key 4\n");
    ASSERT_TRUE(events);
    std::vector<int> keys;
    for (const auto& e : events.value()) keys.push_back(e.key);
    // Key 4 comes first at time 0, then 2 and 3 at time 1 in written order, then 1 at time 2. A
    // sort that is not stable could swap 2 and 3.
    EXPECT_EQ(keys, (std::vector<int>{4, 2, 3, 1}));
}

TEST(InputScriptTest, BadLinesNameTheirLineNumber) {
    struct Case {
        const char* text;
        const char* expect;
    };
    // Each expected text is only a fragment of the error. The second row shows that a comment line
    // still counts towards the number reported, and the row with three numbers after tap shows
    // that surplus arguments are refused, not dropped.
    const Case cases[] = {
        {"tap x\n", "line 1"},
        {"# ok\n-1 tap a\n", "line 2"},
        {"1 fly a\n", "unknown event fly"},
        {"1 tap\n", "tap needs"},
        {"1 tap 10 20 30\n", "tap needs"},
        {"1 drag a 10\n", "drag needs"},
        {"1 type\n", "type needs"},
        {"1 key\n", "key needs"},
        {"1 key Hyper\n", "key needs"},
        {"1 down 1\n", "down needs"},
        {"1 screenshot\n", "screenshot needs"},
        {"1 quit now\n", "quit takes"},
    };
    for (const Case& c : cases) {
        auto events = ParseInputScript(c.text);
        // Stops here on an unexpected success, because the next check reads the error.
        ASSERT_FALSE(events) << c.text;
        EXPECT_NE(events.error().find(c.expect), std::string::npos) << c.text << " -> " << events.error();
    }
}

TEST(InputScriptPlayerTest, TapsAtTheirTimeAndDragsOverSeveralFrames) {
    test::Harness h;
    GameObject* buttonObject = GameObject::Create("btn");
    buttonObject->SetLocalPosition({100, 100, 0});
    buttonObject->SetSize({80, 40});
    buttonObject->AddComponent<Image>();
    auto* button = buttonObject->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    // Counts the drag callbacks and keeps the position of the latest OnDrag, so that after the
    // release it tells where the pointer's path ended.
    struct Dragged : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
        int begins = 0, drags = 0, ends = 0;
        Vec2 last;
        void OnBeginDrag(PointerEventData&) override { ++begins; }
        void OnDrag(PointerEventData& e) override {
            ++drags;
            last = e.position;
        }
        void OnEndDrag(PointerEventData&) override { ++ends; }
    };
    GameObject* tile = GameObject::Create("tile");
    tile->SetLocalPosition({300, 100, 0});
    tile->SetSize({56, 76});
    tile->AddComponent<Image>();
    auto* dragged = tile->AddComponent<Dragged>();

    auto events = ParseInputScript("0.5 tap btn\n1.0 drag tile 300 400\n");
    ASSERT_TRUE(events);
    InputScriptPlayer player(std::move(events).value());
    player.Attach(h.engine());
    // The clock goes to 0.45, short of the tap at 0.5, then to 0.65, past it, and then to 1.05,
    // just past the start of the drag at 1.0.
    h.Advance(0.45);
    EXPECT_EQ(clicks, 0);
    h.Advance(0.2);
    EXPECT_EQ(clicks, 1);
    h.Advance(0.4);
    EXPECT_EQ(dragged->begins, 1);
    EXPECT_EQ(dragged->ends, 0) << "the release comes a few frames later";
    h.Frames(12);
    EXPECT_EQ(dragged->ends, 1);
    // Three or more moves show a drag spread over frames instead of one jump. The exact number is
    // left open.
    EXPECT_GE(dragged->drags, 3);
    EXPECT_EQ(dragged->last, (Vec2{300, 400}));
    EXPECT_TRUE(player.finished());
}

TEST(InputScriptPlayerTest, AMissingObjectIsLoggedAndTheRestStillPlays) {
    test::Harness h;
    auto events = ParseInputScript("0.1 tap nowhere/at/all\n0.2 key 32\n");
    ASSERT_TRUE(events);
    InputScriptPlayer player(std::move(events).value());
    player.Attach(h.engine());
    bool space = false;
    // Looks after every single frame, because a key-down state belongs to the frame of the press
    // and a longer advance could step over it. The loop gives up after 30 frames.
    for (int i = 0; i < 30 && !space; ++i) {
        h.Frames(1);
        space = Input::GetKeyDown(KeyCode::Space);
    }
    // The key is due at 0.2, after the failed tap at 0.1, so seeing it proves that playback went
    // on.
    EXPECT_TRUE(space);
    EXPECT_TRUE(h.log().Contains("no active object nowhere/at/all"));
}

}  // namespace
}  // namespace mj
