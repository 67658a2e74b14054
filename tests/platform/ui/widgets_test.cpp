// Buttons, toggles and toggle groups, input fields, rich text and the canvas scaler.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/application.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "support/harness.h"

namespace mj {
namespace {

using test::Harness;

// Builds small widget trees under a canvas, gives them taps, typed text and key presses, and
// checks the state, colours, text and events that result. Input goes through the shared
// EventSystem or the engine's input and takes effect when the Harness runs a frame, so the usual
// order is build, queue input, step a frame, check. Setters called on a widget are mostly checked
// at once, with no frame between. Rigs that listeners capture by reference are declared before the
// Harness, so they are destroyed after the engine. The tag parser and the UTF-8 cutter are called
// directly, some of them without an engine.
GameObject* MakeCanvas(const char* name = "Canvas") {
    GameObject* o = GameObject::Create(name);
    o->AddComponent<Canvas>();
    return o;
}

// An object with an image of `size` at design position `pos` under `parent`.
GameObject* MakeBox(const char* name, GameObject* parent, Vec2 pos, Vec2 size = {100, 60}) {
    GameObject* o = GameObject::Create(name, parent);
    // The position counts from the parent's centre with y upwards: {500, 300} under a canvas
    // scaled by 0.8 on a 1024x768 screen lands at 512 + 400 = 912 and 384 + 240 = 624.
    o->SetLocalPosition({pos.x, pos.y, 0});
    o->SetSize(size);
    // The image makes the box a raycast target even without a Button, and it is the graphic whose
    // tint the button tests read back.
    o->AddComponent<Image>();
    return o;
}

// ---- buttons ----

TEST(ButtonTest, TapRunsOnClickOnceAndAChildLabelPassesTheTapUp) {
    Harness h;
    GameObject* canvas = MakeCanvas();
    GameObject* box = MakeBox("ok", canvas, {0, 0});
    auto* button = box->AddComponent<Button>();
    GameObject* label = GameObject::Create("label", box);
    label->SetSize({80, 30});
    label->AddComponent<Text>()->SetText("确定");
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    // The label lies over the button's middle and has no click handler of its own, so the tap has
    // to climb to the parent to count.
    EXPECT_TRUE(EventSystem::Get().TapObject(label));
    EXPECT_EQ(clicks, 0) << "taps apply in the next frame";
    h.Frames(1);
    EXPECT_EQ(clicks, 1);
    // Extra frames without input show that one tap is used up by its frame and not repeated.
    h.Frames(3);
    EXPECT_EQ(clicks, 1);
}

TEST(ButtonTest, NonInteractableButtonSwallowsTheClickAndLooksDisabled) {
    Harness h;
    GameObject* canvas = MakeCanvas();
    GameObject* panel = MakeBox("panel", canvas, {0, 0}, {400, 300});
    // The parent panel is a button too, so a tap that leaked through the disabled child would show
    // up as panelClicks == 1.
    auto* panelButton = panel->AddComponent<Button>();
    GameObject* box = MakeBox("ok", panel, {0, 0});
    auto* button = box->AddComponent<Button>();
    int panelClicks = 0, clicks = 0;
    panelButton->onClick.AddListener([&] { ++panelClicks; });
    button->onClick.AddListener([&] { ++clicks; });

    button->SetInteractable(false);
    EventSystem::Get().TapObject(box);
    h.Frames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(panelClicks, 0) << "the disabled button still takes the tap";
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Disabled);
    EXPECT_EQ(box->GetComponent<Image>()->tint(), button->colors.disabledColor);

    button->SetInteractable(true);
    // Read without stepping a frame: SetInteractable has to refresh the tint itself, unlike the
    // tap below, which waits for the next frame.
    EXPECT_EQ(box->GetComponent<Image>()->tint(), button->colors.normalColor);
    EventSystem::Get().TapObject(box);
    h.Frames(1);
    EXPECT_EQ(clicks, 1);
}

TEST(ButtonTest, PressedLookLastsFromDownToUp) {
    Harness h;
    GameObject* canvas = MakeCanvas();
    GameObject* box = MakeBox("ok", canvas, {0, 0});
    auto* button = box->AddComponent<Button>();
    // Under a root canvas the world position is already in screen pixels, which is what
    // PointerDown and PointerUp take.
    Vec3 c = box->position();
    EventSystem::Get().PointerDown({c.x, c.y});
    h.Frames(1);
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Pressed);
    EXPECT_EQ(box->GetComponent<Image>()->tint(), button->colors.pressedColor);
    EventSystem::Get().PointerUp({c.x, c.y});
    h.Frames(1);
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Normal);
    EXPECT_EQ(box->GetComponent<Image>()->tint(), button->colors.normalColor);
}

