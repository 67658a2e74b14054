/*
 * Carries the form from the button press to the servlet's reply. SendMSg reads the fields, refuses
 * empty or malformed ones and starts WWWUpload; ApplyAnswer then turns the reply into a toast and,
 * on "3", into a card bonus. The pending_ flag keeps a second press from sending while a request
 * runs. The ID travels beside the URL, so a success records the number that was sent, not what the
 * field holds by then.
 */
#include "lobby/account/true_name_msg.h"

#include "connection/socket/hooks.h"
#include "connection/startup/menu_ui_manager.h"
#include "lobby/account/account_checks.h"
#include "lobby/widgets/lobby_toast.h"
#include "platform/net/http_client.h"
#include "platform/core/log.h"
#include "platform/ui/text.h"
#include "platform/net/url.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"

namespace mj {
namespace {

// A missing field reads as empty text, so SendMSg stops at its emptiness checks; only the referral
// code may be empty, and RequestUrl then sends "0".
std::string TextOf(const Handle<InputField>& h) {
    InputField* f = h.get();
    return f ? f->text() : std::string();
}

}  // namespace

void TrueNameMsg::Awake() { RegisterMethod("SendMSg", [this] { SendMSg(); }); }
// A request dropped with the form never reaches its own reset, so without this a reopened form
// would refuse to send.
void TrueNameMsg::OnDisable() { pending_ = false; }

bool TrueNameMsg::Judge(int allNum, char lastNum) {
    // Indexed by the remainder: 0 expects '1', 1 expects '0', 3 expects '9', 10 expects '2'.
    // Remainder 2 is settled before the lookup, because it accepts a small x too.
    static constexpr char kCheck[] = "10X98765432";
    int r = allNum % 11;
    // A negative sum leaves a negative remainder in C++, which would index before the table.
    if (r < 0) return false;
    if (r == 2) {
        Log::Info("最后一位数是X");
        if (lastNum == 'x' || lastNum == 'X') return true;
        Log::Info("身份证填写错误");
        return false;
    }
    return lastNum == kCheck[r];
}

bool TrueNameMsg::Resolution(std::string_view id) {
    static constexpr int kWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    bool ok = id.size() == 18;
    int sum = 0;
    // The length test comes first and keeps id[i] and id[17] in range. The weights add up to 100,
    // so seventeen ones give 100, remainder 1, and the last character must be '0'.
    for (std::size_t i = 0; ok && i < 17; ++i) {
        if (id[i] < '0' || id[i] > '9') {
            ok = false;
        } else {
            sum += (id[i] - '0') * kWeights[i];
        }
    }
    ok = ok && Judge(sum, id[17]);
    // The number itself is never logged.
    Log::Info(ok ? "身份证合法，已经通过验证" : "身份证填写错误");
    return ok;
}

std::string TrueNameMsg::RequestUrl(const std::string& name, const std::string& id, const std::string& phone,
                                    const std::string& referral) {
    return ConstInfo::trueNameUrl() + "?u=" + std::to_string(OnlineGameInfo::uid.load()) + "&t=" +
           PercentEncode(name) + "&i=" + PercentEncode(id) + "&p=" + PercentEncode(phone) + "&tk=" +
           PercentEncode(OnlineGameInfo::token.get()) + "&rf=" + PercentEncode(referral.empty() ? "0" : referral);
}

void TrueNameMsg::SendMSg() {
    std::string name = TextOf(iname), id = TextOf(idcard), phone = TextOf(iphone), referral = TextOf(tuijianma);
    if (name.empty()) {
        Log::Error("名字不能空");
        return;
    }
    if (id.empty()) {
        Log::Error("idcard不能空");
        return;
    }
    if (phone.empty()) {
        Log::Error("iphone不能空");
        return;
    }
    // A wrong format closes the form and shows a toast, while an empty field above only logs and
    // leaves it open. With both values wrong, only the phone message appears.
    std::string error;
    if (!IsMobileNumber(phone)) {
        error = "手机号格式不正确";
    } else if (!Resolution(id)) {
        error = "身份证格式错误，请检查！";
    }
    if (!error.empty()) {
        HidePanel();
        ShowToast(error);
        return;
    }
    if (pending_) {
        Log::Info("实名认证：上一次提交还没有回答");
        return;
    }
    pending_ = true;
    StartCoroutine(WWWUpload(RequestUrl(name, id, phone, referral), id));
}

Task TrueNameMsg::WWWUpload(std::string url, std::string id) {
    Log::Info(UrlForLog(url));
    auto request = HttpClient::GetAsync(url);
    co_await request->Wait();
    // Reset before the outcome is examined, so a failed request can be sent again.
    pending_ = false;
    if (!request->ok()) {
        Log::Error("上传错误" + request->error());
        co_return;
    }
    // Stored before ApplyAnswer runs, which copies it into OnlineGameInfo::idcard.
    sentId_ = std::move(id);
    ApplyAnswer(request->text());
}

void TrueNameMsg::ApplyAnswer(std::string_view raw) {
    std::string answer(raw);
    if (answer.empty()) {
        Log::Info("上传失败");
        return;
    }
    HidePanel();
    if (answer == "3") {
        Log::Info("上传成功");
        // Cards are added for the first verification only: a repeated "3" adds none.
        if (OnlineGameInfo::idcard.get().empty()) {
            // A balance of "12" becomes "15"; text that is no number counts as 0 and becomes "3".
            long long cards = ParseIntAnswer(OnlineGameInfo::card.get()).value_or(0);
            OnlineGameInfo::card = std::to_string(cards + 3);
            // From here on the stored ID is no longer empty, which is what makes a repeated "3"
            // skip the bonus.
            OnlineGameInfo::idcard = sentId_;
            if (GameObject* gold = GameObject::FindInScene("goldText")) {
                if (Text* t = gold->GetComponent<Text>()) t->SetText(OnlineGameInfo::card.get());
            }
            ConnectionHooks::updateCard.CallIfSet();
        }
        ShowToast("认证成功！\n如果您是首次进行实名认证，将获得3张房卡的奖励。");
        for (auto* f : {iname.get(), idcard.get(), iphone.get(), tuijianma.get()}) {
            if (f) f->SetText("");
        }
        if (GameObject* o = hideObj.get()) o->SetActive(false);
        return;
    }
    struct Outcome {
        const char* answer;
        const char* log;
        const char* toast;
        bool withAnswer;
    };
    static constexpr Outcome kOutcomes[] = {
        {"0", "已经提交", "您的认证已经提交", false},   {"4", nullptr, "您已完成过实名认证", true},
        {"-20", "身份证不对", "身份证好像不对", true}, {"-2", "uid", "用户不存在", true},
        {"-1", "tk", "错误的信息", true},             {"-10", "不在线", "用户不在线", true},
    };
    // The whole text has to match, so "-2" and "-20" stay apart. "4" shows its toast with "4"
    // appended, "0" without; an unlisted answer falls through to the failure toast.
    for (const Outcome& o : kOutcomes) {
        if (answer != o.answer) continue;
        if (o.log) Log::Info(o.log);
        ShowToast(std::string(o.toast) + (o.withAnswer ? answer : std::string()));
        return;
    }
    Log::Info("上传失败");
    ShowToast("上传失败了呢" + answer);
}

void TrueNameMsg::HidePanel() {
    if (MenuUIManager* menu = MenuUIManager::_instance) {
        menu->HideTrueNamePanel();
    } else {
        gameObject()->SetActive(false);  // the form is the panel
    }
}

void TrueNameMsg::ShowToast(const std::string& text) { mj::ShowToast(toastTemplate.get(), uiroot.get(), text); }

}  // namespace mj
