/*
 * Builds the club panel, the room list, the room hall and the notice bar in code. A panel builder
 * makes a root, fills a hidden holder with row templates, hands the widgets to its component
 * through public handles and returns the root switched off. Some links go by name instead: buttons
 * call component methods by name, panels open each other by their root's name under the common
 * parent, and the room row's children are written by name. Renaming such an object or method
 * therefore compiles but breaks the link at run time.
 */
#include "lobby/home/agent_home_view.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "lobby/home/agent_set.h"
#include "lobby/home/bind_panel.h"
#include "lobby/home/cp_load.h"
#include "lobby/home/home_message.h"
#include "lobby/home/home_rows.h"
#include "lobby/home/notice_ani.h"
#include "lobby/home/notice_message.h"
#include "lobby/home/room_list_rows.h"
#include "lobby/home/ui_builder.h"
#include "platform/core/engine.h"
#include "platform/render/painter.h"
#include "platform/data/resources.h"
#include "platform/ui/graphic.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/panel_window.h"
#include "platform/ui/recycled_list.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/type_scale.h"
#include "platform/ui/ui_builder.h"
#include "shared/online_game_info.h"

namespace mj {
namespace {

using ui::Make;
using TS = ui::TypeScale;

const Color kIvory = Color::Rgb(0xF7F1E1);
const Color kGold = Color::Rgb(0xF4C256);
const Color kHint{0.72f, 0.78f, 0.82f, 1};
const Color kDarkText = Color::Rgb(0x3A2A0A);
const Color kFieldText = Color::Rgb(0x1F2A33);
const Color kOnline = Color::Rgb(0x7BD88F);
// Far larger than the panels, so a shade of this size also covers what lies around them.
const Vec2 kCover{4000, 4000};

// The panels' words are plain text and may run past their boxes.
void Unwrapped(Text* t) {
    // With rich text on, a player name that holds markup would be drawn styled instead of as
    // typed.
    t->SetSupportRichText(false);
    t->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
}

Text* Label(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, const std::string& text, int fontSize,
            Color color, bool bold = false, TextAnchor align = TextAnchor::MiddleCenter) {
    Text* t = ui::Label(name, parent, at, size, text, fontSize, color, bold, align);
    Unwrapped(t);
    return t;
}

Image* Sliced(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, const std::string& sprite,
              bool takesTaps = false) {
    return ui::Picture(name, parent, at, size, Resources::LoadSprite(sprite), Image::Type::Sliced, takesTaps);
}

Image* Tinted(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, Color color, bool takesTaps = false) {
    // One white sprite serves every flat area; the tint set below gives it its colour.
    Image* img = ui::Picture(name, parent, at, size, Resources::LoadSprite("ui/white"), Image::Type::Simple, takesTaps);
    img->SetColor(color);
    return img;
}

// Ties a button sprite to its label colour, so that a call picks both together.
struct Look {
    std::string sprite;
    Color text;
};
// These copy kDarkText and kIvory when they are initialised, and objects of one file are
// initialised in order of definition, so the colours have to stay above.
const Look kGoldLook{"ui/button", kDarkText};
const Look kBlueLook{"ui/button_blue", kIvory};
const Look kRedLook{"ui/button_red", kIvory};
const Look kSlateLook{"ui/panel_light", kDarkText};

Button* MakeButton(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, const std::string& label,
                   const Look& look = kGoldLook, int fontSize = TS::kSmall) {
    Button* b = ui::MakeButton(name, parent, at, size, look.sprite, label, fontSize, look.text);
    // The label comes from the shared ui::MakeButton, not from Label above, so it has to be set to
    // plain, overflowing text here.
    if (Text* t = b->gameObject()->GetComponentInChildren<Text>()) Unwrapped(t);
    return b;
}

void ShowOnClick(Button* b, GameObject* target, bool shown) {
    // The listener keeps a handle, not the pointer: if the target is destroyed before the button,
    // a click does nothing.
    Handle<GameObject> h(target);
    b->onClick.AddListener([h, shown] {
        if (GameObject* o = h.get()) o->SetActive(shown);
    });
}

// A pill with a word on it (room status pictures).
std::shared_ptr<Sprite> Pill(const std::string& key, const std::string& word, Color fill, Color ink) {
    // The radius 18 is half the height of 36, which makes both ends half circles; 46, 18 is the
    // centre of the picture.
    auto t = std::make_shared<Texture>(92, 36);
    Painter p(*t);
    p.FillRoundRect(0, 0, 92, 36, 18, fill);
    p.DrawTextCentered(word, 46, 18, TS::kSmall, ink, true);
    return Sprite::FromTexture(key, t);
}

std::shared_ptr<Sprite> Medal(const std::string& key, Color fill) {
    auto t = std::make_shared<Texture>(52, 52);
    Painter p(*t);
    // Radius 25 leaves a pixel free around the disc in the 52-pixel square, and the pale ring at
    // 23 lies inside its edge.
    p.FillCircle(26, 26, 25, fill);
    p.StrokeCircle(26, 26, 23, 2, Color{1, 1, 1, 0.55f});
    return Sprite::FromTexture(key, t);
}

// A panel root: the dim and a box with a title bar and a close button.
GameObject* PanelBox(const std::string& name, GameObject* parent, Vec2 size, const std::string& title,
                     GameObject** root) {
    // Two objects come back: the returned box takes the visible content, while `root` receives the
    // outer object, which carries the panel's component and is switched on and off.
    GameObject* box = ui::PanelWindow(name, parent, size, title, root);
    // `true` includes inactive children, so texts hidden at this moment are covered too.
    for (Text* t : box->GetComponentsInChildren<Text>(true)) Unwrapped(t);
    return box;
}

// A list that builds only the rows in view; returns its content.
GameObject* MakeRowList(const std::string& name, const std::string& contentName, GameObject* parent, Vec2 at,
                           Vec2 size, Vec2 cell, float spacing = 8, float padding = 8) {
    return ui::MakeRecycledList(name, contentName, parent, at, size, cell, spacing, padding)->gameObject();
}

// The hidden holder of a panel's row templates.
GameObject* HiddenTemplates(GameObject* root) {
    GameObject* templates = Make("templates", root, {0, 0}, {10, 10});
    // The holder is switched off, not the templates in it, so each template's own active flag
    // stays on.
    templates->SetActive(false);
    return templates;
}

GameObject* RowBack(const std::string& name, GameObject* parent, Vec2 size) {
    GameObject* row = Tinted(name, parent, {0, 0}, size, Color{1, 1, 1, 0.07f})->gameObject();
    return row;
}

// Constructing one draws both pictures, so each builder that needs them makes its own pair.
struct Sprites {
    std::shared_ptr<Sprite> playing = Pill("status/playing", "游戏中", Color::Rgb(0x2E8B57), kIvory);
    std::shared_ptr<Sprite> over = Pill("status/over", "未开局", Color{1, 1, 1, 0.18f}, kIvory);
};

constexpr float kRowW = 1060;
constexpr float kRowH = 76;

// The room row: its children "Text_UserNum", "TextUserMax", "Img_Status" and
// "Text" are the ones the detail fill writes.
GameObject* RoomRowTemplate(GameObject* templates, float width = kRowW) {
    GameObject* row = RowBack("RoomInforPrefab", templates, {width, kRowH});
    // Columns are placed from the row's left edge. At the width 1060 this is -530, so the room
    // name is centred at -420 and spans -515 to -325.
    const float l = -width / 2;
    // The local `ui` does not get in the way of ui::Picture below: before `::` the language looks
    // only for namespaces, types and templates.
    auto* ui = row->AddComponent<RoomItemUI>();
    ui->roomname = Label("roomname", row, {l + 110, 0}, {190, 40}, "", TS::kBody, kIvory, true, TextAnchor::MiddleLeft);
    Label("codeCaption", row, {l + 240, 0}, {56, 30}, "房号", TS::kSmall, kHint);
    ui->roomCode = Label("Text", row, {l + 310, 0}, {90, 40}, "", TS::kBody, kGold, true, TextAnchor::MiddleLeft);
    Label("playersCaption", row, {l + 390, 0}, {56, 30}, "人数", TS::kSmall, kHint);
    ui->currentPlayer = Label("Text_UserNum", row, {l + 440, 0}, {36, 40}, "", TS::kBody, kIvory, false,
                              TextAnchor::MiddleRight);
    Label("slash", row, {l + 466, 0}, {16, 40}, "/", TS::kBody, kHint);
    ui->maxPlayer = Label("TextUserMax", row, {l + 492, 0}, {36, 40}, "", TS::kBody, kIvory, false,
                          TextAnchor::MiddleLeft);
    Image* status = ui::Picture("Img_Status", row, {l + 580, 0}, {92, 36}, nullptr, Image::Type::Simple, false);
    status->SetColor({1, 1, 1, 0});  // shown once a status is set
    // Labels that are never drawn but give RoomItemUI's handles a target. Mind the case: the
    // hidden "roomcode" is a different field from roomCode, the visible number held by the child
    // "Text".
    for (const char* hidden : {"roomcode", "way", "pay", "loc"}) {
        Text* t = Label(hidden, row, {0, 0}, {10, 10}, "", TS::kSmall, kIvory);
        t->gameObject()->SetActive(false);
        if (std::string(hidden) == "roomcode") ui->roomcode = t;
        if (std::string(hidden) == "way") ui->way = t;
        if (std::string(hidden) == "pay") ui->pay = t;
        if (std::string(hidden) == "loc") ui->loc = t;
    }
    struct Action {
        const char* name;
        const char* label;
        const char* method;
        const Look* look;
    };
    // The third column holds method names resolved at run time, so each must match a name
    // RoomItemUI knows; the compiler does not check it.
    const Action actions[] = {
        {"btnDetail", "详情", "ShowDetail", &kSlateLook}, {"inviteFriend", "邀请", "ShareWX", &kBlueLook},
        {"btnJoin", "加入", "JoinRoom", &kGoldLook},      {"btnRelease", "解散", "SendRelesaseRoom", &kRedLook},
        {"clearRoomHistory", "清除", "ClearRoom", &kSlateLook},
    };
    // Places five buttons 84 apart against the right edge: at width 1060 the centres are 150, 234,
    // 318, 402 and 486. The last ends at 524, 6 short of the edge, and the first starts at 112,
    // clear of the status picture that ends at 96.
    float x = width / 2 - 44 - 84 * 4;
    for (const Action& a : actions) {
        Button* b = MakeButton(a.name, row, {x, 0}, {76, 56}, a.label, *a.look);
        b->onClick.AddPersistentCall(ui, a.method);
        if (std::string(a.name) == "inviteFriend") ui->inviteFriend = b->gameObject();
        if (std::string(a.name) == "clearRoomHistory") ui->clearRoomHistory = b->gameObject();
        x += 84;
    }
    return row;
}

// The row for a room opened on behalf of others. Its captions and values fill the left part, and
// the single button is placed from the right edge, so widening kRowW only opens the gap between
// them.
GameObject* AgentRoomRowTemplate(GameObject* templates) {
    GameObject* row = RowBack("RoomDataPrefab", templates, {kRowW, kRowH});
    const float l = -kRowW / 2;
    auto* ui = row->AddComponent<RoomInfoUI>();
    Label("caption", row, {l + 90, 0}, {150, 40}, "代开房间", TS::kBody, kIvory, true, TextAnchor::MiddleLeft);
    Label("codeCaption", row, {l + 240, 0}, {56, 30}, "房号", TS::kSmall, kHint);
    ui->roomCode = Label("roomCode", row, {l + 320, 0}, {110, 40}, "", TS::kBody, kGold, true, TextAnchor::MiddleLeft);
    ui->roomnameText = Label("roomnameText", row, {l + 500, 0}, {160, 40}, "", TS::kSmall, kHint);
    ui->stateText = Label("stateText", row, {l + 640, 0}, {80, 40}, "", TS::kSmall, kHint);
    ui->currentPlayerText = Label("currentPlayerText", row, {l + 720, 0}, {40, 40}, "", TS::kSmall, kHint);
    ui->maxPlayerText = Label("maxPlayerText", row, {l + 760, 0}, {40, 40}, "", TS::kSmall, kHint);
    Button* detail = MakeButton("btnDetail", row, {kRowW / 2 - 90, 0}, {150, 56}, "查看房间", kBlueLook);
    detail->onClick.AddPersistentCall(ui, "ShowDetail");
    return row;
}

GameObject* PlayerRowTemplate(GameObject* templates) {
    GameObject* row = RowBack("NormalRoomPlayersPrefab", templates, {kRowW, kRowH});
    const float l = -kRowW / 2;
    auto* ui = row->AddComponent<RoomplayerItemUI>();
    GameObject* frame = Sliced("headFrame", row, {l + 50, 0}, {64, 64}, "ui/panel_light")->gameObject();
    // At 58 inside a frame of 64, the picture leaves a border of 3 on each side.
    auto* head = Make("iconImage", frame, {0, 0}, {58, 58})->AddComponent<RawImage>();
    // Gives the row a starting picture; if the sprite cannot be loaded, the RawImage is left
    // without a texture.
    if (auto logo = Resources::LoadSprite("tlogo")) head->SetTexture(logo->texture);
    head->raycastTarget = false;
    ui->iconImage = head;
    ui->nameText = Label("nameText", row, {l + 260, 0}, {320, 40}, "", TS::kBody, kIvory, true, TextAnchor::MiddleLeft);
    return row;
}

GameObject* MemberRowTemplate(GameObject* templates) {
    GameObject* row = RowBack("PlayersPrefab", templates, {kRowW, kRowH});
    auto* ui = row->AddComponent<UserItemUI>();
    // The columns here are fixed offsets from the row's centre, unlike those of the room row, so a
    // change of kRowW does not move them.
    Label("idCaption", row, {-470, 0}, {40, 30}, "ID", TS::kSmall, kHint);
    ui->id = Label("id", row, {-370, 0}, {150, 40}, "", TS::kBody, kIvory, false, TextAnchor::MiddleLeft);
    ui->uname = Label("uname", row, {-90, 0}, {300, 40}, "", TS::kBody, kIvory, true, TextAnchor::MiddleLeft);
    ui->state = Label("state", row, {150, 0}, {100, 40}, "", TS::kBody, kOnline, true);
    Label("cardsCaption", row, {330, 0}, {60, 30}, "房卡", TS::kSmall, kHint);
    ui->cards = Label("cards", row, {420, 0}, {110, 40}, "", TS::kBody, kGold, true, TextAnchor::MiddleLeft);
    return row;
}

constexpr int kReportSlots = 4;

GameObject* ReportRowTemplate(GameObject* templates) {
    GameObject* row = RowBack("HistoryPrefab", templates, {kRowW, kRowH});
    auto* ui = row->AddComponent<ZhanKuangItemUI>();
    ui->idText = Label("idText", row, {-470, 17}, {100, 30}, "", TS::kSmall, kHint, false, TextAnchor::MiddleLeft);
    ui->roomNameText = Label("roomNameText", row, {-250, 17}, {320, 30}, "", TS::kSmall, kIvory, true,
                             TextAnchor::MiddleLeft);
    ui->timeText = Label("timeText", row, {380, 17}, {280, 30}, "", TS::kSmall, kHint, false, TextAnchor::MiddleRight);
    // Divides the row's 1060 into four parts of 265: the centres are -397.5, -132.5, 132.5 and
    // 397.5, and slots of 250 leave gaps of 15. The three vectors grow in step, so index k means
    // the same player in each; adding to only one of them would shift names against scores.
    for (int k = 0; k < kReportSlots; ++k) {
        float x = -397.5f + 265.0f * static_cast<float>(k);
        GameObject* slot = Make("player" + std::to_string(k), row, {x, -17}, {250, 34});
        ui->players.emplace_back(slot);
        ui->playersName.emplace_back(
            Label("name", slot, {-30, 0}, {180, 32}, "", TS::kSmall, kIvory, false, TextAnchor::MiddleLeft));
        ui->playersScore.emplace_back(
            Label("score", slot, {90, 0}, {70, 32}, "", TS::kSmall, kGold, true, TextAnchor::MiddleRight));
    }
    return row;
}

GameObject* RankRowTemplate(GameObject* templates) {
    GameObject* row = RowBack("RanksPrefab", templates, {kRowW, kRowH});
    auto* ui = row->AddComponent<RankItemUI>();
    // The medal and the place number share one spot at -470, so showing both at once would draw
    // them over each other.
    ui->ImgRank = ui::Picture("ImgRank", row, {-470, 0}, {52, 52}, nullptr, Image::Type::Simple, false);
    // The order matters: index 0 is the medal of the first place.
    ui->RankSprit = {Medal("medal/1", Color::Rgb(0xE5B53A)), Medal("medal/2", Color::Rgb(0xB8C2CC)),
                     Medal("medal/3", Color::Rgb(0xC07A43))};
    ui->rankText = Label("rankText", row, {-470, 0}, {60, 44}, "", TS::kBody, kIvory, true);
    ui->nameText = Label("nameText", row, {-180, 0}, {400, 40}, "", TS::kBody, kIvory, true, TextAnchor::MiddleLeft);
    Label("sumCaption", row, {260, 0}, {60, 30}, "积分", TS::kSmall, kHint);
    ui->sumText = Label("sumText", row, {370, 0}, {140, 40}, "", TS::kBody, kGold, true, TextAnchor::MiddleLeft);
    return row;
}

GameObject* NoticeRowTemplate(GameObject* templates) {
    GameObject* row = RowBack("MessagesPrefab", templates, {kRowW, kRowH});
    auto* ui = row->AddComponent<MessageUI>();
    ui->text = Label("text", row, {0, 0}, {kRowW - 60, 40}, "", TS::kBody, kIvory, false, TextAnchor::MiddleLeft);
    return row;
}

// Builds one tab from a faint back that takes the taps, a gold picture that marks the chosen tab,
// and a label created last so that it lies over both.
Toggle* Tab(GameObject* parent, int index, Vec2 at, const std::string& label, ToggleGroup* group) {
    Image* back = Sliced("tab" + std::to_string(index), parent, at, {200, 60}, "ui/panel_light", true);
    back->SetColor(Color{1, 1, 1, 0.35f});
    Image* on = Sliced("Checkmark", back->gameObject(), {0, 0}, {200, 60}, "ui/button");
    Label("Label", back->gameObject(), {0, 1}, {200, 60}, label, TS::kBody, kIvory, true)->SetColor(kIvory);
    auto* t = back->gameObject()->AddComponent<Toggle>();
    t->targetGraphic = Handle<Graphic>(back);
    t->graphic = Handle<Graphic>(on);
    // Only tab 0 starts on, and no listener is told. The state is set before the toggle joins the
    // group, so it enters with its final value.
    t->SetIsOnWithoutNotify(index == 0);
    t->SetGroup(group);
    return t;
}

// Builds the dialog that binds or unbinds a member by ID. It covers the whole club panel and
// starts hidden; the agent's "btnBind" shows it and its own close button hides it again.
GameObject* BuildBindPanel(GameObject* root) {
    GameObject* panel = Make("bindPanel", root, {0, 0}, kCover);
    // Takes taps, so nothing of the club panel behind the dialog can be pressed while it is open.
    Tinted("shade", panel, {0, 0}, kCover, Color{0, 0, 0, 0.45f}, true);
    GameObject* box = ui::Picture("box", panel, {0, 0}, {560, 330}, ui::BoxSprite(), Image::Type::Sliced, true)->gameObject();
    GameObject* bar = Sliced("titleBar", box, {0, 129}, {548, 60}, "ui/title_bar")->gameObject();
    Label("title", bar, {0, 0}, {420, 56}, "绑定成员", TS::kTitle, kIvory, true);
    ShowOnClick(MakeButton("btnClose", box, {242, 129}, {56, 56}, "×", kRedLook, TS::kTitle), panel, false);
    Image* back = Sliced("inputFile", box, {0, 30}, {420, 60}, "ui/input", true);
    auto* field = back->gameObject()->AddComponent<InputField>();
    field->targetGraphic = Handle<Graphic>(back);
    field->characterLimit = 11;
    Text* text = Label("Text", back->gameObject(), {0, 0}, {392, 52}, "", TS::kBody, kFieldText, false,
                       TextAnchor::MiddleLeft);
    Text* hint = Label("Placeholder", back->gameObject(), {0, 0}, {392, 52}, "请输入玩家ID", TS::kSmall,
                       Color{0.45f, 0.5f, 0.55f, 1}, false, TextAnchor::MiddleLeft);
    field->textComponent = Handle<Text>(text);
    field->placeholder = Handle<Graphic>(hint);
    auto* bind = panel->AddComponent<BindPanel>();
    // One input field serves both buttons: Bind and Unbind are called on the same component, which
    // reaches the typed ID through this handle.
    bind->inputFile = field;
    MakeButton("btnBindUser", box, {-110, -90}, {190, 62}, "绑定", kGoldLook, TS::kBody)
        ->onClick.AddPersistentCall(bind, "Bind");
    MakeButton("btnUnbindUser", box, {110, -90}, {190, 62}, "解绑", kRedLook, TS::kBody)
        ->onClick.AddPersistentCall(bind, "Unbind");
    panel->SetActive(false);
    return panel;
}

// Calls the named methods of a component of its object whenever it is enabled.
class CallOnEnable : public Component {
public:
    Handle<Component> target;
    // Called in this order at each enabling; each entry has to be a method name the target knows.
    std::vector<std::string> methods;
    void OnEnable() override {
        Component* t = target.get();
        // The target is still empty right after AddComponent, and it may be destroyed later; in
        // both cases enabling does nothing.
        if (!t) return;
        for (const std::string& m : methods) t->CallMethod(m);
    }
};

}  // namespace

// Builds the club panel and returns its root, hidden. Agent and player share the box, the tabs and
// one main list; what only one of them sees lies in agentObject or nomalObject, and the details
// panel covers the list when it is opened. `homeOut` may be null; otherwise it receives the
// HomeMessage that holds all the handles.
GameObject* BuildAgentHomePanel(GameObject* parent, HomeMessage** homeOut) {
    BatchScope batch;
    Sprites sprites;
    GameObject* root = nullptr;
    GameObject* box = PanelBox("clubPanel", parent, {1160, 650}, "俱乐部", &root);
    GameObject* templates = HiddenTemplates(root);

    auto* home = root->AddComponent<HomeMessage>();
    home->GameStatusPlaying = sprites.playing;
    home->GameStatusOver = sprites.over;
    home->RoomDataPrefab = AgentRoomRowTemplate(templates);
    home->RoomInforPrefab = RoomRowTemplate(templates);
    home->NormalRoomPlayersPrefab = PlayerRowTemplate(templates);
    home->PlayersPrefab = MemberRowTemplate(templates);
    home->HistoryPrefab = ReportRowTemplate(templates);
    home->RanksPrefab = RankRowTemplate(templates);
    home->MessagesPrefab = NoticeRowTemplate(templates);

    // Vertical centres inside the box of 650: header on top, list in the middle, tabs below. The
    // list spans 188 to -208, the header ends at 194 and the tabs begin at -238, so a taller list
    // would run into the header first.
    constexpr float kHeaderY = 226, kListY = -10, kTabsY = -270;
    const Vec2 listSize{1100, 396};
    const Vec2 cell{kRowW, kRowH};
    home->roomRootContent = MakeRowList("roomRootList", "roomRootContent", box, {0, kListY}, listSize, cell);

    GameObject* header = Make("header", box, {0, kHeaderY}, {1100, 64});
    // The agent's and the player's header occupy the same place, so one of them has to be hidden
    // for the other to be usable.
    GameObject* agent = Make("agentObject", header, {0, 0}, {1100, 64});
    Label("caption", agent, {-430, 0}, {240, 44}, "我的代开房间", TS::kBody, kIvory, true, TextAnchor::MiddleLeft);
    GameObject* bindPanel = BuildBindPanel(root);
    ShowOnClick(MakeButton("btnBind", agent, {-170, 0}, {170, 56}, "绑定成员", kBlueLook), bindPanel, true);
    home->agentObject = agent;

    // The player's half covers the shared list with a list of its own.
    GameObject* normal = Make("nomalObject", header, {0, 0}, {1100, 64});
    Handle<HomeMessage> homeHandle(home);
    struct Kind {
        const char* name;
        const char* label;
        int clickroomway;
    };
    const Kind kinds[] = {{"btnFriendRooms", "好友房", 3}, {"btnAARooms", "AA房", 4}};
    float kx = -470;
    for (const Kind& k : kinds) {
        Button* b = MakeButton(k.name, normal, {kx, 0}, {150, 56}, k.label, kBlueLook);
        // Copied out because the listener outlives `kinds`, which is local to this function.
        int way = k.clickroomway;
        b->onClick.AddListener([homeHandle, way] {
            // Written before OpenPanel, so the panel is opened with the newly chosen kind.
            OnlineGameInfo::clickroomway = way;
            if (HomeMessage* h = homeHandle.get()) h->OpenPanel();
        });
        kx += 166;
    }
    Handle<GameObject> parentHandle(parent);
    // Opens a panel of the lobby by its root's name (hidden ones included).
    auto opener = [parentHandle](const char* name) {
        // The name is kept as a bare pointer, so pass string literals only, which live as long as
        // the program. If no panel of that name lies under the parent, the click does nothing.
        return [parentHandle, name] {
            GameObject* p = parentHandle.get();
            if (GameObject* panel = p ? p->Find(name) : nullptr) {
                panel->SetAsLastSibling();  // over the home panel
                panel->SetActive(true);
            }
        };
    };
    Button* roomSet = MakeButton("btnRoomSet", normal, {-138, 0}, {150, 56}, "房间列表", kSlateLook);
    roomSet->onClick.AddListener([open = opener("RoomMessage")] {
        // AgentSet reads this value as soon as its panel is enabled, so it is settled before
        // open(). A 4 stays as it is; anything else becomes 3, the friend rooms.
        if (OnlineGameInfo::clickroomway != 4) OnlineGameInfo::clickroomway = 3;
        open();
    });
    // A child of the header, so its height is counted from there: -10 - 226 = -236 lands exactly
    // on the shared list. The opaque colour hides that list, and taking taps keeps it from being
    // scrolled through the cover.
    GameObject* normalList = Tinted("NomalUserBack", normal, {0, kListY - kHeaderY}, listSize, Color::Rgb(0x26343B),
                                    true)
                                 ->gameObject();
    home->NomalUserContent = MakeRowList("NomalUserList", "NomalUserContent", normalList, {0, 0}, listSize, cell);
    home->nomalObject = normal;

    MakeButton("btnInvite", header, {300, 0}, {150, 56}, "分享邀请", kGoldLook)->onClick.AddListener(opener("invitePanel"));
    MakeButton("btnRoomHall", header, {470, 0}, {150, 56}, "房间大厅", kGoldLook)
        ->onClick.AddListener(opener("roomListPanel"));

    // Details: the rooms of an agent room, the players of a room, the join notices.
    GameObject* detail = Tinted("roomDetailPanel", box, {0, kListY}, listSize, Color::Rgb(0x26343B), true)->gameObject();
    // The list is 68 shorter than the panel and sits 34 lower, so it ends flush at the bottom and
    // leaves a strip of 68 on top for the caption and the buttons.
    home->roomDetailContent =
        MakeRowList("roomDetailList", "roomDetailContent", detail, {0, -34}, {listSize.x, listSize.y - 68}, cell);
    Label("detailCaption", detail, {-400, listSize.y / 2 - 30}, {280, 44}, "详情", TS::kBody, kHint, true,
          TextAnchor::MiddleLeft);
    Button* back = MakeButton("CloseBtn", detail, {listSize.x / 2 - 80, listSize.y / 2 - 32}, {140, 56}, "返回",
                              kSlateLook);
    Handle<GameObject> detailHandle(detail);
    Handle<GameObject> backHandle(back->gameObject());
    back->onClick.AddListener([detailHandle, backHandle, homeHandle] {
        if (GameObject* d = detailHandle.get()) d->SetActive(false);
        // The button has its own active flag; switching off only the panel would bring the button
        // back the next time details are shown.
        if (GameObject* b = backHandle.get()) b->SetActive(false);
        HomeMessage* h = homeHandle.get();
        // The player's own list returns only if the rooms tab is selected and the user is no agent
        // (agentid 0 or less). After closing details on another tab it stays hidden, as it would
        // cover that tab's rows. The checks before isOn() guard against an empty tab list and a
        // destroyed toggle.
        bool tab0 = h && !h->bottomTog.empty() && h->bottomTog[0].get() && h->bottomTog[0]->isOn();
        if (h && tab0 && OnlineGameInfo::agentid <= 0) {
            if (GameObject* n = h->nomalObject.get()) n->SetActive(true);
        }
    });
    // Sits on the same spot as the back button, so the two must not be visible together; this one
    // follows the message tab, see the listener below.
    Button* clear = MakeButton("btnClearMessages", detail, {listSize.x / 2 - 80, listSize.y / 2 - 32}, {140, 56},
                               "清空消息", kRedLook);
    clear->onClick.AddPersistentCall(home, "DelectMessage");
    home->roomDetailPanel = detail;
    home->CloseBtn = back->gameObject();
    detail->SetActive(false);
    back->gameObject()->SetActive(false);
    clear->gameObject()->SetActive(false);

    GameObject* tabs = Make("tabs", box, {0, kTabsY}, {1100, 64});
    auto* group = tabs->AddComponent<ToggleGroup>();
    const char* names[] = {"房间", "成员", "消息", "战况", "排行"};
    for (int i = 0; i < 5; ++i) {
        // Five tabs of 200 at steps of 220 run from -440 to 440 with gaps of 20. They are stored
        // in the order of `names`, and the code uses the indices 0 (rooms) and 2 (messages)
        // directly, so reordering the names means changing those as well.
        Toggle* t = Tab(tabs, i, {-440.0f + 220.0f * static_cast<float>(i), 0}, names[i], group);
        home->bottomTog.emplace_back(t);
    }
    GameObject* tab2 = home->bottomTog[2]->gameObject();
    // A child of the message tab, so it moves with it; it takes no taps, and a press on the dot
    // still reaches the tab.
    Image* red = ui::Picture("newMsgRedTag", tab2, {86, 22}, {22, 22}, Resources::LoadSprite("ui/circle"),
                             Image::Type::Simple, false);
    red->SetColor(Color::Rgb(0xE0443A));
    red->gameObject()->SetActive(false);
    home->newMsgRedTag = red->gameObject();
    Handle<GameObject> clearHandle(clear->gameObject());
    // The clear button is visible exactly while the message tab is on. It starts hidden, which
    // agrees with tab 0 being the one selected at the start.
    home->bottomTog[2]->onValueChanged.AddListener([clearHandle](bool on) {
        if (GameObject* c = clearHandle.get()) c->SetActive(on);
    });

    root->SetActive(false);
    if (homeOut) *homeOut = home;
    HomeMessage::InstallJoinNoticeHook();
    return root;
}

// Builds the panel behind AgentSet and returns its root, hidden. The root's name "RoomMessage" is
// the one the club panel's room list button looks up under the same parent, so both have to change
// together.
GameObject* BuildAgentSetPanel(GameObject* parent) {
    BatchScope batch;
    Sprites sprites;
    GameObject* root = nullptr;
    GameObject* box = PanelBox("RoomMessage", parent, {1160, 600}, "房间列表", &root);
    GameObject* templates = HiddenTemplates(root);
    auto* set = root->AddComponent<AgentSet>();
    set->RoomInforPrefab = RoomRowTemplate(templates);
    set->GameStatusPlaying = sprites.playing;
    set->GameStatusOver = sprites.over;
    const Vec2 listSize{1100, 470};
    set->agentScroll = MakeRowList("agentList", "agentScroll", box, {0, -30}, listSize, {kRowW, kRowH});
    // Makes a placeholder for an empty list: a faint circle over a line of text. Both placeholders
    // take the same place over the list.
    auto empty = [&](const char* name, const char* text) {
        GameObject* o = Make(name, box, {0, 10}, {600, 120});
        ui::Picture("icon", o, {0, 30}, {72, 72}, Resources::LoadSprite("ui/circle"), Image::Type::Simple, false)
            ->SetColor(Color{1, 1, 1, 0.15f});
        Label("text", o, {0, -40}, {600, 40}, text, TS::kBody, kHint);
        return o;
    };
    // AgentSet::OnEnable shows this one when clickroomway is 3 and the other for any other value,
    // so the two texts must not be swapped.
    set->EmptyImgqyr = empty("EmptyImgqyr", "还没有好友房");
    set->EmptyImgppr = empty("EmptyImgppr", "还没有AA房");
    Button* ok = MakeButton("btnOK", box, {0, -150}, {220, 62}, "去开房", kGoldLook, TS::kBody);
    Handle<GameObject> parentHandle(parent);
    Handle<GameObject> rootHandle(root);
    ok->onClick.AddListener([parentHandle, rootHandle] {
        // Closes this panel first and then raises the one for creating a room. If that one is not
        // found under the parent, the click merely closes.
        if (GameObject* r = rootHandle.get()) r->SetActive(false);
        GameObject* p = parentHandle.get();
        if (GameObject* create = p ? p->Find("creatRoomPanel_deactive") : nullptr) {
            create->SetAsLastSibling();  // over the home panel
            create->SetActive(true);
        }
    });
    set->btnOK = ok->gameObject();
    root->SetActive(false);
    return root;
}

// Builds the room hall and returns its root, hidden: three columns of rooms above, the history and
// the details of a game below. UIBuilder receives the row templates and the list contents;
// CallOnEnable makes it load whenever the panel is shown.
GameObject* BuildRoomListPanel(GameObject* parent) {
    BatchScope batch;
    GameObject* root = nullptr;
    GameObject* box = PanelBox("roomListPanel", parent, {1160, 650}, "房间大厅", &root);
    GameObject* templates = HiddenTemplates(root);

    // Columns of 356 stand 370 apart, which leaves 14 between them. Rows are 16 narrower than
    // their column, matching the list's padding of 8 on each side; the lower lists do the same
    // with 524 in 540.
    constexpr float kColW = 356, kRoomH = 64;
    GameObject* room = RowBack("roomItem", templates, {kColW - 16, kRoomH});
    auto* item = room->AddComponent<RoomItem>();
    item->roomName = Label("roomName", room, {-70, 0}, {180, 40}, "", TS::kSmall, kIvory, true, TextAnchor::MiddleLeft);
    item->peopleNum = Label("peopleNum", room, {52, 0}, {70, 40}, "", TS::kSmall, kHint);
    item->btn = MakeButton("btn", room, {124, 0}, {76, 56}, "加入", kGoldLook);
    // Relies on ui::MakeButton naming its label child "Text", since the label is looked up by that
    // name.
    ui::GreyWhenDisabled(item->btn.get(), item->btn->gameObject()->Find("Text")->GetComponent<Text>());

    GameObject* history = RowBack("histroyItem", templates, {524, 56});
    auto* hi = history->AddComponent<MHistroyItem>();
    // RowBack makes a background that ignores taps; this row is a button as a whole, so its
    // picture has to receive them.
    history->GetComponent<Image>()->raycastTarget = true;
    hi->bgBtn = history->AddComponent<Button>();
    hi->zhuang = ui::Picture("zhuang", history, {-240, 0}, {30, 30}, nullptr, Image::Type::Simple, false);
    hi->zhuang->gameObject()->SetActive(false);
    hi->timeLabel = Label("timeLabel", history, {-70, 0}, {320, 40}, "", TS::kSmall, kIvory, false,
                          TextAnchor::MiddleLeft);
    hi->winloseILabel = Label("winloseILabel", history, {190, 0}, {120, 40}, "", TS::kBody, kGold, true);
    // A hidden, tiny picture that only gives the component's handle a target; the detail row below
    // does the same.
    hi->cardStyle = ui::Picture("cardStyle", history, {0, 0}, {10, 10}, nullptr, Image::Type::Simple, false);
    hi->cardStyle->gameObject()->SetActive(false);

    GameObject* detail = RowBack("histroyDetaiItem", templates, {524, 56});
    auto* di = detail->AddComponent<MHistroyDetailItem>();
    di->zhuang = ui::Picture("zhuang", detail, {-240, 0}, {30, 30}, nullptr, Image::Type::Simple, false);
    di->zhuang->gameObject()->SetActive(false);
    di->uname = Label("uname", detail, {-70, 0}, {320, 40}, "", TS::kSmall, kIvory, false, TextAnchor::MiddleLeft);
    di->winloseILabel = Label("winloseILabel", detail, {190, 0}, {120, 40}, "", TS::kBody, kGold, true);
    di->cardStyle = ui::Picture("cardStyle", detail, {0, 0}, {10, 10}, nullptr, Image::Type::Simple, false);
    di->cardStyle->gameObject()->SetActive(false);

    auto* builder = root->AddComponent<UIBuilder>();
    builder->roomItem = room;
    builder->histroyItemPrefab = history;
    builder->histroyDetaiPrefab = detail;
    const char* groups[] = {"1分场", "5分场", "私人场"};
    // Fills roomNode in the order of `groups`, at x -370, 0 and 370, so index 2 is the private
    // rooms' list.
    for (int g = 0; g < 3; ++g) {
        float x = -370.0f + 370.0f * static_cast<float>(g);
        Label("groupTitle" + std::to_string(g), box, {x, 236}, {kColW, 40}, groups[g], TS::kBody, kIvory, true);
        builder->roomNode.emplace_back(MakeRowList("roomList" + std::to_string(g), "roomNode" + std::to_string(g),
                                                      box, {x, 84}, {kColW, 256}, {kColW - 16, kRoomH}, 6));
    }
    Label("histroyTitle", box, {-277, -72}, {540, 36}, "历史记录", TS::kBody, kIvory, true);
    Label("detailTitle", box, {277, -72}, {540, 36}, "对局详情", TS::kBody, kIvory, true);
    builder->histroyRoot = MakeRowList("histroyList", "histroyRoot", box, {-277, -200}, {540, 210}, {524, 56}, 6);
    builder->histroyDetaiRoot =
        MakeRowList("detailList", "histroyDetaiRoot", box, {277, -200}, {540, 210}, {524, 56}, 6);

    // Reloads at each showing: first the room list, then the personal rooms. Without it the hall
    // would open with whatever the lists held before.
    auto* refresh = root->AddComponent<CallOnEnable>();
    refresh->target = builder;
    refresh->methods = {"InitRoomList", "UpdatePersonalRoom"};
    root->SetActive(false);
    return root;
}

// Fits an existing bar with its running text, the pushed notice that covers it, and the two CPload
// labels. A null bar is left alone. Both texts use the same mask size and the same anchor rule, so
// a change to the geometry applies to both.
void InstallNoticeBar(GameObject* noticeBar, float barWidth) {
    if (!noticeBar) return;
    BatchScope batch;
    constexpr float kTextWidth = 2400;
    const float maskLeft = -barWidth / 2 + 90;  // right of the bar's tag
    // Ends 10 before the bar's right edge. A bar of 1000 gives a left edge of -410, a width of 900
    // and a centre of 40.
    const float maskWidth = barWidth / 2 - 10 - maskLeft;
    const float maskCentre = maskLeft + maskWidth / 2;

    // The marquee: the bar's text moves inside a mask; local x is the text's left edge.
    GameObject* mask = Make("noticeMask", noticeBar, {maskCentre, 0}, {maskWidth, 44});
    mask->AddComponent<RectMask>();
    // Shifts the origin so that the 2400-wide text, placed by its centre, has its left edge on the
    // mask's left edge at local x 0. With a mask of 900 the anchor stands at 750, and 750 - 1200 =
    // -450 is that edge.
    GameObject* anchor = Make("noticeAnchor", mask, {-maskWidth / 2 + kTextWidth / 2, 0}, {10, 44});
    Text* text = nullptr;
    // A bar that already has a "noticeText" keeps that object, which is moved under the anchor;
    // size, position and alignment are set again below, so its former layout does not matter.
    if (GameObject* old = noticeBar->Find("noticeText")) {
        text = old->GetComponent<Text>();
        old->SetParent(anchor, false);
    }
    if (!text) text = Label("noticeText", anchor, {0, 0}, {kTextWidth, 40}, "", TS::kSmall, kIvory);
    GameObject* moving = text->gameObject();
    moving->SetSize({kTextWidth, 40});
    moving->SetLocalPosition({10, 0, 0});
    text->SetAlignment(TextAnchor::MiddleLeft);
    text->SetSupportRichText(false);
    text->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    auto* marquee = noticeBar->AddComponent<NoticeAni>();
    marquee->noticeText = text;
    // Takes the font size as the width of one character, which suits full-width Chinese
    // characters; Latin letters and digits are narrower, so text made of them is overestimated.
    const float charWidth = static_cast<float>(text->fontSize());
    marquee->charDistanceScale = charWidth;
    marquee->baseMove = -10;
    marquee->timeScale = 0.25f;

    // The pushed notice covers the bar and comes in from its right edge.
    Image* panel = Sliced("messagePanel", noticeBar, {0, 0}, noticeBar->size(), "ui/panel", true);
    GameObject* tag = Sliced("tag", panel->gameObject(), {-barWidth / 2 + 46, 0}, {76, 34}, "ui/button")->gameObject();
    Label("Text", tag, {0, 0}, {76, 34}, "通知", TS::kSmall, kDarkText, true);
    GameObject* pushMask = Make("messageMask", panel->gameObject(), {maskCentre, 0}, {maskWidth, 44});
    pushMask->AddComponent<RectMask>();
    GameObject* pushAnchor = Make("messageAnchor", pushMask, {-maskWidth / 2 + kTextWidth / 2, 0}, {10, 44});
    // Starts at local x maskWidth, which puts the text's left edge on the mask's right edge:
    // nothing of it is visible until it moves left.
    Text* pushText = Label("meaasgeTxt", pushAnchor, {maskWidth, 0}, {kTextWidth, 40}, "", TS::kSmall, kGold, true,
                           TextAnchor::MiddleLeft);
    auto* pushed = noticeBar->AddComponent<NoticeMessage>();
    pushed->meaasgeTxt = pushText;
    pushed->messagePanel = panel->gameObject();
    pushed->timeScale = 120;
    pushed->baseMove = 0;
    pushed->charDistanceScale = charWidth;
    panel->gameObject()->SetActive(false);

    // The cp.txt texts; nothing fills them.
    GameObject* cp = Make("CPload", noticeBar, {0, 0}, {10, 10});
    auto* cpLoad = cp->AddComponent<CPload>();
    cpLoad->m_cp_1 = Label("m_cp_1", cp, {0, 0}, {10, 10}, "", TS::kSmall, kIvory);
    cpLoad->m_cp_2 = Label("m_cp_2", cp, {0, 0}, {10, 10}, "", TS::kSmall, kIvory);
    // The labels are switched off one by one instead of `cp`, so the object that carries CPload
    // stays active.
    cpLoad->m_cp_1->gameObject()->SetActive(false);
    cpLoad->m_cp_2->gameObject()->SetActive(false);
}

}  // namespace mj