TEST(ButtonTest, ReleasingOffTheButtonDoesNotClick) {
    Harness h;
    GameObject* canvas = MakeCanvas();
    GameObject* box = MakeBox("ok", canvas, {0, 0});
    auto* button = box->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Vec3 c = box->position();
    auto& es = EventSystem::Get();
    es.PointerDown({c.x, c.y});
    // The box is 100 units wide, so at any scale below 6 a shift of 300 pixels from its centre is
    // well outside. Down, move and up are queued together and handled within the one frame that
    // follows.
    es.PointerMove({c.x + 300, c.y});
    es.PointerUp({c.x + 300, c.y});
    h.Frames(1);
    EXPECT_EQ(clicks, 0);
}

// A component whose method is called by name, to check where copied calls go.
class Counter : public Component {
public:
    int calls = 0;
    std::string lastArg;
    // Registering here binds the handler to the instance whose Awake runs. A copy therefore
    // answers "Hit" with its own counter; a handler tied to the template would raise the
    // template's count instead.
    void Awake() override {
        RegisterMethod("Hit", [this](const std::string& arg) {
            ++calls;
            lastArg = arg;
        });
    }
};

TEST(ButtonTest, CopiesOfATemplateCallTheirOwnComponentAndDropRuntimeListeners) {
    Harness h;
    GameObject* canvas = MakeCanvas();
    GameObject* row = MakeBox("row", canvas, {0, -200});
    auto* counter = row->AddComponent<Counter>();
    auto* button = row->AddComponent<Button>();
    // A persistent call is stored as target, method name and argument, so Instantiate can point it
    // at the copy's own component. The listener added below is a plain closure and stays behind
    // with the template.
    button->onClick.AddPersistentCall(counter, "Hit", "join");
    int runtime = 0;
    button->onClick.AddListener([&] { ++runtime; });

    GameObject* copy = Instantiate(row, canvas);
    // Moves the copy 400 units from the row, both 60 high, so that a tap on one can't land on the
    // other.
    copy->SetLocalPosition({0, 200, 0});
    h.Frames(1);
    EventSystem::Get().TapObject(copy);
    h.Frames(1);
    EXPECT_EQ(copy->GetComponent<Counter>()->calls, 1);
    EXPECT_EQ(copy->GetComponent<Counter>()->lastArg, "join");
    EXPECT_EQ(counter->calls, 0);
    EXPECT_EQ(runtime, 0) << "runtime listeners stay with the original";

    EventSystem::Get().TapObject(row);
    h.Frames(1);
    EXPECT_EQ(counter->calls, 1);
    EXPECT_EQ(runtime, 1);
}

// ---- toggles ----

struct ToggleRig {
    GameObject* canvas;
    ToggleGroup* group;
    std::vector<Toggle*> toggles;
    // Records entries such as "0:off" in the order they were raised, which lets the tests check
    // the order of events as well as their number.
    std::vector<std::string> events;
};

void BuildToggles(ToggleRig& rig, int count, bool allowSwitchOff) {
    rig.canvas = MakeCanvas();
    rig.group = rig.canvas->AddComponent<ToggleGroup>();
    rig.group->allowSwitchOff = allowSwitchOff;
    for (int i = 0; i < count; ++i) {
        // Puts the toggles at x = -300, -150, 0 and so on; boxes 100 wide leave gaps of 50, so a
        // tap hits exactly one of them.
        GameObject* o = MakeBox(("t" + std::to_string(i)).c_str(), rig.canvas, {-300.0f + 150 * i, 0});
        auto* t = o->AddComponent<Toggle>();
        t->SetGroup(rig.group);
        // The listener holds a reference to the rig but its own copy of i. The rig must stay in
        // place and outlive the toggles, which is why the tests declare it before the Harness:
        // locals are destroyed in reverse order, so the engine goes first.
        t->onValueChanged.AddListener([&rig, i](bool on) { rig.events.push_back(std::to_string(i) + (on ? ":on" : ":off")); });
        rig.toggles.push_back(t);
    }
}

TEST(ToggleGroupTest, StartSwitchesTheFirstToggleOnWhenNoneIs) {
    ToggleRig rig;
    Harness h;
    BuildToggles(rig, 3, false);
    // No toggle was switched on while building and switching off isn't allowed, so in its first
    // frame the group turns on toggle 0, with an event. Later tests clear the log after this frame
    // to drop that "0:on".
    h.Frames(1);
    EXPECT_TRUE(rig.toggles[0]->isOn());
    EXPECT_EQ(rig.events, (std::vector<std::string>{"0:on"}));
}

