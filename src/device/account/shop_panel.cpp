/*
 * Runs the agent binding form and the shop panels. AgentSetting checks the typed code, sends it in
 * a coroutine and records the agent only after an accepted answer. ShopPanel picks the panel for
 * the platform; on the offers panel, GetAgentInfo turns the chosen toggle into an amount and
 * passes it with the user id to the host bridge. The iPhone parts show the user number, hide a
 * panel or write a log line.
 */
#include "device/account/shop_panel.h"

#include "device/bridge/we_chat_plugins.h"
#include "lobby/account/account_checks.h"
#include "platform/core/application.h"
#include "platform/net/http_client.h"
#include "platform/core/log.h"
#include "platform/net/url.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"

namespace mj {

void AgentSetting::Awake() { RegisterMethod("SetMyReport", [this] { SetMyReport(); }); }
// SetAgentInfo resets the flag only after its wait; without this, a form closed during a request
// could not send again.
void AgentSetting::OnDisable() { pending_ = false; }

std::string AgentSetting::RequestUrl(const std::string& code) {
    // The user id is appended directly to the configured address, so that address has to end where
    // the id belongs; the code follows as "r".
    return ConstInfo::resetagentUrl() + std::to_string(OnlineGameInfo::uid.load()) + "&r=" + PercentEncode(code);
}

void AgentSetting::Say(const std::string& text) {
    if (Text* t = messageText.get()) t->SetText(text);
}

void AgentSetting::SetMyReport() {
    InputField* input = ppcodeInput.get();
    std::string code = input ? input->text() : std::string();
    if (!IsDigits(code)) {
        Log::Warning("SetAgentInfo: the code is not a number");
        Say("请输入数字推广码");
        return;
    }
    if (pending_) return;
    pending_ = true;
    // Clears the message of an earlier attempt, so an old failure is not read as the result of
    // this one.
    Say("");
    StartCoroutine(SetAgentInfo(std::move(code)));
}

Task AgentSetting::SetAgentInfo(std::string code) {
    auto request = HttpClient::GetAsync(RequestUrl(code));
    co_await request->Wait();
    pending_ = false;
    if (!request->ok()) {
        Log::Warning("SetAgentInfo" + request->error());
        Say("绑定失败，请稍后再试");
        co_return;
    }
    // A completed request is not yet a binding: the answer's text must also be accepted. Both
    // failures leave `reportTo` unchanged and the form open for another try.
    if (!IsAcceptedAnswer(request->text())) {
        Log::Warning("SetAgentInfo refused: " + request->text());
        Say("绑定失败：推广码无效");
        co_return;
    }
    OnlineGameInfo::reportTo = code;
    Log::Info("OnlineGameInfo.reportTo:" + code);
    Say("");
    if (GameObject* o = form.get()) o->SetActive(false);
}

void ShopPanel::Awake() { RegisterMethod("OpenPanel", [this] { OpenPanel(); }); }

void ShopPanel::OpenPanel() {
    // The desktop shows the offers as Android does: its host answers the pay call as a phone without WeChat.
    bool android = Application::platform() != RuntimePlatform::IPhonePlayer;
    // Only activates the chosen panel; the other one is not hidden here.
    if (GameObject* p = android ? androidPanel.get() : iosPanel.get()) p->SetActive(true);
}

int GetAgentInfo::Amount(int offer) {
    switch (offer) {
        case 1: return 16;
        case 2: return 60;
        case 3: return 100;
        default: return 0;
    }
}

int GetAgentInfo::SelectedOffer() const {
    int offer = 1;
    // Runs through the whole list without stopping, so a later toggle overrides an earlier one:
    // with offers 1 and 3 both on, 3 is returned. Unset toggles are skipped.
    for (const ToggleSelect& p : pays) {
        if (Toggle* t = p.toggle.get(); t && t->isOn()) offer = p.value;
    }
    return offer;
}

void GetAgentInfo::Awake() { RegisterMethod("PayPay", [this] { PayPay(); }); }

void GetAgentInfo::PayPay() {
    // The offer number only selects the amount and appears in the log; the bridge gets the amount.
    // With the second toggle on, offer 2 gives 60.
    int offer = SelectedOffer();
    int amount = Amount(offer);
    Log::Info("money=" + std::to_string(amount) + ",paytype=" + std::to_string(offer));
    if (WeChatPlugins* bridge = WeChatPlugins::EnsureInstance()) bridge->sendPayMessage(amount, OnlineGameInfo::uid.load());
}

// The number is written once at the start, so a user id that changes later does not reach this
// text.
void IOSShopPanel::Start() {
    if (Text* t = uidText.get()) {
        t->SetText("1.请将您的用户编号  <color=red>" + std::to_string(OnlineGameInfo::uid.load()) +
                   "</color>  提供给您的好友。");
    }
}

void IOSIPA::Awake() { RegisterMethod("OpenStore", [this] { OpenStore(); }); }
void IOSIPA::OpenStore() {
    Log::Info("OpenStore");
    if (GameObject* p = shopPanel.get()) p->SetActive(false);
}

void IOSBuyCard::Awake() { RegisterMethod("SendBuyCard", [this] { SendBuyCard(); }); }
void IOSBuyCard::SendBuyCard() { Log::Info("SendBuyCard"); }

}  // namespace mj
