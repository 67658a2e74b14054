// WeChatFuc: the lobby's and the table's WeChat button component: the sign-in button, the invitation and share buttons, and the listeners that pass the profile on.
//
// Share buttons (registered by name): "ShareRoomID", "CopyRoomID",
// "ShareRoomIDForXL", "CopyShareToCircle", "ShareToXianliao", "ShareToCircle"
// (argument: the target), "SaveEndImage", "sendWxImageToFriends",
// "ShareToBuyTicket" (argument: the way), "GoToVerifyTicket", "BuyTicketUrl",
// "GoToETHCreditHistory". Texts come from OnlineGameInfo and ConstInfo; a rule
// or location index out of range is logged and nothing is shared.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "device/bridge/we_chat_component.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/result.h"
#include "platform/core/task.h"
#include "platform/ui/selectable.h"

namespace mj {

class WeChatFuc : public Component {
public:
    Handle<WeChatComponent> weChatComponent;  // found at start on the object "WeChatComponent"
    Handle<Toggle> agreeToggle;               // the user-agreement toggle of the sign-in panel
    bool signInButton = true;                 // false: share buttons only; profiles are not passed on

    void Awake() override;
    void Start() override;  // finds the WeChat component and adds the listeners
    void OnDestroy() override;

    // The WeChat sign-in button: only with the agreement toggle on and WeChat installed.
    void Login();

    // Listeners of WeChatComponent.
    void WeChatLogonCallback(const std::optional<WeChatUserData>& user);
    void WeChatShareWebPageCallback(const std::string& text);
    void WeChatShareImageCallback(const std::string& text);

    // ---- invitations and shares ----
    static constexpr std::array<const char*, 7> wayStr{"推倒胡", "推倒胡", "买嘴", "买嘴", "一二四", "小花", "小包子"};
    static constexpr std::array<const char*, 2> locStr{"非定位房", "定位房"};

    // "房号：[code]，rule，location，length" of the current room.
    static Result<std::string> RoomHead();
    static Result<std::string> RoomInviteWithLink();       // clipboard
    static Result<std::string> RoomInviteForXianliao();
    static Result<std::string> RoomInviteForShareSheet();
    static std::string DownloadInviteWithLink();           // clipboard and share sheet
    static std::string DownloadInviteForXianliao();

    void ShareRoomID();
    void CopyRoomID();
    void ShareRoomIDForXL();
    void CopyShareToCircle();
    void ShareToXianliao();
    void ShareToCircle(int way);
    // The screen to "a.png", then saved to the phone's pictures once written.
    void SaveEndImage();
    // Android above 10: the screen to "a.jpg", uploaded and shared as a web
    // address; else "a.png" shared as a file. Each once the capture is written.
    void sendWxImageToFriends();
    void ShareToBuyTicket(int way);
    void GoToVerifyTicket();
    void BuyTicketUrl();
    void GoToETHCreditHistory();

    // Uploads `filepath` as the form part "file" named `filename`; when the
    // answer is a picture name (letters, digits, ".", "_", "-"), shares its
    // address through the sharing bridge. `done` gets the name, or "" when
    // nothing was shared.
    static Task PostJsonData(std::string url, std::string filepath, std::string filename,
                             std::function<void(const std::string&)> done = {});
    // Whether an upload answer may go into the shared address.
    static bool IsPictureName(const std::string& body);

    // Debug buttons: print the phone-maker probes.
    void Click0();
    void Click1();

private:
    int logonListener_ = 0;
    std::optional<std::string> Capture(const char* file);
};

}  // namespace mj
