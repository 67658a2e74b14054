/*
 * Builds the panels over the table and the small buttons that open them: hand results, final
 * result, continue, buy-mouth, quit, leave and settings, and also the table's sound objects.
 * Dialog makes a hidden dimmed panel and returns its inner box; each builder fills the box, wires
 * the buttons and returns or stores the outer panel, found again with Panel. BuildTablePanels
 * calls the builders in dependency order, hands the results to the UIManager and fixes which panel
 * lies on top. Clicks either show or hide a panel directly or call a component method by name.
 */
#include "table/controller/table_panels_view.h"

#include <string>
#include <vector>

#include "platform/data/resources.h"
#include "platform/data/tile_faces.h"
#include "platform/ui/selectable.h"
#include "platform/ui/type_scale.h"
#include "platform/ui/ui_builder.h"
#include "table/base/ma_jiang_2d.h"
#include "table/base/panel_layer.h"
#include "table/controller/click_ui_action.h"
#include "table/controller/ui_manager.h"
#include "table/hud/send_locinfo.h"
#include "table/panels/auto_ready.h"
#include "table/panels/circle_end_panel.h"
#include "table/panels/continue_room_fuc.h"
#include "table/panels/leave_room_button.h"
#include "table/panels/mai_zui_fuc.h"
#include "table/panels/result_toggle_btn.h"
#include "table/panels/setting_init.h"
#include "table/panels/show_game_end.h"
#include "table/seats/disc_manager.h"
#include "table/seats/player_node.h"
#include "table/sounds/audio_mj_resources.h"
#include "table/sounds/game_audio_effect.h"
#include "table/sounds/out_bone_audio_effect.h"
#include "table/sounds/pg_audio_effect.h"
#include "table/sounds/quick_chat_effect.h"

