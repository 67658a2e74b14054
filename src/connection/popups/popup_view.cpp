/*
 * Builds the pop-up panels as trees of game objects and leaves showing them and wiring their
 * buttons to other components. The two exported functions each create a canvas and fill it with
 * panels; small helpers make the labels, pictures, buttons and toggles. Each panel comes from
 * Dialog, which hands back the inner box, so content is placed relative to the box's centre while
 * the dimmed parent stays hidden. Object names act as the contract with the components that look
 * them up, so renaming one here needs the same change there.
 */
#include "connection/popups/popup_view.h"

#include <string>

#include "connection/popups/popup_message.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/data/resources.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/type_scale.h"
#include "platform/ui/ui_builder.h"

namespace mj {
namespace {

const Color kIvory = Color::Rgb(0xF7F1E1);
const Color kBodyText = Color::Rgb(0xEEF2F4);
const Color kHintText = Color{0.72f, 0.78f, 0.82f, 1};
const Color kDarkText = Color::Rgb(0x3A2A0A);

// The design area is 1280x720; the dim also covers wider and taller screens.
constexpr Vec2 kDimSize{4000, 4000};
constexpr Vec2 kDialogSize{620, 340};
constexpr Vec2 kButtonSize{220, 64};
// Measured from the box centre, with y upwards. A 64-high button here spans -144 to -80, which
// leaves 26 above the bottom edge of a 340-high box and 19 below the 150-high body text, which
// spans -61 to 89.
constexpr float kButtonY = -112;
constexpr float kBodyY = 14;

using ui::Make;
using T = ui::TypeScale;

Text* Label(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, const std::string& text, int fontSize,
            Color color, bool bold = false) {
    return ui::Label(name, parent, at, size, text, fontSize, color, bold, TextAnchor::MiddleCenter, 1.2f);
}

Image* Picture(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, const std::string& sprite,
               Image::Type type = Image::Type::Sliced) {
    return ui::Picture(name, parent, at, size, Resources::LoadSprite(sprite), type, true);
}

// Returns nothing: the button gets no click handler here and is found later by its name. The
// caption is a child of the picture, so it moves and hides with it.
void MakeButton(const std::string& name, GameObject* parent, Vec2 at, const std::string& label,
                const std::string& sprite = "ui/button", Color labelColor = kDarkText) {
    Image* img = Picture(name, parent, at, kButtonSize, sprite);
    auto* button = img->gameObject()->AddComponent<Button>();
    button->targetGraphic = Handle<Graphic>(img);
    Text* text = Label("Text", img->gameObject(), {0, 0}, kButtonSize, label, T::kBody, labelColor, true);
    ui::GreyWhenDisabled(button, text);
}

// A hidden full-screen panel that dims and blocks what is behind it, with a
// centred box; a title line when `title` is not empty. Returns the box.
GameObject* Dialog(const std::string& name, GameObject* parent, const std::string& title, Vec2 size, float dim) {
    GameObject* panel = Make(name, parent, {0, 0}, kDimSize);
    auto* shade = panel->AddComponent<Image>();
    shade->SetSprite(Resources::LoadSprite("ui/white"));
    shade->SetColor(Color{0, 0, 0, dim});
    shade->raycastTarget = true;

    GameObject* box = ui::Picture("box", panel, {0, 0}, size, ui::BoxSprite(), Image::Type::Sliced, true)->gameObject();
    if (!title.empty()) {
        // Sits 6 inside the top edge and the sides: in a 340-high box the centre is at 170 - 36 =
        // 134, so the bar spans 104 to 164.
        GameObject* bar = Picture("titleBar", box, {0, size.y / 2 - 36}, {size.x - 12, 60}, "ui/title_bar")->gameObject();
        Label("title", bar, {0, 0}, {size.x - 40, 56}, title, T::kTitle, kIvory, true);
    }
    // Hides the dim and the box together, since the box is a child. Callers go on adding content
    // to the returned box while the panel is inactive; to show the dialog, activate the panel, not
    // the box.
    panel->SetActive(false);
    return box;
}

void MakeToggle(const std::string& name, GameObject* parent, Vec2 at, const std::string& label, ToggleGroup* group,
                bool on) {
    // 56 high stays a 44 px target on a 4:3 screen; every point of the row takes taps.
    GameObject* o = Make(name, parent, at, {210, 56});
    auto* hit = o->AddComponent<Image>();
    // Fully transparent, so the row's own image draws nothing and serves only as the touch area.
    hit->SetColor({0, 0, 0, 0});
    Image* back = Picture("Background", o, {-70, 0}, {36, 36}, "ui/toggle_off", Image::Type::Simple);
    Image* check = Picture("Checkmark", back->gameObject(), {0, 0}, {36, 36}, "ui/check", Image::Type::Simple);
    check->raycastTarget = false;
    auto* toggle = o->AddComponent<Toggle>();
    toggle->targetGraphic = Handle<Graphic>(back);
    toggle->graphic = Handle<Graphic>(check);
    // The starting state is set before the toggle joins its group and without notifying listeners,
    // so building the row does not count as a player's choice.
    toggle->SetIsOnWithoutNotify(on);
    toggle->SetGroup(group);
    // the label takes taps too, so the whole row is one target
    Text* text = Label("Label", o, {30, 0}, {150, 52}, label, T::kBody, kBodyText);
    text->SetAlignment(TextAnchor::MiddleLeft);
    text->raycastTarget = true;
}

void BuildMessagePanel(GameObject* root) {
    GameObject* box = Dialog("messagePanel", root, "提示", kDialogSize, 0.55f);
    Label("meaasgeTxt", box, {0, kBodyY}, {540, 150}, "", T::kBody, kBodyText);
    // Both buttons occupy the same spot, and the later one draws on top, so whoever shows the
    // panel has to leave only the fitting one active. The text above starts empty and must be
    // filled too.
    MakeButton("closBtn", box, {0, kButtonY}, "确定");
    MakeButton("quitBtn", box, {0, kButtonY}, "退出游戏", "ui/button_red", kIvory);
}

void BuildConnectPanel(GameObject* root) {
    // The empty title skips the title bar, which lets the box be only 110 high.
    GameObject* box = Dialog("connectPanel", root, "", {400, 110}, 0.3f);
    Label("text", box, {0, 0}, {360, 80}, "正在连接服务器，请稍候…", T::kBody, kBodyText);
}

void BuildOtherLoginPanel(GameObject* root) {
    GameObject* box = Dialog("otherLoginPanel", root, "账号已在别处登录", kDialogSize, 0.55f);
    Label("test", box, {0, kBodyY}, {540, 150}, "", T::kBody, kBodyText);
    MakeButton("otherLoginBtn", box, {0, kButtonY}, "重新登录");
}

void BuildLoadingPanel(GameObject* root) {
    GameObject* box = Dialog("loadingPanel", root, "", {360, 110}, 0.6f);
    Label("text", box, {0, 0}, {320, 80}, "正在加载…", T::kBody, kBodyText);
}

void BuildServerPanel(GameObject* root) {
    GameObject* box = Dialog("serverPanel", root, "选择服务器", kDialogSize, 0.55f);
    Label("hint", box, {0, 58}, {540, 40}, "选择后将重新连接", T::kSmall, kHintText);
    GameObject* row = Make("servers", box, {0, 0}, {540, 60});
    auto* group = row->AddComponent<ToggleGroup>();
    // Each row is 210 wide, so the two span -230 to -20 and 20 to 230, leaving a gap of 40.
    // Exactly one starts on, giving the group a valid selection from the beginning.
    MakeToggle("server", row, {-125, 0}, "服务器一", group, true);
    MakeToggle("server1", row, {125, 0}, "服务器二", group, false);
    MakeButton("chooseBtn", box, {-130, kButtonY}, "确定");
    MakeButton("serverCloseBtn", box, {130, kButtonY}, "取消", "ui/button_blue", kIvory);
}

Canvas* AddCanvas(GameObject* o, int sortingOrder) {
    auto* canvas = o->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->referenceResolution = {1280, 720};
    // Expand keeps the whole 1280x720 area visible and adds room on the longer side: a 4:3 screen
    // gets 1280x960 units.
    canvas->screenMatchMode = Canvas::ScreenMatchMode::Expand;
    return canvas;
}

}  // namespace

GameObject* CreatePopupObject(GameObject* parent) {
    Engine& engine = Engine::Get();
    engine.BeginBatch();
    GameObject* root = GameObject::Create("PopupMessage", parent);
    AddCanvas(root, 100);
    // later siblings draw on top: the message box covers every other panel
    BuildLoadingPanel(root);
    BuildConnectPanel(root);
    BuildServerPanel(root);
    BuildOtherLoginPanel(root);
    BuildMessagePanel(root);
    // Added after the panels, because the component looks them up by name when it wakes.
    root->AddComponent<PopupMessage>();
    engine.EndBatch();
    return root;
}

GameObject* BuildReconnectPanels(GameObject* root) {
    Engine& engine = Engine::Get();
    engine.BeginBatch();
    GameObject* canvasObject = GameObject::Create("ReconnectCanvas", root);
    // Below the pop-up canvas's 100, so a message box still covers these panels.
    AddCanvas(canvasObject, 90);

    // Has no button: its hint tells the player that reconnection follows by itself once the
    // network is back.
    GameObject* inspect = Dialog("inspectPanel", canvasObject, "网络异常", kDialogSize, 0.55f);
    Label("text", inspect, {0, -2}, {540, 44}, "没有检测到网络，请检查网络设置", T::kBody, kBodyText);
    Label("hint", inspect, {0, -62}, {540, 36}, "网络恢复后将自动重新连接", T::kSmall, kHintText);

    GameObject* reconnect = Dialog("reconnectPanel", canvasObject, "连接已断开", kDialogSize, 0.55f);
    Label("text", reconnect, {0, kBodyY}, {540, 150}, "与服务器的连接已断开", T::kBody, kBodyText);
    MakeButton("reconnectBtn", reconnect, {0, kButtonY}, "重新连接");
    // Closes the batch opened above; an early return added between the two would leave it open.
    engine.EndBatch();
    return canvasObject;
}

}  // namespace mj
