#include "device/we_chat_fuc.h"

#include "device/we_chat_plugins.h"
#include "platform/game_object.h"
#include "platform/log.h"

namespace mj {

void WeChatFuc::Awake() {
    RegisterMethod("Login", [this] { Login(); });
    RegisterMethod("Click0", [this] { Click0(); });
    RegisterMethod("Click1", [this] { Click1(); });
}

void WeChatFuc::Start() {
    if (GameObject* o = GameObject::FindInScene(WeChatComponent::kObjectName)) {
        weChatComponent = o->GetComponent<WeChatComponent>();
    }
    WeChatComponent* wc = weChatComponent.get();
    if (!wc) {
        Log::Warning("WeChatFuc: no WeChatComponent in the scene");
        return;
    }
    Handle<WeChatFuc> self(this);
    logonListener_ = wc->weChatLogonCallback.AddListener([self](const std::optional<WeChatUserData>& user) {
        if (WeChatFuc* f = self.get()) f->WeChatLogonCallback(user);
    });
    wc->weChatShareWebPageCallback.AddListener([self](const std::string& text) {
        if (WeChatFuc* f = self.get()) f->WeChatShareWebPageCallback(text);
    });
    wc->weChatShareImageCallback.AddListener([self](const std::string& text) {
        if (WeChatFuc* f = self.get()) f->WeChatShareImageCallback(text);
    });
}

void WeChatFuc::OnDestroy() {
    // The component may be gone first, so it is fetched again through its handle. An id of 0 means
    // there is no listener to remove.
    if (WeChatComponent* wc = weChatComponent.get(); wc && logonListener_) {
        wc->weChatLogonCallback.RemoveListener(logonListener_);
    }
    logonListener_ = 0;
}

void WeChatFuc::Login() {
    // Sign-in requires the agreement to be ticked; a missing toggle counts as not agreed.
    Toggle* agree = agreeToggle.get();
    if (!agree || !agree->isOn()) return;
    WeChatComponent* wc = weChatComponent.get();
    if (!wc) {
        Log::Warning("WeChatFuc: no WeChatComponent; no sign-in");
        return;
    }
    auto installed = wc->IsWechatInstalled();
    if (!installed) return;  // the failed call is logged by the component
    if (!installed.value()) {
        Log::Info("未安装微信!");
        return;
    }
    (void)wc->WeChatLogon("mq");
}

void WeChatFuc::WeChatLogonCallback(const std::optional<WeChatUserData>& user) {
    if (!user) {
        Log::Info("取消登录!");
        return;
    }
    WeChatPlugins* plugins = WeChatPlugins::_instance;
    if (!plugins) {
        Log::Warning("WeChatFuc: no sharing bridge; the profile is not sent");
        return;
    }
    // The JSON is written from the parsed profile, not copied from WeChat's answer, so it carries
    // the members of WeChatUserData only.
    plugins->sendLoginMessage(wire::Write(*user));
}

void WeChatFuc::WeChatShareWebPageCallback(const std::string& /*text*/) {}
void WeChatFuc::WeChatShareImageCallback(const std::string& /*text*/) {}

void WeChatFuc::Click0() { Log::Info(WeChatComponent::ISHarmony() ? "True" : "False"); }
void WeChatFuc::Click1() { Log::Info(WeChatComponent::GetHarmonyVersion()); }

}  // namespace mj
