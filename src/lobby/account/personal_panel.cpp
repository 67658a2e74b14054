/*
 * Shows the player's data from OnlineGameInfo and runs the panel's server requests, each in its
 * own coroutine. OnEnable refreshes the identity texts and avatar at each opening, while Start
 * sets the e-mail and the verify button once. Accepted answers flow back into shared state:
 * unbinding writes reportTo, and verification writes flag and buytimes. Cancelling the account
 * takes two steps, ZhuxiaoAccount to ask and ConfirmZhuxiao to send, and zhuxiaoPending_ holds
 * back a second request while one is out.
 */
#include "lobby/account/personal_panel.h"

#include "connection/startup/head_picture.h"
#include "connection/startup/menu_ui_manager.h"
#include "connection/socket/test_loom.h"
#include "lobby/account/account_checks.h"
#include "lobby/widgets/lobby_toast.h"
#include "platform/net/http_client.h"
#include "platform/core/log.h"
#include "platform/data/texture.h"
#include "platform/net/url.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"

namespace mj {
namespace {

void SetText(const Handle<Text>& h, const std::string& text) {
    if (Text* t = h.get()) t->SetText(text);
}

void SetShown(const Handle<GameObject>& h, bool shown) {
    if (GameObject* o = h.get()) o->SetActive(shown);
}

}  // namespace

void PersonalPanel::Awake() {
    RegisterMethod("ShowePanel", [this] { ShowePanel(); });
    RegisterMethod("ResetAgentZero", [this] { ResetAgentZero(); });
    RegisterMethod("ZhuxiaoAccount", [this] { ZhuxiaoAccount(); });
    RegisterMethod("ConfirmZhuxiao", [this] { ConfirmZhuxiao(); });
    RegisterMethod("CancelZhuxiao", [this] { CancelZhuxiao(); });
    RegisterMethod("VerifyMsg", [this] { VerifyMsg(); });
}

void PersonalPanel::OnEnable() {
    SetText(nickName, OnlineGameInfo::name.get());
    SetText(uid, std::to_string(OnlineGameInfo::uid.load()));
    SetText(ip, OnlineGameInfo::ip.get());
    SetText(agentID, OnlineGameInfo::reportTo.get());
    if (head.get()) StartCoroutine(LoadHead());
}

// Disabling ends the coroutines, so WWWZhuxiao may never reach its own reset of the flag. Without
// this line, a panel closed during the request would ignore later confirmations.
void PersonalPanel::OnDisable() { zhuxiaoPending_ = false; }

void PersonalPanel::Start() {
    SetText(txtemail, OnlineGameInfo::email.get());
    // ApplyVerifyAnswer sets flag to 1 on success; with any other value the button stays
    // available.
    SetShown(btnVerify, OnlineGameInfo::flag.load() != 1);
    // OnEnable already started the avatar download for this opening.
}

Task PersonalPanel::LoadHead() {
    std::string url = OnlineGameInfo::head.get();
    if (url.empty()) co_return;
    // Starts as an error, so the check below takes the failure branch unless FetchHeadPicture
    // stores a texture. The variable lives in the coroutine's frame, which keeps the pointer to it
    // valid across the wait.
    Result<std::shared_ptr<Texture>> texture = Error{};
    co_await FetchHeadPicture(std::move(url), &texture);
    if (!texture) {
        Log::Warning("fail to download head image");
        co_return;
    }
    if (RawImage* picture = head.get()) picture->SetTexture(texture.value());
}

// The texts are found by child name under the agent sub-panel; a missing child or one without a
// Text is skipped and the others are still set.
void PersonalPanel::SetAgentTexts(const std::string& name, const std::string& phone, const std::string& weixin) {
    GameObject* sub = panel.get();
    if (!sub) return;
    auto set = [sub](const char* child, const std::string& text) {
        if (GameObject* o = sub->FindDeep(child)) {
            if (Text* t = o->GetComponent<Text>()) t->SetText(text);
        }
    };
    set("name", name);
    set("phone", phone);
    set("weixin", weixin);
}

void PersonalPanel::ShowePanel() {
    SetShown(panel, true);
    // The number on display is what gets queried, and reportTo serves only when there is no such
    // text. The sub-panel is already open by now and keeps its earlier texts until the answer
    // arrives.
    Text* shown = agentID.get();
    StartCoroutine(DownLoadInfo(shown ? shown->text() : OnlineGameInfo::reportTo.get()));
}

// Takes the number by value: the coroutine outlives the call that started it, and a reference to
// the caller's temporary string would dangle after the wait.
Task PersonalPanel::DownLoadInfo(std::string gameno) {
    auto request = HttpClient::GetAsync(ConstInfo::getAgent() + PercentEncode(gameno));
    co_await request->Wait();
    if (!request->ok()) {
        Log::Warning("DownLoadAgentInfo" + request->error());
        co_return;
    }
    // The answer holds the agent's contact data: it stays out of the log.
    auto info = wire::ParseLenient<AgentInfo>(request->text());
    if (!info) {
        Log::Warning("DownLoadAgentInfo" + info.error());
        co_return;
    }
    Log::Info("DownLoadAgentInfo: answer read");
    // A field absent from the answer clears its text, so no detail of a previously shown agent
    // remains.
    SetAgentTexts(info.value().name.value_or(""), info.value().mobile.value_or(""), info.value().weixin.value_or(""));
}

void PersonalPanel::ResetAgentZero() { StartCoroutine(ResetAgentInfo()); }

Task PersonalPanel::ResetAgentInfo() {
    auto request = HttpClient::GetAsync(ConstInfo::resetagentUrl() + std::to_string(OnlineGameInfo::uid.load()));
    co_await request->Wait();
    if (!request->ok()) {
        Log::Warning("ResetAgentInfo" + request->error());
        co_return;
    }
    if (!IsAcceptedAnswer(request->text())) {
        Log::Warning("ResetAgentInfo refused: " + request->text());
        ShowToast("解绑失败");
        co_return;
    }
    // Reached only after an accepted answer; a refusal leaves the contact, the label and reportTo
    // as they were. Label and reportTo change together because ShowePanel may read either one.
    SetAgentTexts("", "", "");
    SetText(agentID, "0");
    OnlineGameInfo::reportTo = std::string("0");
}

void PersonalPanel::ZhuxiaoAccount() {
    if (GameObject* ask = confirmPanel.get()) {
        ask->SetActive(true);
    } else {
        Log::Warning("注销：no confirmation panel");
    }
}

void PersonalPanel::CancelZhuxiao() { SetShown(confirmPanel, false); }

void PersonalPanel::ConfirmZhuxiao() {
    // Hidden before the pending check, so a repeated yes still closes the question although it
    // sends nothing.
    SetShown(confirmPanel, false);
    if (zhuxiaoPending_) return;
    zhuxiaoPending_ = true;
    StartCoroutine(WWWZhuxiao());
}

Task PersonalPanel::WWWZhuxiao() {
    std::string url = ConstInfo::zxAccountUrl() + "?u=" + std::to_string(OnlineGameInfo::uid.load()) + "&t=" +
                      PercentEncode(OnlineGameInfo::token.get());
    Log::Info(UrlForLog(url));
    auto request = HttpClient::GetAsync(url);
    co_await request->Wait();
    // Cleared ahead of the outcome checks, so the player can try again after a failure or refusal.
    zhuxiaoPending_ = false;
    if (!request->ok()) {
        Log::Error("上传错误" + request->error());
        co_return;
    }
    std::string answer = request->text();
    if (!IsAcceptedAnswer(answer)) {
        if (!answer.empty()) Log::Warning("注销失败" + answer);
        ShowToast("注销失败");
        co_return;
    }
    Log::Info("注销成功" + answer);
    // Set before ZhuXiao is called, so whatever that call runs already sees the new value.
    MenuUIManager::isShow = true;
    if (TestLoom* loom = TestLoom::_instance) loom->ZhuXiao();
}

void PersonalPanel::VerifyMsg() { StartCoroutine(WWWVerify()); }

Task PersonalPanel::WWWVerify() {
    std::string url = ConstInfo::verifyTrueNameUrl() + std::to_string(OnlineGameInfo::uid.load()) + "&tk=" +
                      PercentEncode(OnlineGameInfo::token.get());
    Log::Info(UrlForLog(url));
    auto request = HttpClient::GetAsync(url);
    co_await request->Wait();
    if (!request->ok()) {
        Log::Error("上传错误" + request->error());
        co_return;
    }
    ApplyVerifyAnswer(request->text());
}

// The result tells whether there was an answer to show, not whether verification succeeded:
// answers read as 0 or -1 also return true.
bool PersonalPanel::ApplyVerifyAnswer(std::string_view answer) {
    if (answer.empty()) return false;
    Log::Info("获取成功" + std::string(answer));
    auto n = ParseIntAnswer(answer);
    std::string text;
    if (n && *n > 0) {
        text = "您的实名认证成功";
        // A positive answer is also the number to display: 500 writes "500" into the "goldText"
        // object. If the scene has no such object, only the label is missed and the state below is
        // still updated.
        if (GameObject* gold = GameObject::FindInScene("goldText")) {
            if (Text* t = gold->GetComponent<Text>()) t->SetText(std::to_string(*n));
        }
        OnlineGameInfo::flag = 1;
        OnlineGameInfo::buytimes = 0;
        SetShown(btnVerify, false);
    } else if (n && *n == 0) {
        text = "您的实名没有认证成功";
    } else if (n && *n == -1) {
        text = "您的实名已经认证过了";
    } else if (n && *n == -2) {
        text = "存在输入错误";
    }
    ShowToast(text);
    return true;
}

// The mj:: prefix is needed: inside the class the plain name finds this one-argument member, which
// hides the free function.
void PersonalPanel::ShowToast(const std::string& text) { mj::ShowToast(toastTemplate.get(), uiroot.get(), text); }

}  // namespace mj