TEST(ToggleGroupTest, SwitchingRaisesTheOffThenTheOnListenerExactlyOnce) {
    ToggleRig rig;
    Harness h;
    BuildToggles(rig, 3, false);
    h.Frames(1);
    rig.events.clear();

    // The group reacts inside the setter: the old toggle goes off and reports it before the new
    // one reports on, with no frame needed. The tap below must give the same order through the
    // event system.
    rig.toggles[2]->SetIsOn(true);
    EXPECT_EQ(rig.events, (std::vector<std::string>{"0:off", "2:on"}));
    rig.events.clear();

    EventSystem::Get().TapObject(rig.toggles[1]->gameObject());
    h.Frames(1);
    EXPECT_EQ(rig.events, (std::vector<std::string>{"2:off", "1:on"}));
    EXPECT_FALSE(rig.toggles[0]->isOn());
    EXPECT_TRUE(rig.toggles[1]->isOn());
    EXPECT_FALSE(rig.toggles[2]->isOn());
}

TEST(ToggleGroupTest, TheLastOnToggleStaysOnUnlessSwitchOffIsAllowed) {
    struct Case {
        bool allowSwitchOff;
        bool onAfterTap;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {false, true, {}},
        {true, false, {"1:off"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.allowSwitchOff);
        ToggleRig rig;
        Harness h;
        BuildToggles(rig, 2, c.allowSwitchOff);
        // Switched on before the first frame, so the group finds a toggle already on at start and
        // leaves toggle 0 alone. The tap then hits the only toggle that is on, which is the case
        // under test.
        rig.toggles[1]->SetIsOn(true);
        h.Frames(1);
        rig.events.clear();
        EventSystem::Get().TapObject(rig.toggles[1]->gameObject());
        h.Frames(1);
        EXPECT_EQ(rig.toggles[1]->isOn(), c.onAfterTap);
        EXPECT_EQ(rig.events, c.events);
    }
}

TEST(ToggleGroupTest, WithoutNotifySwitchesTheOthersOffSilently) {
    ToggleRig rig;
    Harness h;
    BuildToggles(rig, 3, false);
    h.Frames(1);
    rig.events.clear();
    // Only the listeners are skipped; the rule of one toggle on still holds, so toggle 0 goes off
    // and the group's active list is just toggle 2.
    rig.toggles[2]->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(rig.events.empty());
    EXPECT_FALSE(rig.toggles[0]->isOn());
    EXPECT_EQ(rig.group->ActiveToggles(), (std::vector<Toggle*>{rig.toggles[2]}));
}

TEST(ToggleGroupTest, AnInactiveToggleLeavesTheGroupUntilShownAgain) {
    ToggleRig rig;
    Harness h;
    BuildToggles(rig, 3, false);
    h.Frames(1);
    rig.toggles[2]->gameObject()->SetActive(false);
    EXPECT_EQ(rig.group->toggles().size(), 2u);
    rig.toggles[2]->SetIsOn(true);  // outside the group now: nothing else changes
    EXPECT_TRUE(rig.toggles[0]->isOn());
    // Switched off again before it rejoins, so the group never receives a second toggle that is
    // on, and the last SetIsOn(true) is a real change that raises "2:on". The events logged while
    // it was outside are cleared before that check.
    rig.toggles[2]->SetIsOn(false);
    rig.toggles[2]->gameObject()->SetActive(true);
    EXPECT_EQ(rig.group->toggles().size(), 3u);
    rig.events.clear();
    rig.toggles[2]->SetIsOn(true);
    EXPECT_EQ(rig.events, (std::vector<std::string>{"0:off", "2:on"}));
}

TEST(ToggleTest, CheckmarkFollowsTheValue) {
    Harness h;
    GameObject* canvas = MakeCanvas();
    GameObject* box = MakeBox("t", canvas, {0, 0});
    GameObject* mark = MakeBox("mark", box, {0, 0}, {20, 20});
    auto* t = box->AddComponent<Toggle>();
    // The toggle drives the mark through its tint alpha, 1 when on and 0 when off, so the graphic
    // has to be assigned before the value changes below.
    t->graphic = mark->GetComponent<Image>();
    t->SetIsOn(true);
    EXPECT_EQ(mark->GetComponent<Image>()->tint().a, 1.0f);
    EventSystem::Get().TapObject(box);
    h.Frames(1);
    EXPECT_FALSE(t->isOn());
    EXPECT_EQ(mark->GetComponent<Image>()->tint().a, 0.0f);
}

// ---- input fields ----

struct FieldRig {
    GameObject* canvas;
    InputField* field;
    Text* label;
    Image* placeholder;
    std::vector<std::string> changes, ends;
};

void BuildField(FieldRig& rig, InputField::ContentType type, int limit = 0) {
    rig.canvas = MakeCanvas();
    GameObject* box = MakeBox("input", rig.canvas, {0, 100}, {300, 50});
    GameObject* text = GameObject::Create("Text", box);
    rig.label = text->AddComponent<Text>();
    // Neither the label nor the placeholder takes hits, so a tap on the field lands on the box
    // that carries the InputField.
    rig.label->raycastTarget = false;
    GameObject* ph = MakeBox("Placeholder", box, {0, 0}, {300, 50});
    rig.placeholder = ph->GetComponent<Image>();
    rig.placeholder->raycastTarget = false;
    rig.field = box->AddComponent<InputField>();
    rig.field->contentType = type;
    // A limit of 0 means no limit: the cases below that pass 0 keep all characters their content
    // type accepts.
    rig.field->characterLimit = limit;
    rig.field->textComponent = rig.label;
    rig.field->placeholder = rig.placeholder;
    rig.field->onValueChanged.AddListener([&rig](std::string s) { rig.changes.push_back(s); });
    rig.field->onEndEdit.AddListener([&rig](std::string s) { rig.ends.push_back(s); });
    // A target well below the field, used to end an edit by tapping outside it.
    MakeBox("elsewhere", rig.canvas, {0, -200});
}

TEST(InputFieldTest, TypedTextIsFilteredByContentTypeAndLimit) {
    struct Case {
        InputField::ContentType type;
        int limit;
        std::string typed;
        std::string text;
        std::string shown;
    };
    // The limit counts characters, not bytes: "中文字符" with limit 3 keeps three characters of three
    // bytes each. Rejected characters don't use up the limit, so "12x345" as a pin of 4 gives
    // "1234". A minus is kept only at the start, and only the first decimal point survives.
    // Password and pin fields show one asterisk per character, while text() still returns the real
    // value.
    const Case cases[] = {
        {InputField::ContentType::Standard, 0, "ab 中文", "ab 中文", "ab 中文"},
        {InputField::ContentType::Standard, 3, "中文字符", "中文字", "中文字"},
        {InputField::ContentType::IntegerNumber, 0, "-12a3-4", "-1234", "-1234"},
        {InputField::ContentType::DecimalNumber, 0, "1.2.3", "1.23", "1.23"},
        {InputField::ContentType::Alphanumeric, 0, "a-b_1", "ab1", "ab1"},
        {InputField::ContentType::Password, 0, "pw中", "pw中", "***"},
        {InputField::ContentType::Pin, 4, "12x345", "1234", "****"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        FieldRig rig;  // outlives the engine, whose teardown ends the edit
        Harness h;
        BuildField(rig, c.type, c.limit);
        auto& es = EventSystem::Get();
        es.TapObject(rig.field->gameObject());
        // Typed in the same frame as the tap. Queued input is handled in order, so the field
        // already has focus when the text arrives.
        es.TypeText(c.typed);
        h.Frames(1);
        EXPECT_TRUE(rig.field->isFocused());
        EXPECT_EQ(rig.field->text(), c.text);
        EXPECT_EQ(rig.label->text(), c.shown);
        EXPECT_FALSE(rig.placeholder->enabled());
    }
}

TEST(InputFieldTest, TextArrivesOnlyWhileFocusedAndBackspaceRemovesOneCharacter) {
    FieldRig rig;  // outlives the engine, whose teardown ends the edit
    Harness h;
    BuildField(rig, InputField::ContentType::Standard);
    auto& es = EventSystem::Get();
    // Typed with nothing focused, so it is dropped rather than kept for later: the first change
    // recorded after the tap is "ab中", not "lostab中".
    es.TypeText("lost");
    h.Frames(1);
    EXPECT_EQ(rig.field->text(), "");
    EXPECT_TRUE(rig.placeholder->enabled());

    es.TapObject(rig.field->gameObject());
    es.TypeText("ab中");
    h.Frames(1);
    h.engine().input().PressKey(KeyCode::Backspace);
    h.Frames(1);
    EXPECT_EQ(rig.field->text(), "ab");
    // One TypeText call raises one change event for the whole string, not one per character.
    // Backspace then removes all three bytes of "中" as one character.
    EXPECT_EQ(rig.changes, (std::vector<std::string>{"ab中", "ab"}));
    EXPECT_TRUE(rig.ends.empty());
}

TEST(InputFieldTest, EditEndsOnReturnAndOnATapElsewhere) {
    FieldRig rig;  // outlives the engine, whose teardown ends the edit
    Harness h;
    BuildField(rig, InputField::ContentType::Standard);
    auto& es = EventSystem::Get();
    es.TapObject(rig.field->gameObject());
    es.TypeText("1234");
    h.Frames(1);
    h.engine().input().PressKey(KeyCode::Return);
    h.Frames(1);
    EXPECT_FALSE(rig.field->isFocused());
    EXPECT_EQ(rig.ends, (std::vector<std::string>{"1234"}));

    // Four inputs share one frame and their order decides the result: the tap reopens the edit,
    // "5" is appended to "1234", the tap elsewhere ends the edit with "12345", and "6" finds no
    // focus and is lost.
    es.TapObject(rig.field->gameObject());
    es.TypeText("5");
    es.TapObject(rig.canvas->Find("elsewhere"));
    es.TypeText("6");
    h.Frames(1);
    EXPECT_EQ(rig.ends, (std::vector<std::string>{"1234", "12345"}));
    EXPECT_EQ(rig.field->text(), "12345");
}

TEST(InputFieldTest, SetTextKeepsLineBreaksAndCutsAtTheLimit) {
    FieldRig rig;  // outlives the engine, whose teardown ends the edit
    Harness h;
    BuildField(rig, InputField::ContentType::Standard, 5);
    // The characters are a, CR, LF, b, backslash, c, d, e, f. The limit of 5 cuts after the
    // backslash, so a line break of CR and LF uses up two of the five.
    rig.field->SetText("a\r\nb\\cdef");
    EXPECT_EQ(rig.field->text(), "a\r\nb\\");
    EXPECT_EQ(rig.changes.size(), 1u);
    rig.field->SetText("a\r\nb\\");
    EXPECT_EQ(rig.changes.size(), 1u) << "no change, no event";
}

// ---- rich text ----

TEST(RichTextTest, TagsBecomeRuns) {
    struct Run {
        std::string text;
        bool hasColor;
        unsigned rgb;
        bool bold;
        int size;
    };
    struct Case {
        std::string input;
        std::vector<Run> runs;
    };
    // A new run starts where the style changes, and nested tags add up: in the yellow case "a" is
    // coloured and bold, "b" only bold. An unclosed tag, a stray closing tag, an unknown colour or
    // a size that isn't a number leaves the markup as literal text. An empty pair gives no run.
    // The 20 is the base size passed to the parser.
    const Case cases[] = {
        {"<color=red>sendMsg</color>: {}", {{"sendMsg", true, 0xff0000, false, 20}, {": {}", false, 0, false, 20}}},
        {"1.请将您的用户编号  <color=red>1234</color>  提供给您的好友。",
         {{"1.请将您的用户编号  ", false, 0, false, 20}, {"1234", true, 0xff0000, false, 20}, {"  提供给您的好友。", false, 0, false, 20}}},
        {"<color=#1E5B3A>felt</color>", {{"felt", true, 0x1e5b3a, false, 20}}},
        {"<color=green>spriteDic初始化成功</color>", {{"spriteDic初始化成功", true, 0x008000, false, 20}}},
        {"<b>12</b> 分", {{"12", false, 0, true, 20}, {" 分", false, 0, false, 20}}},
        {"<size=30>大</size>小", {{"大", false, 0, false, 30}, {"小", false, 0, false, 20}}},
        {"<b><color=yellow>a</color>b</b>", {{"a", true, 0xffff00, true, 20}, {"b", false, 0, true, 20}}},
        {"<color=red>never closed", {{"<color=red>never closed", false, 0, false, 20}}},
        {"a</b>b", {{"a</b>b", false, 0, false, 20}}},
        {"<color=nosuch>x</color>", {{"<color=nosuch>x</color>", false, 0, false, 20}}},
        {"<size=big>x</size>", {{"<size=big>x</size>", false, 0, false, 20}}},
        {"1 < 2 <3", {{"1 < 2 <3", false, 0, false, 20}}},
        {"<b></b>", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        auto runs = ParseRichText(c.input, 20);
        // Stops the test on a wrong count, because the loop below indexes both lists by the same
        // i.
        ASSERT_EQ(runs.size(), c.runs.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text);
            EXPECT_EQ(runs[i].hasColor, c.runs[i].hasColor);
            if (c.runs[i].hasColor) {
                EXPECT_EQ(runs[i].color, Color::Rgb(c.runs[i].rgb));
            }
            EXPECT_EQ(runs[i].bold, c.runs[i].bold);
            EXPECT_EQ(runs[i].fontSize, c.runs[i].size);
        }
    }
}

TEST(RichTextTest, EightDigitColoursCarryAlpha) {
    auto runs = ParseRichText("<color=#FF000080>x</color>", 14);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].color.r, 1.0f);
    // The last two digits are alpha: hex 80 is 128, so about 0.502.
    EXPECT_NEAR(runs[0].color.a, 128 / 255.0f, 1e-6);
}

