// WeChatFuc: the lobby's WeChat button component: the sign-in button and the listeners that pass the profile on.
#pragma once

#include <optional>
#include <string>

#include "device/we_chat_component.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/ui/selectable.h"

namespace mj {

class WeChatFuc : public Component {
public:
    Handle<WeChatComponent> weChatComponent;  // found at start on the object "WeChatComponent"
    Handle<Toggle> agreeToggle;               // the user-agreement toggle of the sign-in panel

    void Awake() override;
    void Start() override;  // finds the WeChat component and adds the listeners
    void OnDestroy() override;

    // The WeChat sign-in button: only with the agreement toggle on and WeChat installed.
    void Login();

    // Listeners of WeChatComponent.
    void WeChatLogonCallback(const std::optional<WeChatUserData>& user);
    void WeChatShareWebPageCallback(const std::string& text);
    void WeChatShareImageCallback(const std::string& text);

    // Debug buttons: print the phone-maker probes.
    void Click0();
    void Click1();

private:
    int logonListener_ = 0;
};

}  // namespace mj
