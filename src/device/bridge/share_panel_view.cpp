/*
 * Builds two share panels in code, one for the current room and one for general invitations, and
 * returns each root inactive for the caller to show. Each root carries a WeChatFuc, and most
 * buttons call its methods by name, so the method names in the tables below must match what that
 * class offers. The system share button works differently: a sharing component on the root
 * receives it as shareButton and adds the click listener itself in Start.
 */
#include "device/bridge/share_panel_view.h"

#include <string>

#include "device/bridge/native_android_sharing.h"
#include "device/bridge/we_chat_fuc.h"
#include "platform/core/engine.h"
#include "platform/ui/panel_window.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/type_scale.h"
#include "platform/ui/ui_builder.h"

namespace mj {
namespace {

using ui::PanelWindow;
using ui::PlainLabel;
using TS = ui::TypeScale;

const Color kIvory = Color::Rgb(0xF7F1E1);
const Color kHint{0.72f, 0.78f, 0.82f, 1};
const Color kDarkText = Color::Rgb(0x3A2A0A);

Button* MakeButton(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, const std::string& label,
                   const std::string& sprite = "ui/button", Color text = kDarkText, int fontSize = TS::kSmall) {
    return ui::MakeButton(name, parent, at, size, sprite, label, fontSize, text);
}

// Shows the current room's invitation head whenever the panel is shown.
class RoomHeadText : public Component {
public:
    Handle<Text> text;
    void OnEnable() override {
        Text* t = text.get();
        if (!t) return;
        // The head can come back as an error; the fixed text then replaces whatever an earlier
        // showing left in the label.
        auto head = WeChatFuc::RoomHead();
        t->SetText(head ? head.value() : std::string("房间信息不完整"));
    }
};

// One button of a row: its object name, its visible label and the WeChatFuc method it calls. The
// strings are bare pointers, so they must live until the button is built, as literals do.
struct Action {
    const char* name;
    const char* label;
    const char* method;
    const char* argument;  // null: none
};

// Places a caption and then the buttons from left to right. They are 150 wide and 166 apart, which
// leaves gaps of 16: from -270 the positions are -270, -104, 62 and 228.
void ActionRow(GameObject* box, WeChatFuc* fuc, float y, const char* caption, std::initializer_list<Action> actions,
               float firstX = -270) {
    PlainLabel(std::string("caption") + caption, box, {-420, y}, {150, 44}, caption, TS::kBody, kHint, true,
               TextAnchor::MiddleLeft);
    float x = firstX;
    for (const Action& a : actions) {
        Button* b = MakeButton(a.name, box, {x, y}, {150, 58}, a.label);
        // The test is on the pointer, not the text, so "0" still counts as an argument and only
        // null picks the call without one.
        if (a.argument) {
            b->onClick.AddPersistentCall(fuc, a.method, std::string(a.argument));
        } else {
            b->onClick.AddPersistentCall(fuc, a.method);
        }
        x += 166;
    }
}

}  // namespace

GameObject* BuildRoomSharePanel(GameObject* parent) {
    BatchScope batch;
    GameObject* root = nullptr;
    GameObject* box = PanelWindow("sharePanel", parent, {900, 380}, "邀请好友", &root);
    Text* head = PlainLabel("roomHead", box, {0, 70}, {800, 60}, "", TS::kBody, kIvory, true);
    root->AddComponent<RoomHeadText>()->text = head;
    auto* fuc = root->AddComponent<WeChatFuc>();
    fuc->signInButton = false;
    const Action actions[] = {{"btnShareWx", "微信邀请", "ShareRoomID", nullptr},
                              {"btnCopy", "复制邀请", "CopyRoomID", nullptr},
                              {"btnXianliao", "闲聊邀请", "ShareRoomIDForXL", nullptr}};
    // The loop puts its three buttons at -300, -100 and 100 and leaves x at 300, the place of the
    // system share button after it.
    float x = -300;
    for (const Action& a : actions) {
        MakeButton(a.name, box, {x, -60}, {180, 64}, a.label)->onClick.AddPersistentCall(fuc, a.method);
        x += 200;
    }
    Button* sheet = MakeButton("btnSheet", box, {x, -60}, {180, 64}, "系统分享", "ui/button_blue", kIvory);
    root->AddComponent<NativeAndroidRoomSharing>()->shareButton = sheet;
    // Showing the panel later enables RoomHeadText, which fills the head label that was built
    // empty.
    root->SetActive(false);
    return root;
}

GameObject* BuildInvitePanel(GameObject* parent) {
    BatchScope batch;
    GameObject* root = nullptr;
    GameObject* box = PanelWindow("invitePanel", parent, {1000, 520}, "分享邀请", &root);
    auto* fuc = root->AddComponent<WeChatFuc>();
    fuc->signInButton = false;
    // The last two buttons call the same method and differ only in the argument, "0" or "1"; the
    // two buying buttons of the ticket row do likewise with "1" and "2".
    ActionRow(box, fuc, 130, "下载邀请",
              {{"btnCopyLink", "复制链接", "CopyShareToCircle", nullptr},
               {"btnXlInvite", "闲聊", "ShareToXianliao", nullptr},
               {"btnFriends", "微信好友", "ShareToCircle", "0"},
               {"btnCircle", "朋友圈", "ShareToCircle", "1"}});
    // Fifth place in the download row: -270 + 166 × 4 = 394, one step after the fourth button at
    // 228. It is built outside ActionRow because its click goes to the sharing component and not
    // to WeChatFuc.
    Button* sheet = MakeButton("btnSheet", box, {-270 + 166 * 4, 130}, {150, 58}, "系统分享", "ui/button_blue", kIvory);
    root->AddComponent<NativeAndroidTextSharing>()->shareButton = sheet;
    ActionRow(box, fuc, 30, "截图",
              {{"btnSaveShot", "保存截图", "SaveEndImage", nullptr},
               {"btnShareShot", "分享截图", "sendWxImageToFriends", nullptr}});
    ActionRow(box, fuc, -70, "门票",
              {{"btnBuyTicket", "购买门票", "ShareToBuyTicket", "1"},
               {"btnWxTicket", "微信购票", "ShareToBuyTicket", "2"},
               {"btnVerifyTicket", "验票", "GoToVerifyTicket", nullptr},
               {"btnTicketPage", "门票页", "BuyTicketUrl", nullptr}});
    ActionRow(box, fuc, -170, "信用", {{"btnCredit", "信用记录", "GoToETHCreditHistory", nullptr}});
    root->SetActive(false);
    return root;
}

}  // namespace mj
