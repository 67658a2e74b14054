/*
 * Builds the record windows in code: the circle list, the game list that covers it, and the score
 * board beside them on the canvas. Row patterns are made once, kept inactive and handed to the
 * list components as prefabs. Their buttons name a component and a method instead of holding a
 * lambda, so a copied row calls its own components. The windows are switched off once built, and
 * the root of the records panel is what the caller gets back.
 */
#include "replay/records_view.h"

#include <string>

#include "platform/data/resources.h"
#include "platform/ui/input_field.h"
#include "platform/ui/panel_window.h"
#include "platform/ui/recycled_list.h"
#include "platform/ui/type_scale.h"
#include "platform/ui/ui_builder.h"
#include "replay/get_copy_data.h"
#include "replay/play_back_btn.h"
#include "replay/win_lose_panel.h"
#include "replay/zhan_ji_history_init.h"

namespace mj {
namespace {

using ui::PlainLabel;
using ui::TypeScale;
const Color kIvory = Color::Rgb(0xF7F1E1);
const Color kGold = Color::Rgb(0xF4B548);
const Color kHint = Color{0.8f, 0.84f, 0.86f, 1};
const Color kDark = Color::Rgb(0x3A2A0A);

// The records' windows keep their close buttons 36 px in from the right edge.
GameObject* Window(const std::string& name, GameObject* parent, Vec2 size, const std::string& title,
                   GameObject** root) {
    return ui::PanelWindow(name, parent, size, title, root, 36);
}

// The order in which the children are made fixes their indices 0 to 5, as noted beside them. Add a
// new child after the last one, or the later numbers shift.
GameObject* CircleRowTemplate(GameObject* parent) {
    const Vec2 size{1040, 112};
    Image* back = ui::Picture("circleRow", parent, {0, 0}, size, Resources::LoadSprite("ui/white"), Image::Type::Simple,
                              false);
    back->SetColor(Color{1, 1, 1, 0.07f});
    GameObject* row = back->gameObject();
    auto* ui = row->AddComponent<History_InitUI>();
    auto* btn = row->AddComponent<PlayBackBtn>();
    ui->gameTime = PlainLabel("date", row, {-400, 0}, {220, 40}, "", TypeScale::kSmall, kHint);  // child 0
    GameObject* players = ui::Make("players", row, {-100, 0}, {460, 100});                       // child 1
    for (int i = 0; i < 4; ++i) {
        // Four cells 110 wide at steps of 115 leave gaps of 5, and their centres, -172.5, -57.5,
        // 57.5 and 172.5, lie evenly around the middle of the 460 wide group.
        ui->Players.emplace_back(PlainLabel("player" + std::to_string(i), players, {-172.5f + 115 * i, 0},
                                            {110, 90}, "", TypeScale::kSmall, kIvory));
    }
    Button* detail = ui::MakeButton("btnDetail", row, {220, 0}, {110, 56}, "ui/button", "详情", TypeScale::kBody,
                                    kDark);  // child 2
    detail->onClick.AddPersistentCall(ui, "ShowHistoryDetail");
    ui->ShowDetail = Handle<GameObject>(detail->gameObject());
    Button* share = ui::MakeButton("btnShare", row, {340, 0}, {110, 56}, "ui/button_blue", "分享", TypeScale::kBody,
                                   kIvory);  // child 3
    share->onClick.AddPersistentCall(btn, "ShareResultToFrends");
    // Children 4 and 5, for the privileged players only: replay a typed game number.
    Image* field = ui::Picture("codeInput", row, {455, 28}, {120, 56}, Resources::LoadSprite("ui/input"),
                               Image::Type::Sliced, true);
    auto* input = field->gameObject()->AddComponent<InputField>();
    input->contentType = InputField::ContentType::IntegerNumber;
    Text* typed = PlainLabel("Text", field->gameObject(), {0, 0}, {110, 52}, "", TypeScale::kSmall, kDark);
    input->textComponent = typed;
    // The field and its button start hidden, so an ordinary row shows neither until other code
    // switches them on.
    field->gameObject()->SetActive(false);
    btn->input = input;
    // Centres at 28 and -28 with a height of 56 make the field and the button meet at the row's
    // middle and fill its 112 exactly; making either taller means overlap.
    Button* play = ui::MakeButton("btnPlayCode", row, {455, -28}, {120, 56}, "ui/button_blue", "回放",
                                  TypeScale::kSmall, kIvory);
    play->onClick.AddPersistentCall(btn, "PlayWithCode");
    play->gameObject()->SetActive(false);
    row->SetActive(false);
    return row;
}

GameObject* GameRowTemplate(GameObject* parent) {
    const Vec2 size{1000, 97};
    Image* back = ui::Picture("gameRow", parent, {0, 0}, size, Resources::LoadSprite("ui/white"), Image::Type::Simple,
                              false);
    back->SetColor(Color{1, 1, 1, 0.07f});
    GameObject* row = back->gameObject();
    auto* btn = row->AddComponent<PlayBackBtn>();
    // Column centres and widths, measured from the row's middle. The score cell, for instance,
    // spans 50 to 170, and the two buttons after it span 240 to 360 and 370 to 490, just inside
    // the row's edge at 500. Widening a column means moving its neighbours.
    const struct {
        const char* name;
        float x;
        float w;
    } cells[] = {{"fang", -400, 160}, {"ju", -230, 160}, {"lin", -100, 80}, {"pos", 0, 80}, {"score", 110, 120}};
    // No pointer to these labels is kept, so their object names and order are what identifies them
    // later.
    for (const auto& c : cells) PlainLabel(c.name, row, {c.x, 0}, {c.w, 40}, "", TypeScale::kBody, kIvory);
    ui::MakeButton("btnPlay", row, {300, 0}, {120, 56}, "ui/button", "回放", TypeScale::kBody, kDark)
        ->onClick.AddPersistentCall(btn, "Play");
    ui::MakeButton("btnBoard", row, {430, 0}, {120, 56}, "ui/button_blue", "详情", TypeScale::kBody, kIvory)
        ->onClick.AddPersistentCall(btn, "ShowInfo");
    row->SetActive(false);
    return row;
}

// Splits the score board in two: the holder carries the component, while the window root, stored
// as its panel, is the part that is shown and hidden.
void BuildScoreBoard(GameObject* parent) {
    GameObject* root = nullptr;
    // The board component sits on an object that stays active, so the rows' buttons find it while it is shut.
    GameObject* holder = ui::Make("WinLosePanel", parent, {0, 0}, {10, 10});
    GameObject* box = Window("winLosePanel", holder, {900, 520}, "本局得分", &root);
    auto* board = holder->AddComponent<WinLosePanel>();
    board->panel = Handle<GameObject>(root);
    for (int i = 0; i < 4; ++i) {
        // Row centres fall at 140, 36, -68 and -172. With rows 94 high this leaves 10 between
        // them; the first ends at 187, below the title, and the last at -219, inside the box's
        // lower edge at -260.
        const float y = 140 - 104.f * i;
        Image* back = ui::Picture("row" + std::to_string(i), box, {0, y}, {840, 94}, Resources::LoadSprite("ui/white"),
                                  Image::Type::Simple, false);
        back->SetColor(Color{1, 1, 1, 0.07f});
        GameObject* row = back->gameObject();
        auto* item = row->AddComponent<WinLoseItem>();
        auto* head = ui::Make("head", row, {-370, 0}, {72, 72})->AddComponent<RawImage>();
        head->SetColor(Color{1, 1, 1, 0.12f});  // an empty frame until the picture arrives
        item->headImage = Handle<RawImage>(head);
        item->dirText = PlainLabel("dir", row, {-300, 0}, {50, 40}, "", TypeScale::kBody, kGold, true);
        item->nameText = PlainLabel("name", row, {-180, 14}, {180, 36}, "", TypeScale::kBody, kIvory);
        item->scoreText = PlainLabel("score", row, {330, 0}, {130, 50}, "", TypeScale::kNumber, kGold, true);
        item->zuiText = PlainLabel("zui", row, {40, -22}, {600, 34}, "", TypeScale::kSmall, kHint, false,
                                   TextAnchor::MiddleLeft);
        row->SetActive(false);
        // Items are stored from top to bottom, so an index in this list is also the row's place on
        // screen.
        board->items.emplace_back(item);
    }
    root->SetActive(false);
}

}  // namespace

GameObject* BuildRecordsPanel(GameObject* canvas) {
    GameObject* root = nullptr;
    GameObject* box = Window("recordsPanel", canvas, {1120, 620}, "战绩", &root);
    // Kept under the panel's root, so the row patterns last as long as the lists that copy them.
    GameObject* templates = ui::Make("templates", root, {0, 0}, {10, 10});

    // The game list of a circle, over the circle list: a window of the same size and place, so
    // the list's title bar is covered whole rather than cut.
    GameObject* detailRoot = nullptr;
    GameObject* detailBox = Window("historyDetail", root, {1120, 620}, "对局详情", &detailRoot);
    auto* games = detailRoot->AddComponent<HistoryPanelInit>();
    // Rows itemWith (105) apart: 97 high, 8 between.
    GameObject* gameContent =
        ui::MakeRecycledList("gameList", "gameContent", detailBox, {0, -50}, {1080, 460}, {1000, 97})->gameObject();
    // Layout root and content are the same object here; a change to one has to be made to the
    // other too.
    games->layoutRoot = Handle<GameObject>(gameContent);
    games->content = Handle<GameObject>(gameContent);
    games->uiItemPrefab = Handle<GameObject>(GameRowTemplate(templates));
    detailRoot->SetActive(false);

    // Sits on the panel's root, the object that is switched on and off, so that opening the panel
    // reaches it and the list can load anew.
    auto* circles = root->AddComponent<ZhanJiHistoryInit>();
    GameObject* circleContent =
        ui::MakeRecycledList("circleList", "Scroll_Content", box, {0, -50}, {1080, 460}, {1040, 112})->gameObject();
    circles->Scroll_Content = Handle<GameObject>(circleContent);
    circles->Histroy_Prefab = Handle<GameObject>(CircleRowTemplate(templates));
    // This link lets the circle list open the game window, which is otherwise a separate component
    // on its own root.
    circles->HistoryDetailView = Handle<GameObject>(detailRoot);
    // Detail first in the tree would draw under the list: keep it last.
    detailRoot->SetSiblingIndex(root->childCount() - 1);

    // The clipboard launcher and its button.
    // It lives outside the panel so the bridge's clipboard invitations reach it while the panel is shut.
    GetCopyData* copy = GetCopyData::_instance;
    // An existing launcher is reused, so building the panel again adds no second one, and the
    // button below is tied to whichever was found.
    if (!copy) copy = ui::Make("GetCopyData", canvas, {0, 0}, {10, 10})->AddComponent<GetCopyData>();
    Button* paste = ui::MakeButton("btnClipboard", box, {-430, 212}, {200, 56}, "ui/button_blue", "剪贴板回放",
                                   TypeScale::kSmall, kIvory);
    // This button is not part of a copied template, so a lambda will do. It holds a handle: once
    // the launcher is gone, a press does nothing.
    paste->onClick.AddListener([h = Handle<GetCopyData>(copy)] {
        if (GetCopyData* c = h.get()) c->GetData();
    });

    root->SetActive(false);
    // Placed on the canvas and not in the panel, so hiding the panel does not hide it. Being made
    // after the panel, it also draws above it.
    BuildScoreBoard(canvas);
    return root;
}

}  // namespace mj
