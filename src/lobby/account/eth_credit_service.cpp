/*
 * Queries the player's credit and fills the panel with either the figures or a failure message.
 * Control runs from DealQueryETH through QueryETH to ApplyAnswer; a failed request, an unreadable
 * body and a non-zero status all end in ShowFailure, which opens the panel too. While pending_ is
 * set, further taps on the query button do nothing.
 */
#include "lobby/account/eth_credit_service.h"

#include <cmath>
#include <cstdio>

#include "platform/net/http_client.h"
#include "platform/core/log.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"

namespace mj {
namespace {

void SetText(const Handle<Text>& h, const std::string& text) {
    if (Text* t = h.get()) t->SetText(text);
}

}  // namespace

void ETHCreditService::Awake() {
    RegisterMethod("DealQueryETH", [this] { DealQueryETH(); });
    RegisterMethod("ClosePanel", [this] { ClosePanel(); });
}

std::string ETHCreditService::GeneralNumber(double value) {
    if (!std::isfinite(value)) return "0";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

void ETHCreditService::DealQueryETH() {
    if (pending_) return;
    pending_ = true;
    StartCoroutine(QueryETH());
}

void ETHCreditService::ClosePanel() {
    if (GameObject* p = panel.get()) p->SetActive(false);
}

void ETHCreditService::ShowFailure(const std::string& message) {
    SetText(CreditText, "--");
    SetText(TotalText, "--");
    SetText(LeftText, "--");
    SetText(MessageText, message);
    if (GameObject* p = panel.get()) p->SetActive(true);
}

Task ETHCreditService::QueryETH() {
    auto request = HttpClient::GetAsync(ConstInfo::ethqueryurl.get() + std::to_string(OnlineGameInfo::uid.load()));
    co_await request->Wait();
    // Cleared before the result is examined, so a failed query can be repeated.
    pending_ = false;
    if (!request->ok()) {
        Log::Warning("信用查询失败：" + request->error());
        ShowFailure("信用查询失败，请稍后再试");
        co_return;
    }
    ApplyAnswer(request->text());
}

bool ETHCreditService::ApplyAnswer(std::string_view body) {
    auto answer = wire::ParseLenient<querycls>(body);
    if (!answer) {
        Log::Warning("信用查询失败：" + answer.error());
        ShowFailure("信用查询失败，请稍后再试");
        return false;
    }
    const querycls& q = answer.value();
    if (q.status != 0) {
        std::string message = q.message.value_or("");
        // The service's own message wins; without one the status is shown, so status 5 gives
        // "信用查询失败（5）".
        ShowFailure(message.empty() ? "信用查询失败（" + std::to_string(q.status) + "）" : message);
        return false;
    }
    SetText(CreditText, std::to_string(q.amount));
    SetText(TotalText, std::to_string(q.total));
    SetText(LeftText, GeneralNumber(q.left));
    // Removes the message an earlier failed query may have left.
    SetText(MessageText, "");
    if (GameObject* p = panel.get()) p->SetActive(true);
    return true;
}

}  // namespace mj
