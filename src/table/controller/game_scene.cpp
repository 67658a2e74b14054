/*
 * Assembles the table scene in code: canvas and felt, four seats, timer and dice, the room labels,
 * the ready buttons and the option row. The UIManager component is created early, and each later
 * step stores handles to its objects in it, so the controller reaches the scene through those
 * fields. Draw and claim buttons carry their own ClickUIAction, while share and ting cancel call
 * the UIManager directly. BuildTablePanels runs last because it reads fields filled before it.
 */
#include "table/controller/game_scene.h"

#include <string>
#include <vector>

#include "connection/popups/hide_loading_panel.h"
#include "connection/startup/scene_init.h"
#include "platform/data/resources.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/type_scale.h"
#include "platform/ui/ui_builder.h"
#include "table/base/set_an_gang_image_value.h"
#include "table/controller/click_ui_action.h"
#include "table/controller/table_panels_view.h"
#include "table/controller/ui_manager.h"
#include "table/hud/show_room_code.h"
#include "table/hud/wall_count_label.h"
#include "table/seats/player_node.h"
#include "table/seats/seat_view.h"

namespace mj {

namespace {

using ui::MakeButton;
using ui::TypeScale;

const Color kIvory = Color::Rgb(0xF7F1E1);
const Color kGold = Color::Rgb(0xF4C256);
const Color kHint{0.78f, 0.84f, 0.86f, 1};
const Color kDark = Color::Rgb(0x3A2A0A);

// The option buttons: one row above the own hand, packed toward the drawn tile.
// Six of them fit between the left seat's column and the drawn tile's right edge.
constexpr Vec2 kOptionCell{108, 76};
// Used both for the grid spacing and for the row width, so a change here moves the row's left end
// and leaves its right end in place.
constexpr float kOptionGap = 10;
// Right end of the row: the right edge of the own drawn tile.
constexpr float kOptionRowRight = 328;
constexpr int kOptionRowOrder = 6;

// A ClickUIAction of the button's own, whose `handler` (if any) the click runs.
void OwnAction(Button* b, void (ClickUIAction::*handler)()) {
    // The click captures a handle, not a raw pointer, and looks it up on each click, so a click
    // finds either the live component or null and then does nothing. The component is added even
    // when there is no handler.
    Handle<ClickUIAction> h(b->gameObject()->AddComponent<ClickUIAction>());
    if (!handler) return;
    b->onClick.AddListener([h, handler] {
        if (ClickUIAction* a = h.get()) (a->*handler)();
    });
}

// An option button bound to a draw or claim answer of its own ClickUIAction.
GameObject* OptionButton(GameObject* row, const std::string& name, const std::string& label, const std::string& sprite,
                         Color textColor, void (ClickUIAction::*handler)()) {
    // The position is zero because the row's grid layout places the button.
    Button* b = MakeButton(name, row, {0, 0}, kOptionCell, sprite, label, TypeScale::kTitle, textColor);
    OwnAction(b, handler);
    // Option buttons start hidden; building the scene offers no move.
    b->gameObject()->SetActive(false);
    return b->gameObject();
}

// A concealed-kong choice: the candidate's tile face and "杠"; named by the code when shown.
GameObject* KongChoice(GameObject* row, int k) {
    // The built-in label is left empty because the face and the "杠" label are added as separate
    // children below. GangSelfSelect parses this object's name as the tile code, so the
    // placeholder name has to be replaced before the choice is offered.
    Button* b = MakeButton("angang_select_" + std::to_string(k), row, {0, 0}, kOptionCell, "ui/button", "", 0, kDark);
    GameObject* o = b->gameObject();
    Image* face = ui::Picture("tile", o, {-24, 0}, {44, 60}, Resources::LoadSprite("tile_blank"), Image::Type::Simple,
                              false);
    ui::Label("label", o, {28, 2}, {48, 60}, "杠", TypeScale::kTitle, kDark, true);
    auto* value = o->AddComponent<SetAnGangImageValue>();
    // Hands over the face picture, so the component on the button can reach the image that shows
    // the candidate.
    value->childern = {Handle<Image>(face)};
    OwnAction(b, &ClickUIAction::GangSelfSelect);
    o->SetActive(false);
    return o;
}

Text* Info(const std::string& name, GameObject* parent, Vec2 at, float width, const std::string& text, int size,
           Color color, bool bold = false, TextAnchor align = TextAnchor::MiddleLeft) {
    // The box is 8 taller than the font size. Overflow lets a long value run past `width` instead
    // of wrapping, and with rich text off, markup in a value shows as plain characters.
    Text* t = ui::Label(name, parent, at, {width, static_cast<float>(size) + 8}, text, size, color, bold, align);
    t->SetSupportRichText(false);
    t->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    return t;
}

}  // namespace

UIManager* GameSceneManager(GameObject* canvas) {
    return canvas ? canvas->GetComponentInChildren<UIManager>(true) : nullptr;
}

GameObject* BuildGameScene(bool ipad) {
    const TableShape shape = ipad ? TableShape::Square : TableShape::Wide;
    const Vec2 design = DesignSize(shape);
    // Positions are measured from the canvas centre, so W and H are the distances to the edges: -W
    // is the left edge, H the top and -H the bottom.
    const float W = design.x / 2, H = design.y / 2;

    GameObject* canvas = GameObject::Create("Canvas");
    auto* c = canvas->AddComponent<Canvas>();
    c->referenceResolution = {1280, 720};
    c->screenMatchMode = Canvas::ScreenMatchMode::Expand;
    // The felt reaches 200 past the design area at each side and 100 at top and bottom, so it
    // still fills the view when the screen's shape differs from the design.
    ui::Picture("bg", canvas, {0, 0}, {design.x + 400, design.y + 200}, Resources::LoadSprite("ui/felt"),
                Image::Type::Simple, false);

    // Seat views, plate template, timer and dice.
    BuildTableViews(canvas, shape);
    std::vector<PlayerNode*> seats;
    // The index is the display position, 0 being the own seat. It becomes the order of nodeList,
    // which the final result panel later uses to match its rows to seats.
    for (int i = 0; i < 4; ++i) seats.push_back(BuildSeat(canvas, i, shape)->GetComponent<PlayerNode>());
    GameObject* templates = ui::Make("templates", canvas, {0, 0}, {10, 10});
    GameObject* plate = BuildPlateTemplate(templates, shape);
    BuildTurnTimer(canvas, shape);
    std::vector<GameObject*> dice = BuildDice(canvas, shape);

    GameObject* managerObject = ui::Make("UIManager", canvas, {0, 0}, {10, 10});
    auto* m = managerObject->AddComponent<UIManager>();
    // Both lists grow together, so one index means the same seat in each; a missing seat keeps its
    // place with an empty entry.
    for (PlayerNode* seat : seats) {
        m->nodeList.emplace_back(seat);
        m->playerUInodeList.emplace_back(seat ? seat->gameObject()->Find("ui_root") : nullptr);
    }
    m->playerInfoPrefab = Handle<GameObject>(plate);
    // Dice are handed over as a pair; with fewer than two, both handles stay empty.
    if (dice.size() >= 2) {
        m->dice_1 = Handle<GameObject>(dice[0]);
        m->dice_2 = Handle<GameObject>(dice[1]);
    }
    // The sprites are named by number, and their order here is their index: directions[0] is "28"
    // and directions[3] is "31".
    for (int code : {28, 29, 30, 31}) m->directions.push_back(Resources::LoadSprite(std::to_string(code)));

    // Room information in the top-left corner: room code, hand and length, the hand code.
    GameObject* info = ui::Make("roomInfo", canvas, {-W + 136, H - 42}, {264, 78});
    Image* infoBack = info->AddComponent<Image>();
    infoBack->SetSprite(Resources::LoadSprite("ui/panel"));
    infoBack->SetType(Image::Type::Sliced);
    infoBack->raycastTarget = false;
    // Left edge of the text, 10 inside the panel, whose half width is 132. Labels are placed by
    // their centre, so a caption 44 wide sits at x0 + 22 to begin exactly at x0.
    const float x0 = -122;
    Info("roomCaption", info, {x0 + 22, 24}, 44, "房号", TypeScale::kSmall, kHint);
    m->roomCodeText = Info("roomCodeText", info, {x0 + 48 + 60, 24}, 120, "", TypeScale::kSmall, kGold, true);
    // The component sits on the label it is given, so the room code text refers to itself.
    m->roomCodeText.get()->gameObject()->AddComponent<ShowRoomCode>()->roomcode = m->roomCodeText;
    Info("boardCaption", info, {x0 + 12, 0}, 24, "第", TypeScale::kSmall, kHint);
    m->boardNumText = Info("boardNumText", info, {x0 + 44, 0}, 40, "1", TypeScale::kSmall, kIvory, true,
                           TextAnchor::MiddleCenter);
    Info("boardUnit", info, {x0 + 76, 0}, 24, "局", TypeScale::kSmall, kHint);
    m->payWayText = Info("payWayText", info, {x0 + 124, 0}, 60, "", TypeScale::kSmall, kIvory);
    m->ling = Info("ling", info, {x0 + 190, 0}, 24, "东", TypeScale::kSmall, kGold, true, TextAnchor::MiddleRight);
    Info("lingCaption", info, {x0 + 222, 0}, 40, "风圈", TypeScale::kSmall, kHint);
    m->gameCodeText = Info("gameCodeText", info, {x0 + 122, -24}, 244, "", TypeScale::kSmall, kHint);
    m->WayText = Info("WayText", info, {0, -60}, 220, "", TypeScale::kSmall, kHint);
    // Hidden from the start: at y = -60 it lies below the info panel, which is 78 high and ends at
    // -39.
    m->WayText.get()->gameObject()->SetActive(false);

    // Tiles left, under the turn timer.
    m->leftNumText = BuildWallCount(canvas, {0, -96});

    // Ready, early start and invite, in the free centre before a hand.
    const float readyY = -H + 200;
    Button* ready = MakeButton("readyBtn", canvas, {0, readyY}, {200, 72}, "ui/button", "准备", TypeScale::kTitle, kDark);
    OwnAction(ready, &ClickUIAction::responseReady);
    ready->gameObject()->SetActive(false);
    // Filling readyBtn here, and earlyReadyBtn below, makes BuildTablePanels skip the spare
    // buttons it would otherwise create; it still adds AutoReady to this one.
    m->readyBtn = Handle<GameObject>(ready->gameObject());
    // Early start, ready and invite share one line: they span -350 to -150, -100 to 100 and 150 to
    // 350, leaving gaps of 50.
    Button* early = MakeButton("earlyReadyBtn", canvas, {-250, readyY}, {200, 72}, "ui/button_blue", "提前开局",
                               TypeScale::kBody, kIvory);
    OwnAction(early, &ClickUIAction::EarlyReady);
    early->gameObject()->SetActive(false);
    m->earlyReadyBtn = Handle<GameObject>(early->gameObject());
    Button* share = MakeButton("shareBtn", canvas, {250, readyY}, {200, 72}, "ui/button_blue", "邀请好友",
                               TypeScale::kBody, kIvory);
    {
        // This button needs the manager and not a ClickUIAction, so it captures a handle to the
        // manager and checks it on each click.
        Handle<UIManager> hm(m);
        share->onClick.AddListener([hm] {
            if (UIManager* x = hm.get()) x->showSharePanel();
        });
    }
    share->gameObject()->SetActive(false);
    m->shareBtn = Handle<GameObject>(share->gameObject());

    // The option row: claims, own-draw answers, kong choices and ting.
    const float rowRight = kOptionRowRight;
    // Six cells and five gaps: 6 * 108 + 5 * 10 = 698. The row is placed by its centre, 328 - 349
    // = -21, so it runs from -370 to 328.
    const float rowWidth = 6 * kOptionCell.x + 5 * kOptionGap;
    GameObject* row = ui::Make("optionRow", canvas, {rowRight - rowWidth / 2, -H + 166}, {rowWidth, kOptionCell.y});
    // Over the newest-discard marker (its own layer at 5), which may sit on an own discard under the row;
    // under the panels.
    auto* rowLayer = row->AddComponent<Canvas>();
    rowLayer->overrideSorting = true;
    rowLayer->sortingOrder = kOptionRowOrder;
    auto* grid = row->AddComponent<GridLayoutGroup>();
    grid->cellSize = kOptionCell;
    grid->spacing = {kOptionGap, 0};
    // Filling starts at the right, so the order in which the buttons are created below is their
    // order on screen from right to left; moving a creation line moves the button.
    grid->startCorner = GridLayoutGroup::Corner::UpperRight;
    grid->startAxis = GridLayoutGroup::Axis::Horizontal;
    grid->constraint = GridLayoutGroup::Constraint::FixedRowCount;
    grid->constraintCount = 1;
    grid->childAlignment = TextAnchor::MiddleRight;
    // Right to left: pass nearest the drawn tile, then the strongest option; ting and its cancel last.
    m->giveUpBtn = OptionButton(row, "giveUpBtn", "过", "ui/panel_light", kDark, &ClickUIAction::GiveUpOther);
    m->fetchGiveupBtn = OptionButton(row, "fetchGiveupBtn", "过", "ui/panel_light", kDark, &ClickUIAction::GiveUpSelf);
    m->huBtn = OptionButton(row, "huBtn", "胡", "ui/button_red", kIvory, &ClickUIAction::HuOther);
    m->fetchHuBtn = OptionButton(row, "fetchHuBtn", "自摸", "ui/button_red", kIvory, &ClickUIAction::HuSelf);
    m->gangBtn = OptionButton(row, "gangBtn", "杠", "ui/button", kDark, &ClickUIAction::GangOther);
    m->fetchAngangBtn = OptionButton(row, "fetchAngangBtn", "暗杠", "ui/button", kDark, &ClickUIAction::GangSelf);
    // anGangSelects keeps the choices in creation order, so index 0 is the one nearest the right.
    for (int k = 0; k < 4; ++k) m->anGangSelects.emplace_back(KongChoice(row, k));
    m->pengBtn = OptionButton(row, "pengBtn", "碰", "ui/button", kDark, &ClickUIAction::PengOther);
    // No handler is passed because cancelling sends nothing; its click is attached below, on the
    // manager.
    m->tingCancelBtn = OptionButton(row, "tingCancelBtn", "取消", "ui/panel_light", kDark, nullptr);
    m->tingBtn = OptionButton(row, "tingBtn", "听", "ui/button_blue", kIvory, &ClickUIAction::ResponseTing);
    {
        // Cancel only closes the ting offer.
        Handle<UIManager> hm(m);
        m->tingCancelBtn.get()->GetComponent<Button>()->onClick.AddListener([hm] {
            if (UIManager* x = hm.get()) x->HideTingBtn();
        });
    }

    GameObject::Create("SceneInit")->AddComponent<SceneInit>();
    GameObject::Create("HideLoadingPanel")->AddComponent<HideLoadingPanel>();

    // Must follow the fields set above: the panels read nodeList, roomCodeText, boardNumText, ling
    // and the two ready buttons from the manager.
    BuildTablePanels(canvas, *m, ipad);
    return canvas;
}

}  // namespace mj
