/*
 * Builds two lobby panels as object trees and connects their controls to the components that act
 * on them. Small helpers make labels, pictures, radio options and rows, and PanelFrame makes the
 * part both panels share. Each builder lays out its window first, collecting toggles, texts and
 * sprites in local lists, then adds components to the root and hands them those lists. Most
 * controls reach component methods by registered name through AddPersistentCall, so renaming a
 * method means changing the string here too. A BatchScope delays waking, which lets fields be
 * filled after AddComponent.
 */
#include "lobby/rooms/room_panels_view.h"

#include <memory>
#include <string>
#include <vector>

#include "lobby/rooms/auto_hide_creat_btn.h"
#include "lobby/rooms/creat_room_fuc.h"
#include "lobby/rooms/creat_room_ui.h"
#include "lobby/rooms/dai_kai_fang_toggle.h"
#include "lobby/rooms/join_room_fuc.h"
#include "lobby/rooms/room_info_center.h"
#include "lobby/rooms/switch_players_number.h"
#include "lobby/rooms/update_creat_room_panel.h"
#include "lobby/widgets/judge_num.h"
#include "platform/core/engine.h"
#include "platform/render/painter.h"
#include "platform/render/text_layout.h"
#include "platform/data/resources.h"
#include "platform/ui/graphic.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/type_scale.h"
#include "platform/ui/ui_builder.h"