TEST(RichTextTest, TextShowsTagsLiterallyWhenRichTextIsOff) {
    Harness h;
    GameObject* o = GameObject::Create("name");
    auto* text = o->AddComponent<Text>();
    text->SetFontSize(18);
    text->SetText("<color=red>玩家</color>");
    EXPECT_EQ(text->DisplayedText(), "玩家");
    // The version has to move when the rich text switch alone changes what is shown, even though
    // the string stays the same.
    auto before = text->version();
    text->SetSupportRichText(false);
    EXPECT_NE(text->version(), before);
    auto runs = text->Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "<color=red>玩家</color>");
    EXPECT_FALSE(runs[0].hasColor);
    EXPECT_EQ(runs[0].fontSize, 18);
}

TEST(TextCutTest, WhatIsLaidOutIsCutOnAWholeCharacterToWhatTheLabelShows) {
    Harness h;
    struct Case {
        const char* what;
        Vec2 size;
        int font;
        HorizontalWrapMode horizontal;
        VerticalWrapMode vertical;
        // Worked out: "bubble" has 400 / 5 + 1 = 81 columns and 50 / 20 + 1 = 3 rows, so 243.
        // Overflow adds 2048 to the width, so "plate" has 2148 / 5 + 1 = 430 columns and 2 rows,
        // 860. A zero size counts as 2048 each way, giving 513 * 129 = 66177. Divisions drop the
        // remainder.
        std::size_t limit;
    } cases[] = {
        // Columns: the width over a quarter of the font size, plus one; rows: the height over the line, plus one.
        {"bubble", {400, 50}, 20, HorizontalWrapMode::Wrap, VerticalWrapMode::Truncate, 81 * 3},
        {"one line", {100, 10}, 20, HorizontalWrapMode::Wrap, VerticalWrapMode::Truncate, 21 * 1},
        {"plate", {100, 20}, 20, HorizontalWrapMode::Overflow, VerticalWrapMode::Truncate, (2148 / 5 + 1) * 2},
        {"no size", {0, 0}, 16, HorizontalWrapMode::Wrap, VerticalWrapMode::Truncate, (2048 / 4 + 1) * (2048 / 16 + 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* o = GameObject::Create("label");
        o->SetSize(c.size);
        auto* text = o->AddComponent<Text>();
        text->SetFontSize(c.font);
        text->SetHorizontalOverflow(c.horizontal);
        text->SetVerticalOverflow(c.vertical);
        EXPECT_EQ(text->ShownLimit(), c.limit);
        for (bool rich : {false, true}) {
            text->SetSupportRichText(rich);
            const std::string piece = "碰";
            std::string long_;
            // Fifty characters beyond the limit, so the text has to be cut in both modes.
            for (std::size_t k = 0; k < c.limit + 50; ++k) long_ += piece;
            text->SetText("<b>" + long_ + "</b>");
            std::string shown = text->DisplayedText();
            std::size_t tagBytes = rich ? 0 : 3;  // the literal "<b>" counts when rich text is off
            // A cut inside the three-byte "碰" would leave a remainder. With limit 21, rich text
            // shows 21 * 3 = 63 bytes; with tags literal it shows 3 + 18 * 3 = 57 bytes, which is
            // again 21 characters.
            EXPECT_EQ((shown.size() - tagBytes) % piece.size(), 0u);
            std::size_t characters = tagBytes + (shown.size() - tagBytes) / piece.size();
            EXPECT_EQ(characters, c.limit);
            if (rich) {
                ASSERT_FALSE(text->Runs().empty());
                // The closing tag lies beyond the cut, yet the run has to be bold instead of
                // falling back to literal text as a tag that is never closed does.
                EXPECT_TRUE(text->Runs()[0].bold);
            }
            // A text that fits is laid out whole.
            text->SetText("<b>" + piece + "</b>x");
            EXPECT_EQ(text->DisplayedText(), rich ? piece + "x" : "<b>" + piece + "</b>x");
        }
    }
}

// A chat bubble given 800 KB of tagged text parses what it can show, once.
TEST(TextCutTest, AHugeTaggedTextIsParsedOnlyAsFarAsItsLabelShowsAndOnlyOnce) {
    Harness h;
    GameObject* o = GameObject::Create("bubble");
    o->SetSize({400, 50});
    auto* text = o->AddComponent<Text>();
    text->SetFontSize(20);
    const std::string piece = "<color=red>碰</color>";  // three pieces: two tags and a character
    std::string huge;
    while (huge.size() < 800 * 1024) huge += piece;
    const std::size_t wholePieces = huge.size() / piece.size() * 3;
    text->SetText(huge);
    // RichTextPiecesParsed is a running total, so only differences count. It is read after
    // SetText, and the later check for more than 0 means that the parsing happens in Runs(), not
    // in the setter.
    const std::size_t before = RichTextPiecesParsed();
    const std::vector<TextRun>& runs = text->Runs();
    const std::size_t parsed = RichTextPiecesParsed() - before;
    ASSERT_FALSE(runs.empty());
    EXPECT_TRUE(runs[0].hasColor);
    EXPECT_TRUE(text->Cut());
    EXPECT_GT(parsed, 0u);
    // A piece is 22 bytes, so the text holds 37237 of them, 111711 parsed pieces in full. If the
    // label wraps and truncates like "bubble" above, its limit is 243 and the bound is 3 * (486 +
    // 256) = 2226.
    EXPECT_LE(parsed, 3 * (2 * text->ShownLimit() + 256)) << "of " << wholePieces;
    // drawn again unchanged: nothing is parsed again
    for (int draw = 0; draw < 3; ++draw) {
        text->Runs();
        text->DisplayedText();
        text->Cut();
    }
    EXPECT_EQ(RichTextPiecesParsed() - before, parsed);
    // a change of text, style or rectangle parses anew
    struct Change {
        const char* what;
        // The changes pile up on the same label, so their order matters: the rectangle is narrowed
        // at font size 24, and rich text is turned off last because the other checks count parsed
        // pieces.
        std::function<void()> apply;
    } changes[] = {{"text", [&] { text->SetText(huge + "x"); }},
                   {"font size", [&] { text->SetFontSize(24); }},
                   {"rectangle", [&] { o->SetSize({200, 50}); }},
                   {"rich text off", [&] { text->SetSupportRichText(false); }}};
    for (const Change& c : changes) {
        const std::size_t was = RichTextPiecesParsed();
        const std::string shownBefore = text->DisplayedText();
        c.apply();
        const std::string shownAfter = text->DisplayedText();
        if (text->supportRichText()) {
            EXPECT_GT(RichTextPiecesParsed(), was) << c.what;
        } else {
            // With rich text off the shown text must begin with the literal tag; rfind from
            // position 0 can match only at the very start.
            EXPECT_EQ(shownAfter.rfind("<color=red>", 0), 0u) << c.what;
        }
        if (std::string(c.what) == "rectangle") {
            // At font size 24 a column is 6 wide, so halving the width from 400 to 200 goes from
            // 67 columns to 34.
            EXPECT_LT(shownAfter.size(), shownBefore.size()) << c.what;
        }
    }
    // a text that fits is not cut
    text->SetSupportRichText(true);
    text->SetText(piece + piece);
    EXPECT_FALSE(text->Cut());
    EXPECT_EQ(text->DisplayedText(), "碰碰");
}

TEST(TextCutTest, Utf8PrefixKeepsWholeCharactersAndCountsBrokenBytesSingly) {
    // The count is in characters: a, b and the three-byte "碰" make three characters in five bytes.
    // The four-byte character below likewise counts as one.
    EXPECT_EQ(Utf8Prefix("ab碰c", 3), "ab碰");
    EXPECT_EQ(Utf8Prefix("碰碰", 1), "碰");
    EXPECT_EQ(Utf8Prefix("\xE7\xA2x", 2), "\xE7\xA2");  // a cut-short sequence: each byte alone
    EXPECT_EQ(Utf8Prefix("\xF0\x9F\x98\x80!", 1), "\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf8Prefix("abc", 0), "");
    EXPECT_EQ(Utf8Prefix("abc", 10), "abc");
}

// ---- canvas ----

class ScreenSize {
public:
    // The old size is saved in the initialiser list, before the body changes it, and the
    // destructor puts it back so that later tests see the screen they expect. Declared ahead of
    // the Harness, it restores the size only after the engine is gone.
    ScreenSize(int w, int h) : w_(Screen::width()), h_(Screen::height()) { Screen::SetSize(w, h); }
    ~ScreenSize() { Screen::SetSize(w_, h_); }

private:
    int w_, h_;
};

TEST(CanvasTest, RootCanvasFitsTheDesignResolutionToTheScreen) {
    struct Case {
        int w, h;
        Canvas::ScreenMatchMode mode;
        float match;
        float scale;
    };
    // The design size is 1280x720. At 1024x768 the ratios are 0.8 by width and about 1.067 by
    // height: Expand takes the smaller and Shrink the larger, while a match of 0 follows the width
    // and 1 the height.
    const Case cases[] = {
        {1280, 720, Canvas::ScreenMatchMode::Expand, 0, 1.0f},
        {1920, 1080, Canvas::ScreenMatchMode::Expand, 0, 1.5f},
        {1024, 768, Canvas::ScreenMatchMode::Expand, 0, 0.8f},
        {2340, 1080, Canvas::ScreenMatchMode::Expand, 0, 1.5f},
        {2340, 1080, Canvas::ScreenMatchMode::Shrink, 0, 2340 / 1280.0f},
        {1024, 768, Canvas::ScreenMatchMode::MatchWidthOrHeight, 1, 768 / 720.0f},
        {1024, 768, Canvas::ScreenMatchMode::MatchWidthOrHeight, 0, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        ScreenSize screen(c.w, c.h);
        Harness h;
        GameObject* root = GameObject::Create("Canvas");
        auto* canvas = root->AddComponent<Canvas>();
        canvas->screenMatchMode = c.mode;
        canvas->matchWidthOrHeight = c.match;
        h.Frames(1);
        EXPECT_NEAR(root->lossyScale().x, c.scale, 1e-4);
        EXPECT_NEAR(root->position().x, c.w / 2.0f, 1e-3);
        EXPECT_NEAR(root->position().y, c.h / 2.0f, 1e-3);
        // The canvas keeps covering the screen by growing in design units: 1024x768 at scale 0.8
        // gives 1280x960, not 1280x720.
        EXPECT_NEAR(root->size().x * c.scale, c.w, 1e-2);
        EXPECT_NEAR(root->size().y * c.scale, c.h, 1e-2);
        // A child at the design top-right corner sits in the screen's top-right area.
        GameObject* corner = GameObject::Create("corner", root);
        corner->SetLocalPosition({root->size().x / 2, root->size().y / 2, 0});
        EXPECT_NEAR(corner->position().x, c.w, 1e-2);
        EXPECT_NEAR(corner->position().y, c.h, 1e-2);
    }
}

TEST(CanvasTest, ScreenChangesApplyInTheNextFrame) {
    ScreenSize screen(1280, 720);
    Harness h;
    GameObject* root = MakeCanvas();
    h.Frames(1);
    // The first frame has already fitted the canvas to 1280x720, so the second has to fit it anew:
    // 1024 / 1280 = 0.8 and 768 / 0.8 = 960.
    Screen::SetSize(1024, 768);
    h.Frames(1);
    EXPECT_NEAR(root->lossyScale().x, 0.8f, 1e-5);
    EXPECT_NEAR(root->size().y, 960, 1e-2);
}

TEST(CanvasTest, HitsFollowTheScaledCanvas) {
    ScreenSize screen(1024, 768);
    Harness h;
    GameObject* canvas = MakeCanvas();
    GameObject* box = MakeBox("ok", canvas, {500, 300}, {100, 60});  // 80x48 pixels at (912, 624)
    auto& es = EventSystem::Get();
    // Half the scaled box is 40x24 pixels, so offsets of 38 and 22 hit while 42 across or 26 up
    // miss. Without scaling the halves would be 50x30 and both misses would hit.
    EXPECT_EQ(es.Raycast({912 + 38, 624 + 22}), box);
    EXPECT_EQ(es.Raycast({912 + 42, 624}), nullptr);
    EXPECT_EQ(es.Raycast({912, 624 + 26}), nullptr);
    int clicks = 0;
    box->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    EXPECT_TRUE(es.TapObject(box));
    h.Frames(1);
    EXPECT_EQ(clicks, 1);
}

TEST(CanvasGroupTest, AlphaMultipliesDownTheTree) {
    Harness h;
    GameObject* canvas = MakeCanvas();
    GameObject* panel = MakeBox("panel", canvas, {0, 0});
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* inner = MakeBox("inner", panel, {0, 0});
    inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* image = MakeBox("leaf", inner, {0, 0})->GetComponent<Image>();
    image->SetAlpha(0.8f);
    // 0.5 * 0.5 * 0.8 = 0.2: both groups above the leaf multiply with the image's own alpha.
    EXPECT_NEAR(image->EffectiveColor().a, 0.2f, 1e-6);
    // Without this flag the test would pass even if the image were missing from the draw list, as
    // the check inside the loop would never run.
    bool found = false;
    for (auto& item : CollectDrawList()) {
        if (item.graphic == image) {
            found = true;
            EXPECT_NEAR(item.color.a, 0.2f, 1e-6);
        }
    }
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace mj
