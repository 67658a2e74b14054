/*
 * Two panels turn the player's text into a form and post it through PostClientLog. In both, TouSu
 * checks the length, cuts the text and calls Upload, which starts UploadTask unless pending_ shows
 * one is running. The task clears the flag and closes the panel after a non-empty answer.
 */
#include "device/support/feedback_upload.h"

#include <ctime>

#include "device/support/client_log_upload.h"
#include "lobby/widgets/lobby_toast.h"
#include "platform/core/log.h"
#include "shared/online_game_info.h"

namespace mj {
namespace {

// Cuts UTF-8 text to at most `maxBytes` without splitting a character.
Bytes Capped(const std::string& text, std::size_t maxBytes) {
    std::size_t n = text.size();
    if (n > maxBytes) {
        // text[n] is the first byte left out. While it is a continuation byte the cut lies inside
        // a character, so it moves back: with two 3-byte characters and a limit of 4, n goes to 3.
        n = maxBytes;
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    }
    return Bytes(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
}

std::string TextOf(const Handle<InputField>& h) {
    InputField* f = h.get();
    return f ? f->text() : std::string();
}

}  // namespace

// Counts lead bytes and skips continuation bytes, so "投诉ab" is 4 units although it takes 8 bytes.
std::size_t Utf16Units(const std::string& text) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0) == 0x80) continue;
        units += c >= 0xF0 ? 2 : 1;  // outside the basic plane: a surrogate pair
    }
    return units;
}

std::string FeedbackPartName() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char when[32];
    std::strftime(when, sizeof when, "%Y/%m/%d %H:%M:%S", &local);
    return "投诉:" + std::to_string(OnlineGameInfo::uid.load()) + "时间:" + when + ".txt";
}

// ---- feedback ----

void fankuiUtil::Awake() { RegisterMethod("TouSu", [this] { TouSu(); }); }
// A routine that ends with the panel never reaches its own reset; without this, a reopened panel
// would refuse to send.
void fankuiUtil::OnDisable() { pending_ = false; }

void fankuiUtil::Start() {
    if (InputField* f = tousuText.get()) {
        f->SetText("用户ID:" + std::to_string(OnlineGameInfo::uid.load()) +
                   ",当前局号:" + std::to_string(OnlineGameInfo::gamecode.load()));
    }
}

void fankuiUtil::TouSu() {
    std::string text = TextOf(tousuText);
    if (Utf16Units(text) < kMinUnits) return;
    Bytes bs = Capped(text, kMaxBytes);
    Log::Info("反馈字节数：" + std::to_string(bs.size()));
    Upload(bs);
}

HttpForm fankuiUtil::Form(const Bytes& bs) {
    HttpForm form;
    form.AddField("uid", std::to_string(OnlineGameInfo::uid.load()));
    form.AddField("id", OnlineGameInfo::token.get());
    form.AddField("room", std::to_string(OnlineGameInfo::roomcode.load()));
    form.AddFile(FeedbackPartName(), "file.dat", bs);
    return form;
}

void fankuiUtil::Upload(const Bytes& bs) {
    if (pending_) return;
    // Set before the routine starts, because a routine that finished at once would clear the flag
    // first and leave it stuck on.
    pending_ = true;
    StartCoroutine(UploadTask(Form(bs)));
}

Task fankuiUtil::UploadTask(HttpForm form) {
    std::optional<std::string> answer;
    co_await PostClientLog(std::move(form), answer);
    pending_ = false;
    if (!answer || answer->empty()) {
        Toast("反馈提交失败");
        co_return;
    }
    Toast("反馈提交成功");
    // Closing comes last, since it may disable this component and its routine.
    if (GameObject* p = panel.get()) p->SetActive(false);
}

void fankuiUtil::Toast(const std::string& text) { ShowToast(message.get(), uiroot.get(), text); }

// ---- complaint ----

void TouSuHelper::Awake() { RegisterMethod("TouSu", [this] { TouSu(); }); }
void TouSuHelper::OnDisable() { pending_ = false; }

void TouSuHelper::TouSu() {
    std::string text = TextOf(tousuText);
    if (Utf16Units(text) < kMinUnits) return;
    Upload(Capped(text, kMaxBytes));
}

HttpForm TouSuHelper::Form(const Bytes& bs) {
    HttpForm form;
    form.AddField("uid", std::to_string(OnlineGameInfo::uid.load()));
    // Here "id" is the game code and the token has its own field; fankuiUtil sends the token as
    // "id".
    form.AddField("id", std::to_string(OnlineGameInfo::gamecode.load()));
    form.AddField("room", std::to_string(OnlineGameInfo::roomcode.load()));
    form.AddField("token", OnlineGameInfo::token.get());
    form.AddFile(FeedbackPartName(), "file.dat", bs);
    return form;
}

void TouSuHelper::Upload(const Bytes& bs) {
    if (pending_) return;
    pending_ = true;
    StartCoroutine(UploadTask(Form(bs)));
}

Task TouSuHelper::UploadTask(HttpForm form) {
    std::optional<std::string> answer;
    co_await PostClientLog(std::move(form), answer, "投诉：");
    pending_ = false;
    // A failure shows no message; the panel just stays open with the text in place.
    if (!answer || answer->empty()) co_return;
    if (GameObject* p = panel.get()) p->SetActive(false);
}

}  // namespace mj