namespace mj {
namespace {

const Color kIvory = Color::Rgb(0xF7F1E1);
const Color kGold = Color::Rgb(0xF4B548);
const Color kRowTitle = Color::Rgb(0xE2C58A);
const Color kMuted{0.78f, 0.82f, 0.85f, 1};
const Color kDarkText = Color::Rgb(0x3A2A0A);
const Color kDim{0, 0, 0, 0.6f};

// Text sizes of both panels.
constexpr int kTitleSize = ui::TypeScale::kTitle;
constexpr int kOptionSize = ui::TypeScale::kBody;
constexpr int kHintSize = ui::TypeScale::kSmall;
constexpr int kButtonSize = ui::TypeScale::kBody;
constexpr int kDigitSize = ui::TypeScale::kNumber;

// Big enough to cover any screen shape around the design area.
const Vec2 kCover{2800, 1800};

using ui::Make;
using ui::MakeButton;

Text* Label(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, const std::string& text, int fontSize,
            Color color, bool bold = false, TextAnchor align = TextAnchor::MiddleCenter) {
    return ui::Label(name, parent, at, size, text, fontSize, color, bold, align);
}

// Callers whose picture must take taps set raycastTarget on the result themselves.
Image* Picture(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, std::shared_ptr<Sprite> sprite,
               Image::Type type = Image::Type::Simple) {
    return ui::Picture(name, parent, at, size, std::move(sprite), type, false);
}

Image* Sliced(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, const std::string& sprite) {
    return Picture(name, parent, at, size, Resources::LoadSprite(sprite), Image::Type::Sliced);
}

// A transparent graphic over the whole object, so every point of it takes taps.
void HitArea(GameObject* o) {
    auto* hit = o->AddComponent<Image>();
    hit->SetColor({0, 0, 0, 0});
}

// Text painted into a fixed box, left-aligned and centred vertically.
std::shared_ptr<Sprite> TextSprite(const std::string& text, int w, int h, int size, Color color) {
    auto t = std::make_shared<Texture>(w, h);
    Painter p(*t);
    // The painter centres text on x, so half the measured width plus 1 puts the left edge at pixel
    // 1: a 60 wide text is centred at 31.
    Vec2 m = MeasureText(TextBlock::Plain(text, size, color));
    p.DrawTextCentered(text, m.x / 2 + 1, h / 2.0f, size, color);
    return Sprite::FromTexture("label/" + text, t);
}

std::shared_ptr<Sprite> RadioRing() {
    auto t = std::make_shared<Texture>(32, 32);
    Painter p(*t);
    // Radius 14.5 plus half the 2.2 stroke reaches 15.6, which stays inside the 16 pixels from
    // centre to edge.
    p.FillCircle(16, 16, 14.5f, Color{0, 0, 0, 0.28f});
    p.StrokeCircle(16, 16, 14.5f, 2.2f, kIvory);
    return Sprite::FromTexture("radio/ring", t);
}

std::shared_ptr<Sprite> RadioDot() {
    // Same texture size as the ring, so both drawn at 30x30 keep the dot centred in it.
    auto t = std::make_shared<Texture>(32, 32);
    Painter p(*t);
    p.FillCircle(16, 16, 8.5f, kGold);
    return Sprite::FromTexture("radio/dot", t);
}

// The option cells of one row; 56 high stays a 44 px target on a 4:3 screen.
constexpr float kCellWidth = 150;
constexpr float kCellHeight = 56;
// Centre of column 0. Columns follow at -100, 50, 200 and 350, so a fifth cell ends at 425, inside
// the row's half width of 450.
constexpr float kFirstCellX = -250;
// With a width of 112 the label runs from -32 to 80. The ring before it ends at -38, and the next
// cell's ring starts at 82, so widening the label by more than 2 would touch that ring.
constexpr float kLabelX = -32;  // left edge of an option's label inside its cell
constexpr float kLabelWidth = 112;

// Made once per panel and passed to its options, so they share two textures instead of painting
// their own.
struct RadioLook {
    std::shared_ptr<Sprite> ring = RadioRing();
    std::shared_ptr<Sprite> dot = RadioDot();
};

// A radio-style option: a ring with a gold dot while on, then its label
// (a text, or a picture when `picture` is given).
Toggle* Option(const std::string& name, GameObject* row, int column, const std::string& text, const RadioLook& look,
               ToggleGroup* group, bool on, Image** picture = nullptr) {
    GameObject* cell = Make(name, row, {kFirstCellX + kCellWidth * static_cast<float>(column), 0},
                            {kCellWidth, kCellHeight});
    // The ring and label cover only parts of the cell; this makes the gaps between them tappable
    // too.
    HitArea(cell);
    Image* ring = Picture("Background", cell, {-kCellWidth / 2 + 22, 0}, {30, 30}, look.ring);
    Image* dot = Picture("Checkmark", ring->gameObject(), {0, 0}, {30, 30}, look.dot);
    Graphic* label = nullptr;
    // The picture starts without a sprite; the caller gets it through the pointer and must set
    // one.
    if (picture) {
        *picture = Picture("juImage", cell, {kLabelX + kLabelWidth / 2, 0}, {kLabelWidth, 40}, nullptr);
        label = *picture;
    } else {
        label = Label("Label", cell, {kLabelX + kLabelWidth / 2, 0}, {kLabelWidth, kCellHeight}, text, kOptionSize,
                      kIvory, false, TextAnchor::MiddleLeft);
    }
    auto* toggle = cell->AddComponent<Toggle>();
    toggle->targetGraphic = Handle<Graphic>(ring);
    toggle->graphic = Handle<Graphic>(dot);
    ui::GreyWhenDisabled(toggle, label);
    // The starting state is set without notifying and before the group is joined, so each option
    // enters its group already on or off and building the panel announces no change.
    toggle->SetIsOnWithoutNotify(on);
    if (group) toggle->SetGroup(group);
    return toggle;
}

// A row: its title on the left, a toggle group for its options.
GameObject* Row(const std::string& name, GameObject* window, float y, const std::string& title, ToggleGroup** group) {
    GameObject* row = Make(name, window, {0, y}, {900, kCellHeight});
    // The title spans -460 to -350, clear of the first option cell, which starts at -325.
    Label("title", row, {-405, 0}, {110, kCellHeight}, title, kOptionSize, kRowTitle, true, TextAnchor::MiddleLeft);
    // Adds a group only when the caller asks for one, and hands it back for the Option calls that
    // follow.
    if (group) *group = row->AddComponent<ToggleGroup>();
    return row;
}

void Separator(GameObject* window, float y) {
    Picture("line", window, {0, y}, {900, 1}, Resources::LoadSprite("ui/white"))->SetColor({1, 1, 1, 0.09f});
}

// A panel root: the dim layer and a window, with a title bar and a close button.
GameObject* PanelFrame(const std::string& name, GameObject* parent, Vec2 windowSize, const std::string& title,
                       GameObject** window, Button** close) {
    // The root is larger than the design area, so the dim layer still reaches the edges on wider
    // or taller screens.
    GameObject* root = Make(name, parent, {0, 0}, kCover);
    auto* dim = root->AddComponent<Image>();
    dim->SetSprite(Resources::LoadSprite("ui/white"));
    dim->SetColor(kDim);

    Image* frame = Picture("window", root, {0, 0}, windowSize, ui::BoxSprite(), Image::Type::Sliced);
    // The window takes taps itself, so one that lands between its controls stops here and not on
    // the dim layer.
    frame->raycastTarget = true;
    *window = frame->gameObject();
    // Positions count from the window's centre. For a height of 540 the top is 270, and the 72
    // high bar centred at 230 ends at 266, leaving the same 4 unit margin as at its sides.
    float top = windowSize.y / 2;
    Image* bar = Sliced("titleBar", *window, {0, top - 40}, {windowSize.x - 8, 72}, "ui/title_bar");
    Label("title", bar->gameObject(), {0, 0}, {windowSize.x - 140, 72}, title, kTitleSize, kIvory, true);
    *close = MakeButton("btnClose", *window, {windowSize.x / 2 - 48, top - 40}, {56, 56}, "ui/button_red", "×",
                        kTitleSize, kIvory);
    return root;
}

}  // namespace

GameObject* BuildCreateRoomPanel(GameObject* parent) {
    BatchScope batch;  // the components wake once the panel is whole
    RadioLook look;
    GameObject* window = nullptr;
    Button* close = nullptr;
    // Five rows and the buttons: the agents' switch shares the room-kind row,
    // so no band is left empty for players who are not agents.
    GameObject* root = PanelFrame("creatRoomPanel_deactive", parent, {980, 540}, "创建房间", &window, &close);
    Handle<GameObject> rootHandle(root);
    // The listener keeps a handle and checks it at each tap instead of holding the raw root
    // pointer.
    close->onClick.AddListener([rootHandle] {
        if (GameObject* r = rootHandle.get()) r->SetActive(false);
    });

    std::vector<CreatRoomFuc::ToggleSelect> maxUsers, pays, ways, locs, roomways;
    constexpr float kTopRow = 146, kRowStep = 64;
    // Row centres are 146, 82, 18, -46 and -110. The last row ends at -138, and the buttons below
    // begin at -162.
    auto rowY = [&](int i) { return kTopRow - kRowStep * static_cast<float>(i); };
    // Each line lies halfway between two rows: the first at 82 + 32 = 114. Counting from 1 leaves
    // no line above the top row.
    for (int i = 1; i < 5; ++i) Separator(window, rowY(i) + kRowStep / 2);

    // One variable serves the rows in turn: each Row call overwrites it, so a row's options must
    // be made before the next row is.
    ToggleGroup* group = nullptr;
    GameObject* players = Row("maxUsers", window, rowY(0), "人数", &group);
    Toggle* four = Option("fourPlayerToggle", players, 0, "4人", look, group, true);
    Toggle* three = Option("threePlayerToggle", players, 1, "3人", look, group, false);
    Toggle* two = Option("twoPlayerToggle", players, 2, "2人", look, group, false);
    // Each entry pairs a toggle with the number it stands for; CreatRoomFuc receives these pairs,
    // so column order and value are independent.
    maxUsers = {{four, 4}, {three, 3}, {two, 2}};

    GameObject* payRow = Row("pays", window, rowY(1), "局数", &group);
    // The three arrays are read with one index: the third option has value 4 and shows 1将 or 16局.
    const int payValues[] = {1, 2, 4};
    const char* circles[] = {"1圈", "2圈", "1将"};
    const char* hands[] = {"4局", "8局", "16局"};
    std::vector<Handle<Image>> juImage;
    std::vector<std::shared_ptr<Sprite>> fourPlayers, fourLessPlayers;
    for (int i = 0; i < 3; ++i) {
        Image* picture = nullptr;
        Toggle* t = Option("pay" + std::to_string(payValues[i]), payRow, i, "", look, group, i == 0, &picture);
        pays.push_back({t, payValues[i]});
        // One sprite goes into each list per option, which keeps both lists aligned with juImage,
        // as SelectToggle needs.
        fourPlayers.push_back(TextSprite(circles[i], static_cast<int>(kLabelWidth), 40, kOptionSize, kIvory));
        fourLessPlayers.push_back(TextSprite(hands[i], static_cast<int>(kLabelWidth), 40, kOptionSize, kIvory));
        // The circle pictures match the four-player toggle, which starts on. Starting with another
        // player count would need the other list here, since building fires no SelectToggle.
        picture->SetSprite(fourPlayers.back());
        juImage.emplace_back(picture);
    }

    GameObject* wayRow = Row("ways", window, rowY(2), "玩法", &group);
    // The values skip 2, so the pair's number, not the loop index, goes into the object name and
    // the ToggleSelect entry.
    const std::pair<int, const char*> wayNames[] = {{1, "推倒胡"}, {3, "买嘴"}, {4, "一二四"}, {5, "小花"}, {6, "小包子"}};
    std::vector<Handle<Toggle>> huTypes;
    for (int i = 0; i < 5; ++i) {
        auto [value, text] = wayNames[i];
        Toggle* t = Option("way" + std::to_string(value), wayRow, i, text, look, group, i == 0);
        ways.push_back({t, value});
        // Kept in the order of the row; UpdateCreatRoomPanel takes the front entry, the one that
        // starts on.
        huTypes.emplace_back(t);
    }

    GameObject* locRow = Row("locs", window, rowY(3), "定位", &group);
    locs = {{Option("loc1", locRow, 0, "不需定位", look, group, true), 1},
            {Option("loc2", locRow, 1, "需要定位", look, group, false), 2}};

    GameObject* kindRow = Row("roomways", window, rowY(4), "房型", &group);
    // Shown in the order 1, 4, 3, so a value can't be worked out from its column.
    roomways = {{Option("roomway1", kindRow, 0, "普通房", look, group, true), 1},
                {Option("roomway4", kindRow, 1, "AA房", look, group, false), 4},
                {Option("roomway3", kindRow, 2, "好友房", look, group, false), 3}};

    // After the three kinds, on their row.
    GameObject* daiKaiRow = Make("daiKaiRow", window, {kFirstCellX + kCellWidth * 3 + 62, rowY(4)}, {240, kCellHeight});
    // The row around the switch is centred at -250 + 450 + 62 = 262 and spans 142 to 382, so it
    // starts past the third option's label, which ends at 130.
    GameObject* daiKaiCell = Make("daiKaiFangToggle", daiKaiRow, {0, 0}, {240, kCellHeight});
    HitArea(daiKaiCell);
    Image* box = Picture("Background", daiKaiCell, {-98, 0}, {30, 30}, Resources::LoadSprite("ui/toggle_off"));
    Image* check = Picture("Checkmark", box->gameObject(), {0, 0}, {30, 30}, Resources::LoadSprite("ui/check"));
    Label("Label", daiKaiCell, {22, 0}, {200, kCellHeight}, "为他人开房", kOptionSize, kIvory, false,
          TextAnchor::MiddleLeft);
    // This toggle joins no group, so turning it on leaves the chosen room kind on as well.
    auto* daiKai = daiKaiCell->AddComponent<Toggle>();
    daiKai->targetGraphic = Handle<Graphic>(box);
    daiKai->graphic = Handle<Graphic>(check);
    // Must stay after the assignment to roomways above, which would otherwise replace the list and
    // drop this entry.
    roomways.push_back({daiKai, 2});

    constexpr float kButtonsY = -200;
    Button* simple = MakeButton("btnCreatSimple", window, {-170, kButtonsY}, {250, 76}, "ui/button_blue", "快速开房",
                                kButtonSize, kIvory);
    Button* setBtn = MakeButton("SetBtn", window, {170, kButtonsY}, {250, 76}, "ui/button", "创建房间", kButtonSize,
                                kDarkText);
    Button* createBtn = MakeButton("createBtn", window, {170, kButtonsY}, {250, 76}, "ui/button", "代开房间",
                                   kButtonSize, kDarkText);
    // createBtn has the same place and size as SetBtn, so just one of them should be active at a
    // time; the panel starts with SetBtn.
    createBtn->gameObject()->SetActive(false);

    // Carried for the scene: the matching code input, hidden.
    GameObject* piPei = Make("creatPiPei", window, {170, rowY(4)}, {300, 48});
    Image* inputFace = Sliced("ppcodeInput", piPei, {0, 0}, {300, 48}, "ui/input");
    inputFace->raycastTarget = true;
    auto* ppcode = inputFace->gameObject()->AddComponent<InputField>();
    Text* ppText = Label("Text", inputFace->gameObject(), {0, 0}, {280, 44}, "", kOptionSize, kDarkText, false,
                         TextAnchor::MiddleLeft);
    // Without rich text, typed markup characters show as they are.
    ppText->SetSupportRichText(false);
    ppcode->textComponent = Handle<Text>(ppText);
    ppcode->contentType = InputField::ContentType::IntegerNumber;
    ppcode->characterLimit = 8;
    // JudgeNum reads the Text of its own object, so it goes on the text and not on the input
    // field.
    auto* judge = ppText->gameObject()->AddComponent<JudgeNum>();
    // The count is checked when editing ends, not at each key, so a half typed number brings no
    // warning.
    ppcode->onEndEdit.AddPersistentCall(judge, "InputCount");
    piPei->SetActive(false);

    // The older room-button list, beside the agents' switch; its holder stays
    // empty, so it shows nothing.
    GameObject* roomList = Make("roomList", window, {170, rowY(4)}, {580, 44});
    GameObject* roomroot = Make("roomroot", roomList, {0, 0}, {580, 44});
    auto* rowLayout = roomroot->AddComponent<GridLayoutGroup>();
    rowLayout->cellSize = {140, 44};
    rowLayout->spacing = {12, 0};
    rowLayout->childAlignment = TextAnchor::MiddleCenter;
    rowLayout->constraint = GridLayoutGroup::Constraint::FixedRowCount;
    rowLayout->constraintCount = 1;
    Button* roomBtn = MakeButton("roomBtn", roomList, {0, 0}, {140, 44}, "ui/button_blue", "", kOptionSize, kIvory);
    // A template for CreatRoomUI, not a button of the panel, so it stays hidden.
    roomBtn->gameObject()->SetActive(false);
    roomList->AddComponent<RoomInfoCenter>();
    auto* list = roomList->AddComponent<CreatRoomUI>();
    list->roomBtn = roomBtn->gameObject();
    list->roomroot = roomroot;

    // Components last, so they wake after the toggles have joined their groups.
    auto* switcher = root->AddComponent<SwitchPlayersNumber>();
    switcher->juImage = juImage;
    switcher->fourPlayers = fourPlayers;
    switcher->fourLessPlayers = fourLessPlayers;
    switcher->fourPlayersToggle = four;
    // One choice can fire for the toggle going off and the one coming on. SelectToggle takes no
    // argument and reads the four-player toggle afresh, so a repeated call sets the same pictures.
    for (Toggle* t : {four, three, two}) t->onValueChanged.AddPersistentCall(switcher, "SelectToggle");

    auto* daiKaiFuc = root->AddComponent<DaiKAiFangToggle>();
    daiKaiFuc->daiKaiFangToggle = daiKai;
    daiKaiFuc->fourPlayerToggle = four;
    // The three and two player options are handed over as objects, while the four-player one is
    // handed over as a toggle.
    daiKaiFuc->threePlayerToggle = three->gameObject();
    daiKaiFuc->twoPlayerToggle = two->gameObject();
    daiKaiFuc->createBtn = createBtn->gameObject();
    daiKaiFuc->SetBtn = setBtn->gameObject();
    daiKai->onValueChanged.AddPersistentCall(daiKaiFuc, "OnToggleChange");

    auto* autoHide = root->AddComponent<AutoHideCreatBtn>();
    // Given the whole row, not the toggle, so the box and its label are shown or hidden together.
    autoHide->btn = daiKaiRow;

    auto* fuc = root->AddComponent<CreatRoomFuc>();
    fuc->maxUsers = maxUsers;
    fuc->pays = pays;
    fuc->ways = ways;
    fuc->locs = locs;
    fuc->roomways = roomways;
    fuc->ppcodeInput = ppcode;
    fuc->creatPiPei = piPei;
    // SetBtn and createBtn call the same method without an argument, so the call doesn't tell
    // which was tapped.
    setBtn->onClick.AddPersistentCall(fuc, "CreatRoom");
    createBtn->onClick.AddPersistentCall(fuc, "CreatRoom");
    simple->onClick.AddPersistentCall(fuc, "CreatRoomSimple");

    auto* update = root->AddComponent<UpdateCreatRoomPanel>();
    update->huTypes = huTypes;
    return root;
}

GameObject* BuildJoinRoomPanel(GameObject* parent) {
    // Waking waits for the whole panel, so JoinRoomFuc finds codeTexts already set and skips its
    // search by name.
    BatchScope batch;
    GameObject* window = nullptr;
    Button* close = nullptr;
    GameObject* root = PanelFrame("joinRoomPanel", parent, {580, 620}, "加入房间", &window, &close);

    Label("hint", window, {0, 208}, {500, 36}, "请输入房间号", kHintSize, kMuted);

    // Sets the code length: JoinRoomFuc sends when the last of these boxes is filled.
    constexpr int kBoxes = 4;
    constexpr float kBoxStep = 112;
    GameObject* boxes = Make("codeTexts", window, {0, 136}, {kBoxStep * kBoxes, 104});
    std::vector<Handle<Text>> codeTexts;
    for (int i = 0; i < kBoxes; ++i) {
        // Centres the boxes around 0: for i = 0 to 3, x is -168, -56, 56 and 168. At 96 wide they
        // stand 16 apart.
        float x = kBoxStep * (static_cast<float>(i) - (kBoxes - 1) / 2.0f);
        Image* face = Sliced("code" + std::to_string(i), boxes, {x, 0}, {96, 104}, "ui/input");
        Text* digit = Label("Text", face->gameObject(), {0, 2}, {96, 104}, "", kDigitSize, kDarkText, true);
        digit->SetSupportRichText(false);
        // Added left to right, the order in which JoinRoomFuc fills the boxes and joins their
        // digits.
        codeTexts.emplace_back(digit);
    }

    GameObject* keypad = Make("keypad", window, {0, -104}, {525, 336});
    constexpr float kKeyW = 160, kKeyH = 74, kColStep = 172, kRowStep = 86;
    // Column 1 is centred at x 0, and rows 0 to 3 lie at y 129, 43, -43 and -129. With the key
    // size added the grid takes 504 by 332, inside the keypad's 525 by 336.
    auto keyAt = [&](int row, int col) {
        return Vec2{kColStep * static_cast<float>(col - 1), kRowStep * (1.5f - static_cast<float>(row))};
    };
    // Indexed by the digit itself, so the binding loop below can use the index as the key's value.
    std::vector<Button*> digits(10);
    for (int d = 1; d <= 9; ++d) {
        // Fills three rows of three: 6 gives row 5 / 3 = 1 and column 5 % 3 = 2, the right end of
        // the second row.
        digits[d] = MakeButton("btn" + std::to_string(d), keypad, keyAt((d - 1) / 3, (d - 1) % 3), {kKeyW, kKeyH},
                               "ui/panel_light", std::to_string(d), kDigitSize, kDarkText);
    }
    // Zero doesn't fit the formula above, so it is placed by hand in the fourth row, between reset
    // and delete.
    digits[0] = MakeButton("btn0", keypad, keyAt(3, 1), {kKeyW, kKeyH}, "ui/panel_light", "0", kDigitSize, kDarkText);
    Button* reset = MakeButton("btnReset", keypad, keyAt(3, 0), {kKeyW, kKeyH}, "ui/button_red", "重输", kButtonSize,
                               kIvory);
    Button* del = MakeButton("btnDelete", keypad, keyAt(3, 2), {kKeyW, kKeyH}, "ui/button_blue", "删除", kButtonSize,
                             kIvory);

    auto* fuc = root->AddComponent<JoinRoomFuc>();
    fuc->codeTexts = codeTexts;
    // The digit is bound as a string argument, which lets ten keys share one handler.
    for (int d = 0; d <= 9; ++d) digits[d]->onClick.AddPersistentCall(fuc, "OnInputCode", std::to_string(d));
    reset->onClick.AddPersistentCall(fuc, "ClearAllCode");
    del->onClick.AddPersistentCall(fuc, "DeleteLastCode");

    Handle<GameObject> rootHandle(root);
    Handle<JoinRoomFuc> fucHandle(fuc);
    // Clearing on close means a half typed code is gone when the panel is opened again.
    close->onClick.AddListener([rootHandle, fucHandle] {
        if (JoinRoomFuc* f = fucHandle.get()) f->ClearAllCode();
        if (GameObject* r = rootHandle.get()) r->SetActive(false);
    });
    return root;
}

}  // namespace mj
