/*
 * Builds the lobby scene entirely in code, along with the simple felt scenes that stand in for the
 * table and the playback. Small widget helpers at the top create named objects, and the Build
 * functions assemble them into bars, hidden panels and sign-in screens under one canvas.
 * BuildRoomMenu runs them in a fixed order that matters twice: later siblings draw over earlier
 * ones, and buttons are wired to components and panels that must already exist. Object names act
 * as an interface, since the wiring looks objects up by path and binds methods by string. Most
 * panels are built once and then shown or hidden, with clicks reaching them through handles that
 * are checked first.
 */
#include "app/room_menu.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "connection/startup/button_by_toggle.h"
#include "connection/signin/heart_beat.h"
#include "connection/popups/hide_loading_panel.h"
#include "connection/startup/init_singleton.h"
#include "connection/socket/loom_protect.h"
#include "connection/startup/menu_ui_manager.h"
#include "connection/popups/popup_view.h"
#include "connection/socket/queue_holders.h"
#include "connection/signin/re_connect_fuc.h"
#include "connection/startup/scene_init.h"
#include "connection/startup/server_list.h"
#include "connection/signin/socket_message_login.h"
#include "connection/socket/test_loom.h"
#include "connection/startup/virsion_controller.h"
#include "device/account/account_device_view.h"
#include "device/audio/audio_view.h"
#include "device/bridge/get_gps.h"
#include "device/bridge/other_share.h"
#include "device/bridge/share_panel_view.h"
#include "device/bridge/test_location.h"
#include "device/bridge/we_chat_component.h"
#include "device/bridge/we_chat_fuc.h"
#include "device/bridge/we_chat_plugins.h"
#include "lobby/home/agent_home_view.h"
#include "lobby/home/home_message.h"
#include "lobby/rooms/room_panels_view.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/data/resources.h"
#include "platform/ui/graphic.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/type_scale.h"
#include "platform/ui/ui_builder.h"
#include "replay/records_view.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"