namespace mj {
namespace {

using ui::TypeScale;

const Color kIvory = Color::Rgb(0xF7F1E1);
const Color kBody = Color::Rgb(0xEEF2F4);
const Color kHint = Color{0.72f, 0.78f, 0.82f, 1};
const Color kGold = Color::Rgb(0xF4C256);
const Color kDark = Color::Rgb(0x3A2A0A);
const Color kRowBg = Color{1, 1, 1, 0.06f};
const Color kHeadBg = Color::Rgb(0x40515C);
const Color kRed = Color::Rgb(0xE53935);

// Far larger than the largest box, so the dim spreads well past it on each side.
constexpr Vec2 kCover{4000, 4000};
constexpr Vec2 kSheetSize{1220, 660};  // the result sheets
// One row per player. The same index addresses the manager's per-player handle arrays, so those
// need at least this many slots.
constexpr int kRows = 4;
// The buy-mouth items, in entry order.
const char* const kZuiLabels[] = {"幺鸡", "缺一", "连六", "断幺", "五头", "独五", "砍子", "八只", "番子", "占庄"};

Text* Label(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, const std::string& text, int fontSize,
            Color color, bool bold = false, TextAnchor align = TextAnchor::MiddleCenter) {
    return ui::Label(name, parent, at, size, text, fontSize, color, bold, align, 1.1f);
}

Image* Picture(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, const std::string& sprite,
               Image::Type type = Image::Type::Sliced, bool taps = false) {
    return ui::Picture(name, parent, at, size, Resources::LoadSprite(sprite), type, taps);
}

// Sprite and label colour of a button; the defaults are the gold look.
struct ButtonLook {
    std::string sprite = "ui/button";
    Color label = kDark;
};
// These looks copy kDark and kIvory, which must stay defined above them: objects in one file are
// initialised in the order they are written.
const ButtonLook kGoldButton{};
const ButtonLook kBlueButton{"ui/button_blue", kIvory};
const ButtonLook kRedButton{"ui/button_red", kIvory};
const ButtonLook kSlateButton{"ui/panel", kIvory};

Button* MakeButton(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, const std::string& label,
                   const ButtonLook& look = kGoldButton, int fontSize = TypeScale::kBody) {
    // The picture is the button's own object and must take taps, hence the final true; with it off
    // the button would get no clicks.
    Image* img = Picture(name, parent, at, size, look.sprite, Image::Type::Sliced, true);
    auto* button = img->gameObject()->AddComponent<Button>();
    button->targetGraphic = Handle<Graphic>(img);
    Label("Text", img->gameObject(), {0, 0}, size, label, fontSize, look.label, true);
    return button;
}

// The method is found by its name as text, so the compiler does not catch a misspelled or renamed
// one; the name has to match what the target component offers.
void Bind(Button* button, Component* target, const std::string& method) {
    button->onClick.AddPersistentCall(target, method);
}

// One button can carry several of these next to a Bind call. "继续游戏", for instance, opens the
// continue panel and hides the final result with two calls.
void ShowOnClick(Button* button, GameObject* target, bool shown) {
    Handle<GameObject> h(target);
    button->onClick.AddListener([h, shown] {
        if (GameObject* o = h.get()) o->SetActive(shown);
    });
}

// A hidden full-screen panel: a dim that takes the taps behind it and a
// centred box with a title bar (and a close button). Returns the box.
GameObject* Dialog(const std::string& name, GameObject* parent, const std::string& title, Vec2 size,
                   bool closeButton = true) {
    // The panel is the outer object that is shown and hidden, and the box is its direct child.
    // Panel relies on exactly this nesting, so nothing may be put between the two.
    GameObject* panel = ui::Make(name, parent, {0, 0}, kCover);
    // Marks the object as a table panel; BuildTablePanels later looks this component up to set
    // `decides` on some of them.
    panel->AddComponent<TablePanel>();
    // Made before the box so that it lies beneath it.
    Image* shade = Picture("shade", panel, {0, 0}, kCover, "ui/white", Image::Type::Simple, true);
    shade->SetColor(Color{0, 0, 0, 0.55f});
    // opaque, so nothing under the panel shows through
    GameObject* box =
        ui::Picture("box", panel, {0, 0}, size, ui::BoxSprite(), Image::Type::Sliced, true)->gameObject();
    // For a box 660 high the bar is centred at 330 - 34 = 296 and spans 268 to 324, which leaves a
    // rim of 6 at the top; being 12 narrower than the box, it leaves 6 at each side as well.
    GameObject* bar = Picture("titleBar", box, {0, size.y / 2 - 34}, {size.x - 12, 56}, "ui/title_bar")->gameObject();
    Label("title", bar, {0, 0}, {size.x - 140, 52}, title, TypeScale::kTitle, kIvory, true);
    if (closeButton) {
        // The button's left edge is 68 from the box's right edge, and the title, 140 narrower than
        // the box, ends 70 from it, so the two never overlap. Without this button the builder has
        // to supply its own way to close the panel.
        Button* close = MakeButton("btnClose", box, {size.x / 2 - 40, size.y / 2 - 34}, {56, 56}, "×", kRedButton);
        ShowOnClick(close, panel, false);
    }
    panel->SetActive(false);
    return box;
}

// Valid only for a box returned by Dialog, whose parent is the whole panel.
GameObject* Panel(GameObject* box) { return box->parent(); }

// A picture slot for a player's head: a slate square with the picture over it.
RawImage* Head(GameObject* parent, Vec2 at, float size) {
    // The backing is 4 larger than the picture and shares its centre, which shows as a border of 2
    // on each side.
    Image* bg = Picture("headBg", parent, at, {size + 4, size + 4}, "ui/white", Image::Type::Simple);
    bg->SetColor(kHeadBg);
    auto* head = ui::Make("head", parent, at, {size, size})->AddComponent<RawImage>();
    head->SetColor(Color{0.25f, 0.32f, 0.36f, 1});  // white once a picture arrives
    return head;
}

// Starts hidden, so a mark is seen only once something activates its object. The caller keeps the
// returned object for that purpose.
GameObject* Badge(const std::string& name, GameObject* parent, Vec2 at, const std::string& text, Color color,
                  float width = 40) {
    Image* img = Picture(name, parent, at, {width, 28}, "ui/badge");
    img->SetColor(color);
    Label("Text", img->gameObject(), {0, 0}, {width, 28}, text, TypeScale::kSmall, kIvory, true);
    img->gameObject()->SetActive(false);
    return img->gameObject();
}

// One item of a result row: the label above, the value below, under "grid/<name>".
void Item(GameObject* grid, const std::string& name, const std::string& label, Vec2 at, float width) {
    // The cell's name comes from the caller, which passes the manager's own row tables; keep the
    // cell name and the child name "value" in step with the code that fills in the numbers.
    GameObject* cell = ui::Make(name, grid, at, {width, 54});
    Label("Text", cell, {0, 12}, {width, 24}, label, TypeScale::kSmall, kHint);
    Label("value", cell, {0, -14}, {width, 30}, "0", TypeScale::kBody, kIvory, true);
}

struct PlayerRow {
    GameObject* row = nullptr;
    GameObject* grid = nullptr;
};

// Head, name, dealer and creator marks and the score, then the item grid from x = `gridX`.
PlayerRow Row(GameObject* parent, const std::string& name, float y, float width, bool withScore, GameObject** dealer,
              GameObject** creator) {
    // `dealer` must point to a variable, as it is written without a check; `creator` may be null.
    PlayerRow r;
    r.row = ui::Make(name, parent, {0, y}, {width, 60});
    Picture("bg", r.row, {0, 0}, {width, 60}, "ui/white", Image::Type::Simple)->SetColor(kRowBg);
    // The row is placed by its centre, so this is its left edge. In a row 1180 wide it is -590,
    // and the head's centre lands at -556.
    float x = -width / 2;
    Head(r.row, {x + 34, 0}, 48);
    Label("nickname", r.row, {x + 150, 12}, {150, 30}, "", TypeScale::kBody, kIvory, true, TextAnchor::MiddleLeft);
    *dealer = Badge("zhuang", r.row, {x + 16, 16}, "庄", kRed, 30);  // on the picture's corner
    // Rows of the buy-mouth block pass null here because the creator is already marked in the
    // block above.
    if (creator) *creator = Badge("creator", r.row, {x + 102, -16}, "房主", Color::Rgb(0x2E7D5B), 52);
    if (withScore) {
        Label("scoreText", r.row, {x + 262, 0}, {90, 50}, "0", TypeScale::kNumber, kGold, true);
    }
    // The grid shares the row's centre and width, so item positions count from the row's middle
    // and not from where the items begin.
    r.grid = ui::Make("grid", r.row, {0, 0}, {width, 60});
    return r;
}

// Two blocks of four rows share one sheet: the winning items above and the buy-mouth items below,
// with the same index for the same player in both.
void BuildResultPanel(GameObject* canvas, UIManager& m) {
    const float w = kSheetSize.x;
    GameObject* box = Dialog("resultPanel", canvas, "本局结算", kSheetSize);
    Label("huTitle", box, {-w / 2 + 70, 262}, {120, 30}, "胡牌", TypeScale::kSmall, kGold, true);
    Label("zuiTitle", box, {-w / 2 + 70, -2}, {120, 30}, "买嘴", TypeScale::kSmall, kGold, true);
    const char* huLabels[] = {"七对", "抽", "胡", "显听", "点子听", "显听自摸", "自摸"};
    for (int i = 0; i < kRows; ++i) {
        GameObject *dealer = nullptr, *creator = nullptr;
        // Rows sit at 218, 156, 94 and 32. Each is 60 high, so 2 separates them, and the last one
        // ends at 2, just above the lower block.
        PlayerRow hu = Row(box, "player" + std::to_string(i), 218 - 62.0f * i, w - 40, true, &dealer, &creator);
        for (int j = 0; j < 7; ++j) {
            // Seven cells 104 apart, centred from -190 to 434. The name and label tables are read
            // with one index, so they must keep the same order and at least seven entries.
            Item(hu.grid, UIManager::kHuRows[j], huLabels[j], {-w / 2 + 420 + 104.0f * j, 0}, 100);
        }
        m.playerScorePanel[i] = Handle<GameObject>(hu.row);
        m.zhuangIcon[i] = Handle<GameObject>(dealer);
        m.creatorImgArr[i] = Handle<GameObject>(creator);

        GameObject* zuiDealer = nullptr;
        // The lower rows sit at -46, -108, -170 and -232; the last ends at -262, inside the
        // sheet's lower edge at -330.
        PlayerRow zui = Row(box, "maizui" + std::to_string(i), -46 - 62.0f * i, w - 40, false, &zuiDealer, nullptr);
        for (int j = 0; j < 10; ++j) {
            // Ten cells 78 apart, centred from -310 to 392. The last ends at 429, short of the
            // total column, which begins at 460.
            Item(zui.grid, UIManager::kZuiRows[j], kZuiLabels[j], {-w / 2 + 300 + 78.0f * j, 0}, 74);
        }
        GameObject* total = ui::Make("total", zui.row, {w / 2 - 90, 0}, {120, 56});
        Label("Text", total, {0, 12}, {120, 24}, "合计", TypeScale::kSmall, kHint);
        // The number hangs on the row itself and not on the "total" cell, which holds just the
        // caption; a lookup by path has to start from the row.
        Label("score", zui.row, {w / 2 - 90, -12}, {120, 34}, "0", TypeScale::kTitle, kGold, true);
        m.playerMazuiPanel[i] = Handle<GameObject>(zui.row);
        m.zuizhuangIcon[i] = Handle<GameObject>(zuiDealer);
    }
    m.resultPanel = Handle<GameObject>(Panel(box));
    // Called after the loop, when the row handles of both blocks are in place.
    m.SetValue();
    m.SetValueZui();
}

// The same row layout as the upper block of the result sheet, with five items and its own set of
// handles in the manager.
void BuildTuidaohuPanel(GameObject* canvas, UIManager& m) {
    const float w = 1000;
    GameObject* box = Dialog("tuidaohuResultPanel", canvas, "推倒胡 本局结算", {w, 420});
    const char* labels[] = {"庄", "胡", "自摸", "显听", "显听自摸"};
    for (int i = 0; i < kRows; ++i) {
        GameObject *dealer = nullptr, *creator = nullptr;
        // Rows at 110, 42, -26 and -94, with 8 between them; the last ends at -124, within the
        // box's lower edge at -210.
        PlayerRow r = Row(box, "player" + std::to_string(i), 110 - 68.0f * i, w - 40, true, &dealer, &creator);
        for (int j = 0; j < 5; ++j) {
            Item(r.grid, UIManager::kTuidaoRows[j], labels[j], {-w / 2 + 440 + 112.0f * j, 0}, 108);
        }
        m.tuidaohuPlayerPanel[i] = Handle<GameObject>(r.row);
        m.tuidaohuzhuangIcon[i] = Handle<GameObject>(dealer);
        m.tdCreatorImgArr[i] = Handle<GameObject>(creator);
    }
    m.tuidaohuResultPanel = Handle<GameObject>(Panel(box));
    // Comes after the loop for the same reason as in BuildResultPanel: the rows have to be
    // registered first.
    m.SetValueTuidaohu();
}

// A tile like the seats' ones: MaJiang_2D with its face picture "value".
GameObject* TileTemplate(GameObject* parent) {
    GameObject* tile = ui::Make("tile", parent, {0, 0}, {TileFaces::kWidth, TileFaces::kHeight});
    auto* face = tile->AddComponent<MaJiang_2D>();
    Image* img = Picture("value", tile, {0, 0}, {TileFaces::kWidth, TileFaces::kHeight}, "tile_blank",
                         Image::Type::Simple);
    // The face component needs its picture assigned here, before the template is handed out as
    // bonePrefab.
    face->valueImage = Handle<Image>(img);
    // The template lies inside the box, so it stays inactive to keep a stray tile from showing at
    // the centre.
    tile->SetActive(false);
    return tile;
}

GameObject* BuildGameEndPanel(GameObject* canvas) {
    const float w = kSheetSize.x;
    GameObject* box = Dialog("gameEndPanel", canvas, "本局结算", kSheetSize);
    // on an object that is always active, so the singleton is there before the first result
    auto* show = GameObject::Create("ShowGameEnd", canvas->parent() ? canvas->parent() : canvas)
                     ->AddComponent<ShowGameEnd>();
    // The component lives outside the panel it controls and so needs this handle to show it.
    show->panel = Handle<GameObject>(Panel(box));
    show->bonePrefab = Handle<GameObject>(TileTemplate(box));
    // Four rows 132 high at 210, 70, -70 and -210, with 8 between them; the last ends at -276.
    for (int i = 0; i < kRows; ++i) {
        GameObject* row = ui::Make("item" + std::to_string(i), box, {0, 210 - 140.0f * i}, {w - 40, 132});
        Picture("bg", row, {0, 0}, {w - 40, 132}, "ui/white", Image::Type::Simple)->SetColor(kRowBg);
        float x = -(w - 40) / 2;
        ShowGameEnd::ItemInfo info;
        info.head = Handle<RawImage>(Head(row, {x + 40, 22}, 56));
        info.nickname = Handle<Text>(Label("nickname", row, {x + 160, 36}, {150, 30}, "", TypeScale::kBody, kIvory,
                                           true, TextAnchor::MiddleLeft));
        info.zhuangTag = Handle<GameObject>(Badge("zhuang", row, {x + 20, 44}, "庄", kRed, 30));
        Label("scoreCaption", row, {x + 40, -44}, {70, 24}, "本局", TypeScale::kSmall, kHint);
        info.score = Handle<Text>(Label("score", row, {x + 120, -44}, {90, 44}, "0", TypeScale::kNumber, kGold, true));
        Label("sumCaption", row, {x + 200, -44}, {60, 24}, "总分", TypeScale::kSmall, kHint);
        info.sum = Handle<Text>(Label("sum", row, {x + 262, -44}, {70, 30}, "0", TypeScale::kBody, kIvory, true));
        // Left-aligned and 880 wide around x + 730, so the text begins at x + 290, right of the
        // name, and its box ends 10 short of the row's right edge.
        info.style = Handle<Text>(Label("style", row, {x + 730, 44}, {880, 30}, "", TypeScale::kSmall, kGold, false,
                                        TextAnchor::MiddleLeft));
        // tiles at 0.6: 68 px apart in the row's own space
        GameObject* bones = ui::Make("boneRoot", row, {x + 330, -12}, {10, 10});
        // The scale sits on the root, so tiles placed under it keep their full-size coordinates
        // and shrink together.
        bones->SetLocalScale(0.6f);
        info.boneRoot = Handle<GameObject>(bones);
        // A separate root near the right edge, at 590 - 50 = 540, keeps the winning tile apart
        // from the hand; it uses the same scale so the tiles match.
        GameObject* fetch = ui::Make("fetchRoot", row, {(w - 40) / 2 - 50, -12}, {10, 10});
        fetch->SetLocalScale(0.6f);
        info.fetchRoot = Handle<GameObject>(fetch);
        Label("huCaption", row, {(w - 40) / 2 - 50, 40}, {60, 24}, "胡牌", TypeScale::kSmall, kHint);
        // Both lists are appended once per row, so items[i] and infos[i] describe the same row.
        show->items.push_back(Handle<GameObject>(row));
        show->infos.push_back(info);
    }
    return Panel(box);
}

// Offers three lengths as toggles of one group; ContinueRoomFuc keeps each toggle with its value,
// so the chosen length can be read back from the toggle that is on.
GameObject* BuildContinuePanel(GameObject* canvas) {
    GameObject* box = Dialog("continuePanel", canvas, "继续游戏", {680, 340});
    auto* fuc = box->AddComponent<ContinueRoomFuc>();
    GameObject* row = ui::Make("ways", box, {0, 30}, {600, 60});
    auto* group = row->AddComponent<ToggleGroup>();
    const int values[] = {1, 2, 4};
    for (int k = 0; k < 3; ++k) {
        // Positions are -196, 0 and 196. Each option is 190 wide, so 6 remains between neighbours.
        GameObject* o = ui::Make("way" + std::to_string(values[k]), row, {-196 + 196.0f * k, 0}, {190, 56});
        Image* back = Picture("Background", o, {-78, 0}, {36, 36}, "ui/toggle_off", Image::Type::Simple, true);
        Image* check = Picture("Checkmark", back->gameObject(), {0, 0}, {36, 36}, "ui/check", Image::Type::Simple);
        auto* t = o->AddComponent<Toggle>();
        t->targetGraphic = Handle<Graphic>(back);
        t->graphic = Handle<Graphic>(check);
        // The first option starts selected, and setting it this way raises no change event while
        // the panel is being built.
        t->SetIsOnWithoutNotify(k == 0);
        t->SetGroup(group);
        // substr counts bytes: it drops three, the length of a common Chinese character in UTF-8,
        // so a shared first character appears once in the joined label. It throws if the second
        // text is shorter than three bytes.
        Label("Label", o, {18, 0}, {150, 50}, CircleEndPanel::PayText(values[k], 4) + "/" +
                                                  CircleEndPanel::PayText(values[k], 3).substr(3),
              TypeScale::kBody, kBody, false, TextAnchor::MiddleLeft)
            ->raycastTarget = true;
        fuc->ways.push_back({Handle<Toggle>(t), values[k]});
    }
    Button* send = MakeButton("btnContinue", box, {0, -110}, {240, 64}, "继续");
    Bind(send, fuc, "ContinueRoom");
    // The panel closes on the click itself and does not wait for an answer.
    ShowOnClick(send, Panel(box), false);
    return Panel(box);
}

// Needs the continue panel to exist already, because its continue button opens it.
GameObject* BuildCircleEndPanel(GameObject* canvas, UIManager& m, GameObject* continuePanel) {
    const float w = 1000;
    // as large as the hand result sheets, so one left open under it is covered whole
    GameObject* box = Dialog("circleEndPanel", canvas, "总结算", kSheetSize, false);
    // Attached to the outer panel and not to the box, so the component is on the very object that
    // gets shown and hidden.
    auto* panel = Panel(box)->AddComponent<CircleEndPanel>();
    GameObject* info = ui::Make("info", box, {0, 222}, {w - 40, 40});
    auto label = [&](const char* name, float x, float width) {
        return Handle<Text>(Label(name, info, {x, 0}, {width, 36}, "", TypeScale::kBody, kIvory, true));
    };
    Label("roomCaption", info, {-400, 0}, {90, 36}, "房间号", TypeScale::kSmall, kHint);
    panel->room = label("room", -310, 110);
    panel->way = label("way", -150, 170);
    panel->pay = label("pay", 20, 120);
    Label("juCaption", info, {150, 0}, {40, 36}, "第", TypeScale::kSmall, kHint);
    panel->ju = label("ju", 190, 50);
    Label("juUnit", info, {230, 0}, {40, 36}, "局", TypeScale::kSmall, kHint);
    panel->quan = label("quan", 330, 50);
    Label("quanUnit", info, {380, 0}, {60, 36}, "风圈", TypeScale::kSmall, kHint);
    // These are the table's own labels for room, hand number and wind, not copies. They must have
    // been set on the manager before this runs, or the handles are empty.
    panel->targetRoom = m.roomCodeText;
    panel->juTarget = m.boardNumText;
    panel->quanTarget = m.ling;

    // the seats in display order, as the scene handed them to the controller
    std::vector<PlayerNode*> seats;
    // The final scores come from the seats' own score texts, so row i has to correspond to
    // nodeList[i].
    for (const Handle<PlayerNode>& seat : m.nodeList) seats.push_back(seat.get());
    for (int i = 0; i < kRows; ++i) {
        GameObject* row = ui::Make("player" + std::to_string(i), box, {0, 140 - 86.0f * i}, {w - 40, 78});
        Picture("bg", row, {0, 0}, {w - 40, 78}, "ui/white", Image::Type::Simple)->SetColor(kRowBg);
        float x = -(w - 40) / 2;
        CircleEndPanel::PlayerEndItem item;
        item.head = Handle<RawImage>(Head(row, {x + 44, 0}, 60));
        item.name = Handle<Text>(Label("name", row, {x + 200, 0}, {220, 40}, "", TypeScale::kBody, kIvory, true,
                                       TextAnchor::MiddleLeft));
        item.creatorImg = Handle<GameObject>(Badge("creator", row, {x + 370, 0}, "房主", Color::Rgb(0x2E7D5B), 60));
        item.quit = Handle<GameObject>(Badge("quit", row, {x + 450, 0}, "离开", Color::Rgb(0x6B7780), 60));
        Label("scoreCaption", row, {x + 600, 0}, {80, 30}, "总分", TypeScale::kSmall, kHint);
        item.score = Handle<Text>(Label("score", row, {x + 700, 0}, {140, 56}, "0", TypeScale::kNumber, kGold, true));
        item.win = Handle<GameObject>(Badge("win", row, {x + 850, 0}, "大赢家", kRed, 96));
        // With fewer than four seats the remaining rows are still built, but their score source is
        // an empty handle.
        PlayerNode* seat = i < static_cast<int>(seats.size()) ? seats[i] : nullptr;
        item.targetScore = seat ? seat->scoreText : Handle<Text>();
        panel->players.push_back(item);
    }
    Button* cont = MakeButton("continuebtn", box, {-150, -262}, {240, 64}, "继续游戏");
    // The continue button does two things: it opens the panel for choosing a length and closes
    // this one, so the two do not stay open together.
    ShowOnClick(cont, continuePanel, true);
    ShowOnClick(cont, Panel(box), false);
    panel->continuebtn = Handle<Button>(cont);
    // The dialog was made without a corner button, so this and the continue button are its ways to
    // close.
    Button* close = MakeButton("btnClose", box, {150, -262}, {240, 64}, "关闭", kBlueButton);
    ShowOnClick(close, Panel(box), false);
    return Panel(box);
}

// There is no close button here: the player leaves by confirming, and since each item starts at 0,
// confirming untouched means buying nothing.
GameObject* BuildMaiZuiPanel(GameObject* canvas) {
    GameObject* box = Dialog("maizuiPanel", canvas, "买嘴", {1060, 520}, false);
    auto* fuc = box->AddComponent<MaiZuiFuc>();
    const int values[] = {0, 1, 2};
    const char* valueLabels[] = {"不买", "1嘴", "2嘴"};
    // Items fill the left column first, then the right, five in each. Item 7 gets x = 260 and y =
    // 150 - 66 * 2 = 18. kZuiLabels has ten entries, so kItems must not exceed ten.
    for (int k = 0; k < MaiZuiFuc::kItems; ++k) {
        float x = k < 5 ? -260.0f : 260.0f;
        float y = 150 - 66.0f * (k % 5);
        GameObject* row = ui::Make("item" + std::to_string(k), box, {x, y}, {500, 58});
        // Each item has a group of its own; one group for the whole panel would let a choice in
        // one row clear the others.
        auto* group = row->AddComponent<ToggleGroup>();
        Label("name", row, {-200, 0}, {90, 50}, kZuiLabels[k], TypeScale::kBody, kIvory, true);
        for (int v = 0; v < 3; ++v) {
            GameObject* o = ui::Make("v" + std::to_string(values[v]), row, {-90 + 120.0f * v, 0}, {116, 56});
            Image* back = Picture("Background", o, {-36, 0}, {34, 34}, "ui/toggle_off", Image::Type::Simple, true);
            Image* check = Picture("Checkmark", back->gameObject(), {0, 0}, {34, 34}, "ui/check", Image::Type::Simple);
            auto* t = o->AddComponent<Toggle>();
            t->targetGraphic = Handle<Graphic>(back);
            t->graphic = Handle<Graphic>(check);
            t->SetIsOnWithoutNotify(v == 0);
            t->SetGroup(group);
            Label("Label", o, {16, 0}, {70, 50}, valueLabels[v], TypeScale::kBody, kBody, false,
                  TextAnchor::MiddleLeft)
                ->raycastTarget = true;
            // The first index is the item and the second the position of the value, so
            // values[k][2] holds the toggle for 2.
            fuc->values[k].push_back({Handle<Toggle>(t), values[v]});
        }
    }
    Button* send = MakeButton("btnMaiZui", box, {0, -196}, {260, 64}, "确定");
    Bind(send, fuc, "MaiZui");
    ShowOnClick(send, Panel(box), false);
    return Panel(box);
}

// Both answers go through the shared ClickUIAction and then hide the panel; there is no close
// button, so the request cannot be put aside without an answer.
GameObject* BuildQuitPanel(GameObject* canvas, ClickUIAction* actions) {
    GameObject* box = Dialog("quitPanel", canvas, "强制退出", {620, 340}, false);
    Label("text", box, {0, 20}, {540, 120}, "有玩家申请强制退出，是否同意？", TypeScale::kBody, kBody);
    Button* agree = MakeButton("btnAgree", box, {-130, -110}, {220, 64}, "同意");
    Bind(agree, actions, "responseDismiss");
    ShowOnClick(agree, Panel(box), false);
    Button* refuse = MakeButton("btnRefuse", box, {130, -110}, {220, 64}, "拒绝", kBlueButton);
    Bind(refuse, actions, "ResponseNoDismiss");
    ShowOnClick(refuse, Panel(box), false);
    return Panel(box);
}

GameObject* BuildLeavePanel(GameObject* canvas, ClickUIAction* actions) {
    GameObject* box = Dialog("leavePanel", canvas, "解散房间", {620, 340});
    Label("text", box, {0, 20}, {540, 120}, "房间还没坐满，确定解散房间吗？", TypeScale::kBody, kBody);
    Button* yes = MakeButton("btnDismiss", box, {-130, -110}, {220, 64}, "解散", kRedButton);
    // The same method as agreeing in the quit panel; here it is reached by the player's own
    // confirmation. The cancel button below sends nothing.
    Bind(yes, actions, "responseDismiss");
    ShowOnClick(yes, Panel(box), false);
    Button* no = MakeButton("btnCancel", box, {130, -110}, {220, 64}, "取消", kBlueButton);
    ShowOnClick(no, Panel(box), false);
    return Panel(box);
}

// Without a group the toggle switches on and off by itself; with one it takes part in an exclusive
// choice. The initial state is left to the caller.
Toggle* SwitchToggle(const std::string& name, GameObject* parent, Vec2 at, const std::string& label,
                     ToggleGroup* group = nullptr) {
    GameObject* o = ui::Make(name, parent, at, {200, 56});
    Image* back = Picture("Background", o, {-70, 0}, {36, 36}, "ui/toggle_off", Image::Type::Simple, true);
    Image* check = Picture("Checkmark", back->gameObject(), {0, 0}, {36, 36}, "ui/check", Image::Type::Simple);
    auto* t = o->AddComponent<Toggle>();
    t->targetGraphic = Handle<Graphic>(back);
    t->graphic = Handle<Graphic>(check);
    if (group) t->SetGroup(group);
    Label("Label", o, {24, 0}, {130, 50}, label, TypeScale::kBody, kBody, false, TextAnchor::MiddleLeft)
        ->raycastTarget = true;
    return t;
}

GameObject* BuildSettingPanel(GameObject* canvas, ClickUIAction* actions) {
    GameObject* box = Dialog("settingPanel", canvas, "设置", {640, 420});
    auto* init = box->AddComponent<SettingInit>();
    // SettingInit receives the two sound switches; no starting state is set for them here.
    init->bgmToggle = Handle<Toggle>(SwitchToggle("bgmToggle", box, {-130, 90}, "音乐"));
    init->audioToggle = Handle<Toggle>(SwitchToggle("audioToggle", box, {130, 90}, "音效"));
    Label("voiceCaption", box, {-220, 10}, {120, 40}, "语音", TypeScale::kBody, kHint);
    GameObject* voices = ui::Make("voices", box, {60, 10}, {420, 60});
    auto* group = voices->AddComponent<ToggleGroup>();
    // Both voices share one group, so picking one clears the other; the male voice starts on,
    // without raising a change event.
    SwitchToggle("maleToggle", voices, {-100, 0}, "男声", group)->SetIsOnWithoutNotify(true);
    SwitchToggle("femaleToggle", voices, {110, 0}, "女声", group);
    Button* quit = MakeButton("btnForceQuit", box, {0, -120}, {260, 64}, "强制退出", kRedButton);
    // Only asks for the quit; this button has no call that hides the settings panel.
    Bind(quit, actions, "QuitRequest");
    return Panel(box);
}

// The table's small buttons: settings and leave in the free top-right corner,
// the doubt button in the free left column (the result toggle sits above it).
void BuildButtonBar(GameObject* canvas, ClickUIAction* actions, GameObject* settingPanel, GameObject* leavePanel,
                    bool ipad) {
    // Half the design height, 360 for 16:9 and 480 for 4:3. The bar's centre is 42 lower and its
    // half height is 30, so it stays 12 below the top edge in both shapes.
    float top = ipad ? 480.0f : 360.0f;
    GameObject* bar = ui::Make("tableButtons", canvas, {395, top - 42}, {210, 60});
    Button* setting = MakeButton("btnSetting", bar, {52, 0}, {100, 56}, "设置", kSlateButton, TypeScale::kBody);
    ShowOnClick(setting, settingPanel, true);
    Button* leave = MakeButton("btnLeave", bar, {-54, 0}, {100, 56}, "离开", kSlateButton, TypeScale::kBody);
    auto* leaveFuc = leave->gameObject()->AddComponent<LeaveRoomButton>();
    // Unlike the settings button, leave does not open its panel directly: the click goes to
    // LeaveRoomButton, which holds the panel and handles the click itself.
    leaveFuc->leavePanel = Handle<GameObject>(leavePanel);
    Bind(leave, leaveFuc, "ClickLeaveBtn");
    // Spans -148 to -92 in height, while the result toggle above it ends at -68, so 24 stays free
    // between them.
    Button* doubt = MakeButton("btnDoubt", canvas, {-540, -120}, {170, 56}, "举报作弊", kSlateButton, TypeScale::kBody);
    Bind(doubt, actions, "ActionResponseDoubt");
}

void BuildSounds(GameObject* canvas) {
    GameObject* sounds = GameObject::Create("TableSounds", canvas);
    // The shared tile sound resources are created and loaded before the effect objects, which are
    // placed under the same parent.
    sounds->AddComponent<AudioMJResources>()->LoadShippedClips();
    GameObject::Create("OutBoneAudioEffect", sounds)->AddComponent<OutBoneAudioEffect>();
    GameObject::Create("PGAudioEffect", sounds)->AddComponent<PGAudioEffect>()->LoadShippedClips();
    GameObject::Create("GameAudioEffect", sounds)->AddComponent<GameAudioEffect>()->LoadShippedClips();
    GameObject::Create("QuickChatEffect", sounds)->AddComponent<QuickChatEffect>()->LoadShippedClips();
}

}  // namespace

void BuildTablePanels(GameObject* canvas, UIManager& manager, bool ipad) {
    if (!canvas) return;
    GameObject* table = canvas;
    // Dialogs go into this layer, while buttons that belong to the table stay on the canvas
    // itself.
    GameObject* layer = TablePanelLayer(canvas);
    GameObject* actionsObject = GameObject::Create("TableActions", canvas);
    // One shared action component serves the buttons wired by name below, so it has to exist
    // before the settings, leave and quit panels are built.
    auto* actions = actionsObject->AddComponent<ClickUIAction>();
    actionsObject->AddComponent<SendLocinfo>();

    // Used only when the manager arrives without a ready button, and likewise for early start
    // below; one already set is kept, which avoids a second button on the table.
    if (!manager.readyBtn) {
        Button* ready = MakeButton("readyBtn", canvas, {0, -90}, {240, 72}, "准备", kGoldButton, TypeScale::kTitle);
        Bind(ready, actions, "responseReady");
        ready->gameObject()->SetActive(false);
        manager.readyBtn = Handle<GameObject>(ready->gameObject());
    }
    if (!manager.earlyReadyBtn) {
        Button* early = MakeButton("earlyReadyBtn", canvas, {0, -180}, {240, 64}, "提前开局", kBlueButton);
        Bind(early, actions, "EarlyReady");
        early->gameObject()->SetActive(false);
        manager.earlyReadyBtn = Handle<GameObject>(early->gameObject());
    }
    // Applies to whichever ready button is in use, the one passed in or the one just made.
    if (GameObject* ready = manager.readyBtn.get()) ready->AddComponent<AutoReady>();

    GameObject* settingPanel = BuildSettingPanel(layer, actions);
    GameObject* leavePanel = BuildLeavePanel(layer, actions);
    BuildButtonBar(table, actions, settingPanel, leavePanel, ipad);

    BuildResultPanel(layer, manager);
    BuildTuidaohuPanel(layer, manager);
    GameObject* gameEnd = BuildGameEndPanel(layer);
    GameObject* continuePanel = BuildContinuePanel(layer);
    // Built before the final result panel, which takes it as an argument for its continue button.
    manager.continuePanel = Handle<GameObject>(continuePanel);
    GameObject* circleEnd = BuildCircleEndPanel(layer, manager, continuePanel);
    manager.circleEndPanel = Handle<GameObject>(circleEnd);
    manager.maizuiPanel = Handle<GameObject>(BuildMaiZuiPanel(layer));
    manager.quitPanel = Handle<GameObject>(BuildQuitPanel(layer, actions));

    Button* toggle = MakeButton("resultToggleBtn", canvas, {-540, -40}, {170, 56}, "查看结算", kGoldButton);
    auto* toggleFuc = toggle->gameObject()->AddComponent<ResultToggleBtn>();
    // These handles are copies, so the result panels must already be built and stored at this
    // point.
    toggleFuc->huPanel = manager.resultPanel;
    toggleFuc->tuidaohuResultPanel = manager.tuidaohuResultPanel;
    // Three of the toggle's panel fields point at the same hand result sheet; showing or hiding it
    // through one of them affects the others.
    toggleFuc->sjzPanel = toggleFuc->xiaohuaPanel = toggleFuc->xiaobaoziPanel = Handle<GameObject>(gameEnd);
    toggleFuc->circleEndPanel = Handle<GameObject>(circleEnd);
    toggleFuc->circleEndBtn = Handle<GameObject>(toggle->gameObject());
    Bind(toggle, toggleFuc, "TogglePanel");
    // Starts hidden, as there is no result to look at yet; the manager gets the handle to bring it
    // up.
    toggle->gameObject()->SetActive(false);
    manager.resultToggleBtn = Handle<GameObject>(toggle->gameObject());

    // the panels that ask the player to decide stay over the others
    for (GameObject* p : {continuePanel, manager.maizuiPanel.get(), manager.quitPanel.get(), leavePanel}) {
        // The component is found on the outer panel, where Dialog put it; a missing panel or
        // component is skipped.
        if (TablePanel* panel = p ? p->GetComponent<TablePanel>() : nullptr) panel->decides = true;
    }
    // panels over the table, in the order they may stack
    for (GameObject* p : {manager.resultPanel.get(), manager.tuidaohuResultPanel.get(), gameEnd, circleEnd,
                          continuePanel, manager.maizuiPanel.get(), manager.quitPanel.get(), leavePanel,
                          settingPanel}) {
        // Each call moves its panel to the front, so the list reads from bottom to top: the hand
        // results end up lowest and settings highest. Reordering the list changes what covers
        // what.
        if (p) p->SetAsLastSibling();
    }
    BuildSounds(canvas);
    // A scene without a DiscManager is accepted; otherwise it is given the layer that holds the
    // dialogs.
    if (auto* disc = canvas->GetComponentInChildren<DiscManager>(true)) disc->coverLayer = Handle<GameObject>(layer);
}

}  // namespace mj
