/*
 * Registers a new account by mobile number. The button runs Regiest, which checks the form, builds
 * the request with RequestUrl and starts the coroutine Upload; its answer goes to ApplyAnswer,
 * which either takes over a new account id or shows a refusal. `pending_` spans the request and
 * allows one at a time. CopyID later hands the stored id to the host bridge.
 */
#include "device/account/regiest_panel.h"

#include "connection/popups/popup_message.h"
#include "device/bridge/we_chat_plugins.h"
#include "lobby/account/account_checks.h"
#include "platform/net/http_client.h"
#include "platform/core/log.h"
#include "platform/net/url.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"

namespace mj {
namespace {

std::string TextOf(const Handle<InputField>& h) {
    InputField* f = h.get();
    return f ? f->text() : std::string();
}

// Characters (code points) of UTF-8 text.
std::size_t Characters(const std::string& s) {
    // Continuation bytes have the form 10xxxxxx and are not counted, so "密码1", 7 bytes long, gives
    // 3.
    std::size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

void RegiestPanel::Awake() {
    RegisterMethod("Regiest", [this] { Regiest(); });
    RegisterMethod("CopyID", [this] { CopyID(); });
}

// Upload clears the flag only once its wait is over. A form closed before that needs the reset
// here, or Regiest would refuse every send after it is opened again.
void RegiestPanel::OnDisable() { pending_ = false; }

void RegiestPanel::Popup(const std::string& text) {
    if (PopupMessage* popup = PopupMessage::_instance) {
        popup->ShowMessage(text);
    } else {
        Log::Warning("popup: " + text);
    }
}

std::string RegiestPanel::RequestUrl(const std::string& password, const std::string& nickname,
                                     const std::string& mobile) {
    // Encoding keeps a typed "&" or "=" from splitting the query: the password "a&b" is sent as
    // "a%26b".
    return ConstInfo::baseUrl() + "RegByPhoneServlet?p=" + PercentEncode(password) + "&n=" + PercentEncode(nickname) +
           "&m=" + PercentEncode(mobile);
}

void RegiestPanel::Regiest() {
    std::string mobile = TextOf(mobileInput), nickname = TextOf(loginunameInput), pass = TextOf(passInput),
                pass2 = TextOf(pass2Input);
    // The first failed check decides the message, so the order follows the form from top to
    // bottom. A password of 7 characters is refused and one of 8 passes.
    const char* error = nullptr;
    if (mobile.empty()) {
        error = "请输入手机号";
    } else if (!IsMobileNumber(mobile)) {
        error = "手机号格式不正确";
    } else if (nickname.empty()) {
        error = "请输入游戏昵称";
    } else if (pass.empty()) {
        error = "请输入密码";
    } else if (Characters(pass) <= 7) {
        error = "密码需要8位及以上";
    } else if (pass2.empty()) {
        error = "请再次确认密码";
    } else if (pass2 != pass) {
        error = "确认密码与上次不一样";
    }
    if (error) {
        Popup(error);
        return;
    }
    // Tested after the form checks, so a wrong entry is still reported while a request runs; a
    // valid second press is ignored.
    if (pending_) return;
    pending_ = true;
    StartCoroutine(Upload(RequestUrl(pass2, nickname, mobile), nickname));
}

// Takes its strings by value because the coroutine goes on after Regiest has returned.
Task RegiestPanel::Upload(std::string url, std::string nickname) {
    Log::Info("注册ip：" + ConstInfo::ip.get());
    auto request = HttpClient::GetAsync(url);  // holds the password: not logged
    co_await request->Wait();
    // Cleared before the result is looked at, so a failed request also frees the button.
    pending_ = false;
    if (!request->ok()) {
        Log::Warning("注册失败：" + request->error());
        co_return;
    }
    ApplyAnswer(request->text(), nickname);
}

void RegiestPanel::ApplyAnswer(std::string_view answer, const std::string& nickname) {
    auto n = ParseIntAnswer(answer);
    if (!n) return;
    // Ids and codes share one number: 21 is the first id, while 10 falls through to the switch.
    // The upper bound keeps the cast to int from changing the value.
    if (*n >= kMinAccountId && *n <= 0x7fffffff) {
        id = static_cast<int>(*n);
        OnlineGameInfo::email = nickname;
        if (Text* t = messageText.get()) {
            t->SetText("注册成功，您的id号是：" + std::to_string(id) + "，请牢记您的账号登录id");
        }
        if (GameObject* panel = messagePanel.get()) panel->SetActive(true);
        return;
    }
    // A refusal is not an id: `id` keeps the last account id.
    switch (*n) {
        case 0:
        case -1: Popup("参数不能为空"); break;
        case 1: Popup("手机号格式不正确"); break;
        case 2: Popup("密码格式不正确"); break;
        case 10: Popup("该手机号已经被注册过了"); break;
        default: break;
    }
}

void RegiestPanel::CopyID() {
    if (WeChatPlugins* bridge = WeChatPlugins::EnsureInstance()) bridge->CopySharetoClipboard(std::to_string(id));
}

}  // namespace mj