namespace mj {
namespace {

const Color kIvory = Color::Rgb(0xF7F1E1);
const Color kBodyText = Color::Rgb(0xEEF2F4);
const Color kHintText = Color{0.72f, 0.78f, 0.82f, 1};
const Color kDarkText = Color::Rgb(0x3A2A0A);
const Color kGold = Color::Rgb(0xF4C256);
const Color kFieldText = Color::Rgb(0x1F2A33);

constexpr Vec2 kCover{4000, 4000};  // dims cover any screen shape

using T = ui::TypeScale;

// The visible design area: 1280x720 at least, taller or wider as the screen is.
struct Area {
    // Half extents around the canvas centre: x runs from -halfW to halfW and y from -halfH at the
    // bottom to halfH at the top.
    float halfW = 640;
    float halfH = 360;
};

// Finds the scale at which 1280x720 just fits and converts the screen back to design units.
// 1024x768 gives min(0.8, 1.07) = 0.8, so halfW is 640 and halfH is 480; 2400x1080 gives 1.5, so
// halfW is 800 and halfH is 360. The lower bound of 1 on the screen size keeps the scale from
// being zero before it is divided by.
Area VisibleArea() {
    Area a;
    float w = static_cast<float>(std::max(1, Screen::width()));
    float h = static_cast<float>(std::max(1, Screen::height()));
    float scale = std::min(w / 1280.0f, h / 720.0f);
    a.halfW = std::max(640.0f, w / scale / 2);
    a.halfH = std::max(360.0f, h / scale / 2);
    return a;
}

// ---- widgets ----

using ui::Make;

Text* Label(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, const std::string& text, int fontSize,
            Color color, bool bold = false, TextAnchor align = TextAnchor::MiddleCenter) {
    return ui::Label(name, parent, at, size, text, fontSize, color, bold, align, 1.2f);
}

// Pictures start out as decoration that lets taps through; callers that need one to be hit set
// raycastTarget themselves.
Image* Picture(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, const std::string& sprite,
               Image::Type type = Image::Type::Sliced) {
    return ui::Picture(name, parent, at, size, Resources::LoadSprite(sprite), type, false);
}

Image* Shade(const std::string& name, GameObject* parent, float alpha) {
    Image* img = Picture(name, parent, {0, 0}, kCover, "ui/white", Image::Type::Simple);
    img->SetColor(Color{0, 0, 0, alpha});
    img->raycastTarget = true;  // takes the taps behind it
    return img;
}

// The look shared by a button's picture and its label; the defaults make the gold button, so
// kGoldButton needs no arguments.
struct ButtonStyle {
    std::string sprite = "ui/button";
    Color label = kDarkText;
    int fontSize = ui::TypeScale::kBody;
};
const ButtonStyle kGoldButton{};
const ButtonStyle kBlueButton{"ui/button_blue", kIvory, ui::TypeScale::kBody};
const ButtonStyle kRedButton{"ui/button_red", kIvory, ui::TypeScale::kBody};
const ButtonStyle kSlateButton{"ui/panel", kIvory, ui::TypeScale::kBody};

// The picture is what gets hit and tinted, and the label is its child "Text". The button comes
// back without any action: the caller adds one with Bind, OnClick or ShowOnClick.
Button* MakeButton(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, const std::string& label,
                   const ButtonStyle& style = kGoldButton) {
    Image* img = Picture(name, parent, at, size, style.sprite);
    img->raycastTarget = true;
    auto* button = img->gameObject()->AddComponent<Button>();
    button->targetGraphic = Handle<Graphic>(img);
    Text* text = Label("Text", img->gameObject(), {0, 0}, size, label, style.fontSize, style.label, true);
    ui::GreyWhenDisabled(button, text);
    return button;
}

// `button` takes presses (and looks it) only while `toggle` is on.
void EnableWhileOn(Button* button, Toggle* toggle) {
    // The listener lives on the toggle and may outlast the button, so it keeps a handle and checks
    // it on every change.
    Handle<Button> b(button);
    toggle->onValueChanged.AddListener([b](bool on) {
        if (Button* target = b.get()) target->SetInteractable(on);
    });
    // The listener runs on later changes only, so the starting state has to be copied across here.
    button->SetInteractable(toggle->isOn());
}

// A method registered by name on `target`, called by the button.
void Bind(Button* button, Component* target, const std::string& method,
          std::optional<std::string> argument = std::nullopt) {
    // The method is a plain string, so the compiler will not notice when a method is renamed; the
    // string here and the name registered on the component have to change together.
    button->onClick.AddPersistentCall(target, method, std::move(argument));
}

void OnClick(Button* button, std::function<void()> fn) { button->onClick.AddListener(std::move(fn)); }

void ShowOnClick(Button* button, GameObject* target, bool shown) {
    // shown is fixed when the button is wired, so the click sets a state rather than flipping it,
    // and repeated clicks are harmless. The handle covers a target that was destroyed in the
    // meantime.
    Handle<GameObject> h(target);
    OnClick(button, [h, shown] {
        if (GameObject* o = h.get()) o->SetActive(shown);
    });
}

// A hidden full-screen panel: a dim that takes the taps behind it and a
// centred box with a title bar. Returns the box; the panel is its parent.
GameObject* Dialog(const std::string& name, GameObject* parent, const std::string& title, Vec2 size,
                   float dim = 0.55f, bool closeButton = true) {
    // The panel is the object to show or hide, because the shade and the box are both its
    // children; hiding the box alone would leave the dim on screen, still taking taps.
    GameObject* panel = Make(name, parent, {0, 0}, kCover);
    Shade("shade", panel, dim);
    GameObject* box = ui::Picture("box", panel, {0, 0}, size, ui::BoxSprite(), Image::Type::Sliced, true)->gameObject();
    // An empty title leaves the bar out altogether, as the small connecting panel does.
    if (!title.empty()) {
        // Positions are relative to the box centre. A 640x420 box puts the bar at y = 174 with a
        // width of 628, and the close button at (284, 174).
        GameObject* bar = Picture("titleBar", box, {0, size.y / 2 - 36}, {size.x - 12, 60}, "ui/title_bar")->gameObject();
        // Leaves room for the close button on the right, and the same on the left so the title
        // stays centred: in a 640 wide box the text ends at 252 and the button begins at 256.
        Label("title", bar, {0, 0}, {size.x - 136, 56}, title, ui::TypeScale::kTitle, kIvory, true);
    }
    if (closeButton) {
        // 56 design pixels stay 44 on a 4:3 screen.
        Button* close = MakeButton("btnClose", box, {size.x / 2 - 36, size.y / 2 - 36}, {56, 56}, "×", kRedButton);
        ShowOnClick(close, panel, false);
    }
    // Dialogs start hidden, so building one does not disturb what is on screen; a button or a
    // component shows it later.
    panel->SetActive(false);
    return box;
}

// Valid for boxes returned by Dialog, whose direct parent is the panel.
GameObject* PanelOf(GameObject* box) { return box->parent(); }

InputField* MakeInput(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, const std::string& hint,
                      InputField::ContentType type = InputField::ContentType::Standard) {
    Image* back = Picture(name, parent, at, size, "ui/input");
    back->raycastTarget = true;
    auto* field = back->gameObject()->AddComponent<InputField>();
    field->targetGraphic = Handle<Graphic>(back);
    field->contentType = type;
    // Applies to every field made here, so both the account and the password stop at 32
    // characters.
    field->characterLimit = 32;
    Text* text = Label("Text", back->gameObject(), {0, 0}, {size.x - 28, size.y - 8}, "", ui::TypeScale::kBody,
                       kFieldText, false, TextAnchor::MiddleLeft);
    // Typed markup has to appear as the characters the player entered, not be taken as formatting.
    text->SetSupportRichText(false);
    Text* placeholder = Label("Placeholder", back->gameObject(), {0, 0}, {size.x - 28, size.y - 8}, hint,
                              ui::TypeScale::kBody, Color{0.45f, 0.5f, 0.55f, 1}, false, TextAnchor::MiddleLeft);
    // The field draws through these two children, one for the typed text and one for the hint, so
    // both have to exist before they are connected.
    field->textComponent = Handle<Text>(text);
    field->placeholder = Handle<Graphic>(placeholder);
    return field;
}

Toggle* MakeToggle(const std::string& name, GameObject* parent, Vec2 at, float width, const std::string& label,
                   bool on, int fontSize = ui::TypeScale::kSmall) {
    // 56 high, so the row stays a 44 px target on a 4:3 screen; every point of it takes taps.
    GameObject* o = Make(name, parent, at, {width, 56});
    // Fully transparent, yet it gives the whole row something to hit, including the gap between
    // the box and the label.
    auto* hit = o->AddComponent<Image>();
    hit->SetColor({0, 0, 0, 0});
    // With a width of 380 the box spans x = -186 to -154 and the label -142 to 190, so the text
    // starts 12 units after the box and ends at the edge of the row.
    Image* back = Picture("Background", o, {-width / 2 + 20, 0}, {32, 32}, "ui/toggle_off", Image::Type::Simple);
    back->raycastTarget = true;
    Image* check = Picture("Checkmark", back->gameObject(), {0, 0}, {32, 32}, "ui/check", Image::Type::Simple);
    auto* toggle = o->AddComponent<Toggle>();
    toggle->targetGraphic = Handle<Graphic>(back);
    toggle->graphic = Handle<Graphic>(check);
    // Sets the first state without raising onValueChanged; code that depends on it reads isOn()
    // itself, as EnableWhileOn does.
    toggle->SetIsOnWithoutNotify(on);
    Text* text = Label("Label", o, {24, 0}, {width - 48, 44}, label, fontSize, kBodyText, false, TextAnchor::MiddleLeft);
    text->raycastTarget = true;  // the label takes taps too
    ui::GreyWhenDisabled(toggle, text);
    return toggle;
}

// The picture sits inside a frame 8 units larger, named after it with "Frame" appended, so a
// lookup by path has to go through that frame. A missing logo leaves the picture without a texture
// rather than failing.
RawImage* MakeHead(const std::string& name, GameObject* parent, Vec2 at, float size) {
    GameObject* frame = Picture(name + "Frame", parent, at, {size + 8, size + 8}, "ui/panel_light")->gameObject();
    auto* raw = Make(name, frame, {0, 0}, {size, size})->AddComponent<RawImage>();
    if (auto logo = Resources::LoadSprite("tlogo")) raw->SetTexture(logo->texture);
    raw->raycastTarget = false;
    return raw;
}

// ---- the lobby ----

void BuildTopBar(GameObject* canvas, const Area& a) {
    // The centre is half the bar's height below the top edge: at halfH = 360 the bar covers y =
    // 268 to 360. The 8 extra units of width push its ends just past the sides of the screen.
    GameObject* bar = Picture("topBar", canvas, {0, a.halfH - 46}, {a.halfW * 2 + 8, 92}, "ui/title_bar")->gameObject();
    // The player's details are placed from the left edge and the server label from the right edge,
    // so on a wider screen the two groups move apart instead of staying bunched in the middle.
    float left = -a.halfW;
    MakeHead("playerHead", bar, {left + 58, 0}, 68);
    Label("playerName", bar, {left + 240, 16}, {260, 34}, "未登录", T::kBody, kIvory, true, TextAnchor::MiddleLeft);
    Label("idCaption", bar, {left + 140, -18}, {50, 28}, "ID", T::kSmall, kHintText, false, TextAnchor::MiddleLeft);
    Label("playerUid", bar, {left + 245, -18}, {200, 28}, "", T::kSmall, kHintText, false, TextAnchor::MiddleLeft);

    GameObject* cards = Picture("cardPill", bar, {left + 540, 0}, {210, 56}, "ui/panel")->gameObject();
    Picture("cardIcon", cards, {-74, 0}, {32, 42}, "tile_back", Image::Type::Simple);
    Label("cardCaption", cards, {-26, 0}, {56, 30}, "房卡", T::kSmall, kHintText);
    Label("playerGold", cards, {50, 0}, {96, 52}, "0", T::kNumber, kGold, true);
    Label("serverCaption", bar, {a.halfW - 230, 0}, {80, 28}, "服务器", T::kSmall, kHintText, false,
          TextAnchor::MiddleRight);
    Label("showIP", bar, {a.halfW - 100, 0}, {170, 28}, "", T::kSmall, kHintText, false, TextAnchor::MiddleLeft);
}

// Describes one large lobby button. It holds bare pointers and owns nothing, so the strings and
// the style have to outlive the call; literals and the style constants above do.
struct MainButton {
    const char* name;
    const char* emblem;
    const char* label;
    const char* hint;
    const ButtonStyle* style;
};

// The inner parts are placed as fractions of the height so they spread out on taller buttons. At
// 250 the disc is at y = 45, the label at -50 and the hint at -90.
Button* MakeMainButton(GameObject* parent, Vec2 at, float height, const MainButton& m) {
    const Vec2 size{256, height};
    Image* img = Picture(m.name, parent, at, size, m.style->sprite);
    img->raycastTarget = true;
    auto* button = img->gameObject()->AddComponent<Button>();
    button->targetGraphic = Handle<Graphic>(img);
    GameObject* disc = Picture("emblemDisc", img->gameObject(), {0, height * 0.18f}, {104, 104}, "ui/circle",
                               Image::Type::Simple)
                           ->gameObject();
    disc->GetComponent<Image>()->SetColor(Color{0, 0, 0, 0.18f});
    Label("emblem", disc, {0, 0}, {100, 100}, m.emblem, T::kNumber, m.style->label, true);
    Label("Text", img->gameObject(), {0, -height * 0.2f}, {240, 44}, m.label, T::kTitle, m.style->label, true);
    Label("hint", img->gameObject(), {0, -height * 0.36f}, {240, 28}, m.hint, T::kSmall, m.style->label);
    return button;
}

GameObject* BuildMainPanel(GameObject* canvas, const Area& a) {
    GameObject* main = Make("mainPanel_active", canvas, {0, 0}, {1280, 720});
    // Sits under the top bar: at halfH = 360 this is 220, so the notice covers 197 to 243 while
    // the top bar ends at 268.
    float noticeY = a.halfH - 140;
    GameObject* notice = Picture("noticeBar", main, {0, noticeY}, {900, 46}, "ui/panel")->gameObject();
    GameObject* tag = Picture("noticeTag", notice, {-404, 0}, {76, 34}, "ui/button_red")->gameObject();
    Label("Text", tag, {0, 0}, {76, 34}, "公告", T::kSmall, kIvory, true);
    Label("noticeText", notice, {40, 0}, {780, 40}, "欢迎来到麻将大厅：文明游戏，拒绝赌博。房卡问题请联系客服。",
          T::kSmall, kBodyText, false, TextAnchor::MiddleLeft);

    // The order is the order on screen from left to right. The names are also the paths
    // WireLobbyButtons looks up, so renaming one means changing it there too.
    const MainButton buttons[] = {
        {"btnCreateRoom", "开", "创建房间", "开一个好友房", &kGoldButton},
        {"btnJoinRoom", "进", "加入房间", "输入房间号", &kGoldButton},
        {"btnRecords", "绩", "战绩", "对局记录与回放", &kBlueButton},
        {"btnClubs", "群", "俱乐部", "亲友圈与代开房", &kBlueButton},
    };
    // Centred between the notice and the bottom bar.
    float y = (noticeY - 23 + (-a.halfH + 92)) / 2;
    // Taller on taller screens (4:3), so the middle does not look empty.
    float height = 250 + (a.halfH - 360) * 0.5f;
    // The centres fall at -420, -140, 140 and 420; at 256 wide the buttons are 24 apart.
    for (int i = 0; i < 4; ++i) MakeMainButton(main, {-420.0f + 280.0f * i, y}, height, buttons[i]);
    return main;
}

GameObject* BuildBottomBar(GameObject* canvas, const Area& a) {
    GameObject* bar =
        Picture("bottomBar", canvas, {0, -a.halfH + 46}, {a.halfW * 2 + 8, 92}, "ui/title_bar")->gameObject();
    // Names and labels are matched by position, so an entry added to or moved in one list needs
    // the same change in the other, and the loop count has to follow.
    const char* names[] = {"btnPersonal", "btnShare", "btnService", "btnFeedback", "btnTgyuan", "btnActivity", "btnServer"};
    const char* labels[] = {"个人", "分享", "客服", "反馈", "推广", "活动", "服务器"};
    // The centres run from -468 to 468 in steps of 156, which leaves 20 between buttons 136 wide
    // and keeps the row symmetrical.
    for (int i = 0; i < 7; ++i) MakeButton(names[i], bar, {-468.0f + 156.0f * i, 0}, {136, 60}, labels[i], kSlateButton);
    return bar;
}

// Gives null when the path leads nowhere or the object has no Button. Bind and ShowOnClick use the
// button straight away, so the paths passed here must match the built names exactly.
Button* ButtonAt(GameObject* root, const char* path) {
    GameObject* o = root->Find(path);
    return o ? o->GetComponent<Button>() : nullptr;
}

void BuildPersonalPanel(GameObject* canvas, MenuUIManager* menu) {
    GameObject* box = Dialog("personalPanel", canvas, "个人信息", {640, 420});
    MakeHead("headIcon", box, {-200, 40}, 120);
    // Adds one line made of a caption and an empty value. The value carries the plain name and the
    // caption gets "Caption" appended, so the two can be looked up separately.
    auto row = [&](const char* caption, const char* name, float y) {
        Label(std::string(name) + "Caption", box, {-70, y}, {100, 34}, caption, T::kSmall, kHintText, false,
              TextAnchor::MiddleRight);
        Label(name, box, {124, y}, {240, 34}, "", T::kBody, kBodyText, true, TextAnchor::MiddleLeft);
    };
    row("昵称", "nameTxt", 100);
    row("ID", "idTxt", 56);
    row("IP", "ipTxt", 12);
    row("推荐人", "reportID", -32);
    Button* signOut = MakeButton("btnSignOut", box, {-120, -140}, {200, 62}, "退出登录", kRedButton);
    // The instance is looked up at the click, because it may not exist yet while the lobby is
    // being built. The flag is set first and stays set even when there is no instance to sign out.
    OnClick(signOut, [] {
        MenuUIManager::isShow = true;
        if (TestLoom* loom = TestLoom::_instance) loom->ZhuXiao();
    });
    Button* close = MakeButton("btnDone", box, {120, -140}, {200, 62}, "确定");
    // This button goes through the menu component's own method, whereas the × in the corner simply
    // hides the panel.
    Bind(close, menu, "HidePersonalPanel");
}

void BuildInfoPanel(GameObject* canvas, const char* name, const char* title, const char* body,
                    Component* target = nullptr, const char* closeMethod = nullptr) {
    GameObject* box = Dialog(name, canvas, title, {640, 360});
    Label("text", box, {0, 20}, {560, 150}, body, T::kBody, kBodyText);
    Button* ok = MakeButton("btnOk", box, {0, -120}, {220, 62}, "知道了");
    // Both target and closeMethod are needed for a bound close; if either is missing the button
    // just hides the panel.
    if (target && closeMethod) {
        Bind(ok, target, closeMethod);
    } else {
        ShowOnClick(ok, PanelOf(box), false);
    }
}

void BuildServerPanel(GameObject* canvas) {
    GameObject* box = Dialog("serverPanel", canvas, "选择服务器", {640, 500});
    // The picker probes when its panel opens; its rows are the servers that answered.
    GameObject* picker = Make("ServerChooseNew", box, {0, 0}, {640, 500});
    Picture("img", picker, {0, 40}, {64, 64}, "ui/circle", Image::Type::Simple)->SetColor(Color{1, 1, 1, 0.25f});
    Label("text", picker, {0, -20}, {400, 36}, "正在检测服务器…", T::kBody, kHintText);
    GameObject* content = Make("content", picker, {0, 40}, {560, 260});
    auto* grid = content->AddComponent<GridLayoutGroup>();
    // Two columns take 260 + 16 + 260 = 536, which fits the 560 wide content.
    grid->cellSize = {260, 58};
    grid->spacing = {16, 12};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    grid->childAlignment = TextAnchor::UpperCenter;

    GameObject* item = Make("item", picker, {0, 0}, {260, 58});
    // The sample row stays inactive and sits beside content rather than inside it, so it is
    // neither shown nor laid out by the grid.
    item->SetActive(false);
    Image* back = Picture("back", item, {0, 0}, {260, 58}, "ui/panel_light");
    // The row's button has no picture on its own object, so the hit area is supplied by this
    // child, which also serves as the button's target graphic.
    back->raycastTarget = true;
    Image* mark = Picture("mark", back->gameObject(), {-100, 0}, {30, 30}, "ui/toggle_off", Image::Type::Simple);
    mark->raycastTarget = true;
    item->AddComponent<Button>()->targetGraphic = Handle<Graphic>(back);
    Label("label", item, {20, 0}, {190, 44}, "", T::kBody, kDarkText, true, TextAnchor::MiddleLeft);
    auto* click = item->AddComponent<ServerClick>();
    // The off sprite is the one the mark is built with, so a row starts out looking unselected.
    click->on = Resources::LoadSprite("ui/toggle_on");
    click->off = Resources::LoadSprite("ui/toggle_off");

    auto* choose = picker->AddComponent<ServerChooseNew>();
    // Bound by name to the picker just added, so these two buttons have to be made after it.
    Bind(MakeButton("btnSwitch", box, {-135, -190}, {250, 62}, "切换并重新登录"), choose, "SignOut");
    Bind(MakeButton("btnReconnect", box, {135, -190}, {250, 62}, "重新连接", kBlueButton), choose, "ReConnect");
}

void BuildGuideView(GameObject* canvas, MenuUIManager* menu) {
    // A separate dim layer, created before the guide so that it lies beneath it. It is a sibling
    // and not a child, so hiding the guide does not hide it.
    GameObject* black = Shade("BlackBg", canvas, 0.7f)->gameObject();
    black->SetActive(false);
    GameObject* guide = Make("GuidPanel", canvas, {0, 0}, kCover);
    Shade("shade", guide, 0.6f);
    GameObject* frame =
        ui::Picture("frame", guide, {0, 10}, {880, 540}, ui::BoxSprite(), Image::Type::Sliced, true)->gameObject();
    Picture("guideBack", frame, {0, 10}, {840, 480}, "ui/white", Image::Type::Simple)->SetColor(Color::Rgb(0x24343C));
    // Shown until a guide picture arrives; the pictures cover it.
    Label("welcome", frame, {0, 40}, {760, 60}, "欢迎来到麻将大厅", T::kTitle, kIvory, true);
    Label("welcomeHint", frame, {0, -30}, {760, 40}, "邀请好友，输入房间号即可一起开局", T::kBody, kHintText);
    auto* active = Make("Active", frame, {0, 10}, {840, 480})->AddComponent<RawImage>();
    active->SetTexture(std::make_shared<Texture>(1, 1));  // transparent until a picture is downloaded
    active->raycastTarget = false;
    Image* picture = Picture("ActiveImg", frame, {0, 10}, {840, 480}, "ui/white", Image::Type::Simple);
    picture->SetSprite(Sprite::FromTexture("noPicture", std::make_shared<Texture>(1, 1)));  // transparent
    picture->SetPreserveAspect(true);
    // The picture takes taps even while it is still transparent, because hit testing here follows
    // the flag and not what can be seen.
    picture->raycastTarget = true;
    Button* shop = picture->gameObject()->AddComponent<Button>();
    Bind(shop, menu, "SendClickToShop");
    Label("caption", frame, {0, -250}, {700, 30}, "活动与玩法介绍", T::kSmall, kHintText);
    Image* show = Picture("show", frame, {350, 200}, {96, 96}, "ui/circle", Image::Type::Simple);
    show->SetColor(Color{1, 1, 1, 0});
    Button* close = MakeButton("btnClose", frame, {420, 250}, {56, 56}, "×", kRedButton);
    // Both layers are hidden by the one button; leaving BlackBg up would keep a tap-blocking dim
    // over the lobby.
    ShowOnClick(close, guide, false);
    ShowOnClick(close, black, false);
    guide->SetActive(false);
}

// Makes two full-screen alternatives, WeChat and account sign-in, plus the mask shown during a
// sign-in. All three start hidden, and each sign-in screen has a button that leads to the other.
void BuildSignIn(GameObject* canvas, const Area& a, MenuUIManager* menu) {
    // WeChat sign-in: the felt, the title, the agreement and the WeChat button.
    GameObject* wx = Make("weChatLoginPanel", canvas, {0, 0}, kCover);
    // The felt covers the visible area with 20 to spare on each side and takes taps, so the lobby
    // buttons behind it cannot be pressed before signing in.
    Picture("felt", wx, {0, 0}, {a.halfW * 2 + 40, a.halfH * 2 + 40}, "ui/felt", Image::Type::Simple)->raycastTarget =
        true;
    Picture("title", wx, {0, 158}, {128, 128}, "tlogo", Image::Type::Simple);
    Label("subtitle", wx, {0, 62}, {800, 40}, "好友房 · 多种玩法 · 随时开局", T::kBody, Color{0.85f, 0.9f, 0.86f, 1});
    auto* wxButton = MakeButton("btnWeChat", wx, {0, -60}, {380, 86}, "微信登录", {"ui/button", kDarkText, T::kTitle});
    Toggle* wxAgree = MakeToggle("agreeToggle", wx, {0, -150}, 380, "我已阅读并同意《用户协议》", true);
    // The agreement starts ticked, so the button starts enabled; clearing the tick greys it until
    // it is ticked again.
    EnableWhileOn(wxButton, wxAgree);
    auto* fuc = wxButton->gameObject()->AddComponent<WeChatFuc>();
    fuc->agreeToggle = Handle<Toggle>(wxAgree);
    // One press makes both calls: the sign-in itself on the component beside the button, and the
    // mask through the menu.
    Bind(wxButton, fuc, "Login");
    Bind(wxButton, menu, "ShowWXMaskPanel");
    Button* account = MakeButton("btnAccount", wx, {0, -232}, {220, 56}, "账号登录", kSlateButton);
    OnClick(account, [] {
        // Set before ShowLoginPanel, which takes no argument to say which of the two screens is
        // wanted. The button on the account screen does the same with true.
        ConstInfo::weixinLogin = false;
        if (MenuUIManager* m = MenuUIManager::_instance) m->ShowLoginPanel();
    });
    wx->SetActive(false);

    // Account sign-in.
    GameObject* login = Make("loginPanel", canvas, {0, 0}, kCover);
    Picture("felt", login, {0, 0}, {a.halfW * 2 + 40, a.halfH * 2 + 40}, "ui/felt", Image::Type::Simple)->raycastTarget =
        true;
    Picture("title", login, {0, 262}, {112, 112}, "tlogo", Image::Type::Simple);
    GameObject* box = ui::Picture("box", login, {0, -20}, {600, 400}, ui::BoxSprite(), Image::Type::Sliced, false)
                          ->gameObject();
    GameObject* bar = Picture("titleBar", box, {0, 164}, {588, 60}, "ui/title_bar")->gameObject();
    Label("title", bar, {0, 0}, {500, 56}, "账号登录", T::kTitle, kIvory, true);
    Label("userCaption", box, {-210, 76}, {90, 40}, "账号", T::kBody, kBodyText, false, TextAnchor::MiddleRight);
    MakeInput("username", box, {40, 76}, {380, 56}, "请输入账号或ID");
    Label("passCaption", box, {-210, 4}, {90, 40}, "密码", T::kBody, kBodyText, false, TextAnchor::MiddleRight);
    // The Password content type is what sets this field apart from the one above; size and
    // character limit are shared.
    MakeInput("passsword", box, {40, 4}, {380, 56}, "请输入密码", InputField::ContentType::Password);
    Toggle* agree = MakeToggle("m_toggle", box, {0, -62}, 420, "我已阅读并同意《用户协议》", true);
    Button* go = MakeButton("btnLogin", box, {0, -140}, {300, 70}, "登 录", {"ui/button", kDarkText, T::kTitle});
    EnableWhileOn(go, agree);
    // The gate sits on the button's own object and gets the same toggle that EnableWhileOn
    // watches, so the click handler can consult the agreement as well.
    auto* gate = go->gameObject()->AddComponent<ButtonByToggle>();
    gate->m_toggle = Handle<Toggle>(agree);
    Bind(go, gate, "ClickBtnLogin");
    Button* toWx = MakeButton("btnWeChatLogin", login, {0, -300}, {220, 56}, "微信登录", kSlateButton);
    OnClick(toWx, [] {
        ConstInfo::weixinLogin = true;
        if (MenuUIManager* m = MenuUIManager::_instance) m->ShowLoginPanel();
    });
    login->SetActive(false);

    // Created after both sign-in screens so that it covers whichever is open, and its shade stops
    // a second press while the first is being handled.
    GameObject* mask = Make("maskPanel", canvas, {0, 0}, kCover);
    Shade("shade", mask, 0.45f);
    GameObject* maskBox = ui::Picture("box", mask, {0, 0}, {360, 100}, ui::BoxSprite(), Image::Type::Sliced, false)
                              ->gameObject();
    Label("text", maskBox, {0, 0}, {320, 60}, "正在登录…", T::kBody, kBodyText);
    mask->SetActive(false);
}

void BuildStartPanels(GameObject* canvas) {
    // Neither this panel nor updatePanel gets a close button or any other control that hides it,
    // so code elsewhere has to take it down; the player cannot dismiss it.
    GameObject* load = Dialog("LoadPanel", canvas, "", {380, 110}, 0.35f, false);
    Label("text", load, {0, 0}, {340, 60}, "正在连接服务器…", T::kBody, kBodyText);

    GameObject* update = Dialog("updatePanel", canvas, "发现新版本", {640, 360}, 0.7f, false);
    Label("text", update, {0, 24}, {560, 140}, "当前版本过旧，请下载安装最新版本后继续游戏。", T::kBody, kBodyText);
    Button* download = MakeButton("btnDownload", update, {0, -116}, {240, 64}, "前往下载");
    OnClick(download, [] {
        // Read at the click and not while building, so an address that became known in between is
        // used. With no address the button does nothing.
        std::string url = ConstInfo::downAppUrl();
        if (!url.empty()) Application::OpenURL(url);
    });

    GameObject* alert = Dialog("panelAlert", canvas, "网络异常", {640, 360}, 0.6f, false);
    Label("text", alert, {0, 24}, {560, 140}, "无法获取版本信息。\n请检查网络，稍后点击登录重试。", T::kBody,
          kBodyText);
    // Dialog returns the box, so the panel around it has to be passed to hide the shade along with
    // the message.
    ShowOnClick(MakeButton("btnOk", alert, {0, -116}, {240, 64}, "确定"), PanelOf(alert), false);
}

// Runs after the bars and the panels named here have been built. The panels are already hidden by
// then, so the lookups depend on Find reaching inactive children; a panel built later than this
// call cannot be opened from here.
void WireLobbyButtons(GameObject* canvas, MenuUIManager* menu, GameObject* createPanel, GameObject* joinPanel) {
    ShowOnClick(ButtonAt(canvas, "mainPanel_active/btnCreateRoom"), createPanel, true);
    ShowOnClick(ButtonAt(canvas, "mainPanel_active/btnJoinRoom"), joinPanel, true);
    ShowOnClick(ButtonAt(canvas, "mainPanel_active/btnRecords"), canvas->Find("recordsPanel"), true);
    ShowOnClick(ButtonAt(canvas, "mainPanel_active/btnClubs"), canvas->Find("clubPanel"), true);
    Bind(ButtonAt(canvas, "bottomBar/btnPersonal"), menu, "ShowPersonalPanel");
    Bind(ButtonAt(canvas, "bottomBar/btnShare"), menu, "SendPicToFrend");
    Bind(ButtonAt(canvas, "bottomBar/btnService"), menu, "CopyClipborad");
    Bind(ButtonAt(canvas, "bottomBar/btnFeedback"), menu, "OpenFeedBackUrl");
    Bind(ButtonAt(canvas, "bottomBar/btnTgyuan"), menu, "ShowTgyuan");
    Bind(ButtonAt(canvas, "bottomBar/btnActivity"), menu, "ShowActiveView");
    ShowOnClick(ButtonAt(canvas, "bottomBar/btnServer"), canvas->Find("serverPanel"), true);
}

// A root object carrying one T, kept across scene loads; made only when no
// object of that name is up yet (an earlier lobby load made it).
template <class T>
void KeepOnce(const char* name) {
    if (GameObject::FindInScene(name)) return;
    GameObject* object = GameObject::Create(name);
    object->AddComponent<T>();
    object->DontDestroyOnLoad();
}

// Shows the sign-in panel before the first frame is drawn, so the lobby of a
// player who is not signed in yet is never seen; signing in hides it.
class SignInCover : public Component {
public:
    void Start() override {
        // The lobby is also loaded again by players who are already signed in, for instance on
        // coming back from a table, and they should see it uncovered.
        if (OnlineGameInfo::logined.load()) return;
        if (MenuUIManager* m = MenuUIManager::_instance) m->ShowLoginPanel();
    }
};

GameObject* MakeCanvas() {
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    return canvasObject;
}

}  // namespace

// ---- templates ----

GameObject* BuildNetworkRootTemplate(GameObject* parent) {
    // Puts the networking components on a single object, so one handle is enough for InitSingleton
    // to refer to them together.
    GameObject* root = GameObject::Create("NetworkRoot", parent);
    root->AddComponent<TestLoom>();
    root->AddComponent<SocketMessageUI>();
    root->AddComponent<SocketMessageLogin>();
    root->AddComponent<SocketMessageChat>();
    root->AddComponent<SocketAudioChatQueue>();
    root->AddComponent<SocketMessagePersonalRoom>();
    root->AddComponent<HeartBeat>();
    // Adds the reconnect panels under the root before ReConnectFuc joins it, so the component does
    // not arrive ahead of the objects it goes with.
    BuildReconnectPanels(root);
    root->AddComponent<ReConnectFuc>();
    root->AddComponent<LoomProtect>();
    return root;
}

GameObject* BuildSharingTemplate(GameObject* parent) {
    GameObject* bridge = GameObject::Create(WeChatPlugins::kObjectName, parent);
    bridge->AddComponent<WeChatPlugins>();
    return bridge;
}

// ---- scenes ----

void BuildRoomMenu() {
    // Measured once and passed on, so the bars, the main buttons and the sign-in screens agree on
    // the same edges. The layout is not recomputed here if the screen changes later.
    const Area a = VisibleArea();

    // Components first: the panels' buttons bind to them by name.
    GameObject* menuObject = GameObject::Create("MenuUIManager");
    auto* menu = menuObject->AddComponent<MenuUIManager>();
    // The objects the host activity answers to, once per process.
    KeepOnce<WeChatComponent>(WeChatComponent::kObjectName);
    KeepOnce<TestLocation>(TestLocation::kObjectName);
    KeepOnce<OtherShare>(OtherShare::kObjectName);
    // The position is read once per process, as the lobby first opens; the
    // sign-in reports it (or the reader does, when already signed in).
    KeepOnce<GetGps>("GetGps");
    // The lobby's pace from its first frame on, not only once a version answer came.
    Application::SetTargetFrameRate(ConstInfo::targetFrame);

    GameObject* canvas = MakeCanvas();
    Picture("bg", canvas, {0, 0}, {a.halfW * 2 + 40, a.halfH * 2 + 40}, "ui/felt", Image::Type::Simple);
    BuildTopBar(canvas, a);
    BuildMainPanel(canvas, a);
    // Looked up by path because the panel returned by BuildMainPanel is not kept. The bar's own
    // width, 900, is handed on, so resizing it in BuildMainPanel needs no change here.
    if (GameObject* noticeBar = canvas->Find("mainPanel_active/noticeBar")) {
        InstallNoticeBar(noticeBar, noticeBar->size().x);
    }
    BuildBottomBar(canvas, a);

    GameObject* createPanel = BuildCreateRoomPanel(canvas);
    // Hidden by the caller, unlike panels made with Dialog, which hide themselves. The pointers
    // are kept for WireLobbyButtons, which needs no lookup for these two.
    createPanel->SetActive(false);
    GameObject* joinPanel = BuildJoinRoomPanel(canvas);
    joinPanel->SetActive(false);

    BuildPersonalPanel(canvas, menu);
    BuildInfoPanel(canvas, "RegPanel", "完善资料", "欢迎加入！请在个人信息中完成实名注册。");
    BuildAgentSetPanel(canvas);
    BuildRecordsPanel(canvas);
    HomeMessage* home = nullptr;
    // Fills in home, which is used on the next line without a check, so this call has to come
    // first and has to set it.
    BuildAgentHomePanel(canvas, &home);
    home->sharePanel = BuildRoomSharePanel(canvas);
    BuildInvitePanel(canvas);
    BuildRoomListPanel(canvas);
    BuildServerPanel(canvas);
    BuildGuideView(canvas, menu);
    // Placed after the panels it opens and before the sign-in screens, none of which it touches.
    WireLobbyButtons(canvas, menu, createPanel, joinPanel);
    // The account panels: rank board, shop, agent binding ("tgyuanPanel"), real name ("trueNamePanel"), ...
    BuildAccountPanels(canvas);
    // Their row of buttons is part of the lobby: under every panel, above the bottom bar.
    GameObject* accountBar = canvas->Find("accountBar");
    GameObject* bottomBar = canvas->Find("bottomBar");
    // The account bar is created late and would otherwise draw over the panels. The background,
    // top bar, main panel and bottom bar are the first four children, so the bottom bar has index
    // 3 and the account bar moves to 4, pushing the panels up by one.
    if (accountBar && bottomBar) accountBar->SetSiblingIndex(bottomBar->GetSiblingIndex() + 1);

    // Over everything until signed in; the start panels over that.
    BuildSignIn(canvas, a, menu);
    AddRegistrationEntry(canvas);
    BuildStartPanels(canvas);

    // Start-up: the version check enables the start-up component.
    GameObject* templates = GameObject::Create("templates");
    // Made inactive before anything is put beneath it, so the objects built below stay dormant as
    // templates instead of starting to run in the lobby.
    templates->SetActive(false);
    GameObject* networkRoot = BuildNetworkRootTemplate(templates);
    GameObject* popup = CreatePopupObject(templates);
    GameObject* sharing = BuildSharingTemplate(templates);

    GameObject* singleton = GameObject::Create("singleton");
    auto* init = singleton->AddComponent<InitSingleton>();
    // Switched off before its handles are filled in, so it cannot begin its work with some of them
    // still empty.
    init->SetEnabled(false);
    // These refer to the inactive templates, so the templates object has to stay around for as
    // long as start-up may still need them.
    init->networkRoot = Handle<GameObject>(networkRoot);
    init->popup = Handle<GameObject>(popup);
    init->sharing = Handle<GameObject>(sharing);

    GameObject::Create("VirsionController")->AddComponent<VirsionController>();
    GameObject::Create("SceneInit")->AddComponent<SceneInit>();
    InstallSceneAudio(true);  // the audio controller and music templates, and the stored switches
    GameObject::Create("HideLoadingPanel")->AddComponent<HideLoadingPanel>();
    // After the version check has picked the sign-in kind (it wakes first).
    GameObject::Create("signInCover")->AddComponent<SignInCover>();
}

namespace {

// The common scene behind both placeholders: a felt background, a bar with the room number and a
// title. It adds the same SceneInit and HideLoadingPanel objects as the lobby, so arriving here
// goes through the same steps.
void BuildFeltScene(const std::string& title, bool ipad) {
    const Area a = VisibleArea();
    GameObject* canvas = MakeCanvas();
    Picture("bg", canvas, {0, 0}, {a.halfW * 2 + 40, a.halfH * 2 + 40}, "ui/felt", Image::Type::Simple);
    GameObject* bar = Picture("topBar", canvas, {0, a.halfH - 36}, {a.halfW * 2 + 8, 72}, "ui/title_bar")->gameObject();
    Label("roomCaption", bar, {-a.halfW + 110, 0}, {120, 40}, "房间号", T::kSmall, kHintText);
    // A negative room code is shown as 0. The value is read once while building, so a later change
    // does not reach this label.
    Label("roomCode", bar, {-a.halfW + 230, 0}, {140, 52}, std::to_string(std::max(0, OnlineGameInfo::roomcode.load())),
          T::kNumber, kGold, true, TextAnchor::MiddleLeft);
    Label("title", canvas, {0, ipad ? 40.0f : 20.0f}, {800, 80}, title, T::kTitle, kIvory, true);
    Label("hint", canvas, {0, -40}, {800, 40}, "牌桌准备中", T::kBody, Color{0.85f, 0.9f, 0.86f, 1});
    GameObject::Create("SceneInit")->AddComponent<SceneInit>();
    GameObject::Create("HideLoadingPanel")->AddComponent<HideLoadingPanel>();
}

}  // namespace

// The two placeholders differ in their title alone; ipad raises that title from y = 20 to y = 40
// and changes nothing else.
void BuildTablePlaceholder(bool ipad) { BuildFeltScene("牌桌", ipad); }
void BuildPlaybackPlaceholder(bool ipad) { BuildFeltScene("回放", ipad); }

}  // namespace mj
