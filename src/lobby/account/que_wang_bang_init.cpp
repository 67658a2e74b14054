/*
 * Loads the rank board's standings, prizes and rule text, keeps the standings and prizes in memory
 * and shows them by period. GetQueWangBangData opens the board and starts two independent requests
 * stamped with the same serial_, and an answer with an outdated stamp is dropped. ApplyRankInfo
 * fills the row and prize lists. SelectPanel stores the chosen period in Index, which ShowPanel
 * reads to pick its rows, so the selection has to come first.
 */
#include "lobby/account/que_wang_bang_init.h"

#include <cstdlib>

#include "lobby/account/account_checks.h"
#include "platform/net/http_client.h"
#include "platform/core/log.h"
#include "platform/net/url.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"

namespace mj {
namespace {

void SetText(const Handle<Text>& h, const std::string& text) {
    if (Text* t = h.get()) t->SetText(text);
}

// An absent list gives an empty result, the same as a list without entries.
std::vector<std::string> PrizeTexts(const wire::List<CardItem>& list) {
    std::vector<std::string> out;
    if (!list) return out;
    for (const CardItem& c : *list) out.push_back(std::to_string(c.cards));
    return out;
}

// Copies at most kMaxRows rows in the order received; a longer list is logged and its tail
// dropped. An absent list gives no rows.
std::vector<RankListItem> Rows(const wire::List<RankListItem>& list) {
    std::vector<RankListItem> out;
    if (!list) return out;
    if (list->size() > QueWangBangInit::kMaxRows) {
        Log::Warning("排行榜的数量超出：" + std::to_string(list->size()));
    }
    for (std::size_t i = 0; i < list->size() && i < QueWangBangInit::kMaxRows; ++i) out.push_back((*list)[i]);
    return out;
}

// An index outside the list gives an empty string, so with two prizes the third place is blank
// instead of reading past the end.
std::string Entry(const std::vector<std::string>& list, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)] : std::string();
}

std::string Pic(const char* file) { return ConstInfo::getPicUrl(file); }
// Each period owns three consecutive picture numbers beginning at `first`: Place(4, 2) names
// "awardimg/6.png". A place outside 0 to 2 falls back to the first, so Place(7, 5) names
// "awardimg/7.png".
std::string Place(int first, int place) {
    if (place < 0 || place > 2) place = 0;
    return ConstInfo::getPicUrl("awardimg/" + std::to_string(first + place) + ".png");
}

}  // namespace

Result<RankInfo> ReadRankInfo(std::string_view body) { return wire::ParseLenient<RankInfo>(body); }

std::string AwardConfig::DayAwardLsit() { return Pic("awardimg/11.txt"); }
std::string AwardConfig::DayAwardImage(int place) { return Place(1, place); }
std::string AwardConfig::WeekAwardLsit() { return Pic("awardimg/22.txt"); }
std::string AwardConfig::WeekAwardImage(int place) { return Place(4, place); }
std::string AwardConfig::MoonAwardLsit() { return Pic("awardimg/33.txt"); }
std::string AwardConfig::MoonAwardImage(int place) { return Place(7, place); }
std::string AwardConfig::YearAwardLsit() { return Pic("awardimg/44.txt"); }
std::string AwardConfig::YearAwardImage_0() { return Pic("awardimg/10.png"); }
std::string AwardConfig::awardRule() { return Pic("awardimg/rule.txt"); }

void QueWangBangInit::Awake() {
    RegisterMethod("GetQueWangBangData", [this] { GetQueWangBangData(); });
    // atoi turns text without a leading number into 0, which selects the day board.
    RegisterMethod("SelectPanel", [this](const std::string& a) { SelectPanel(std::atoi(a.c_str())); });
    RegisterMethod("ShowPanel", [this](const std::string& a) { ShowPanel(std::atoi(a.c_str())); });
    RegisterMethod("ShowOverview", [this] { ShowOverview(); });
}

void QueWangBangInit::GetQueWangBangData() {
    if (GameObject* p = boardPanel.get()) p->SetActive(true);
    ShowOverview();
    if (RawImage* own = head.get()) {
        // Borrows the texture the main picture already holds, so the board needs no avatar
        // download of its own.
        if (RawImage* main = headMain.get()) own->SetTexture(main->texture());
    }
    // Raised before the tasks start, so both carry the new stamp and those of an earlier opening
    // become outdated. Only equality is tested, and unsigned wrap-around is well defined.
    ++serial_;
    StartCoroutine(RankTask(serial_));
    StartCoroutine(RuleTask(serial_));
}

Task QueWangBangInit::RankTask(unsigned serial) {
    std::string url = ConstInfo::QueWawngBangData() + std::to_string(OnlineGameInfo::uid.load()) + "&tk=" +
                      PercentEncode(OnlineGameInfo::token.get()) + "&way=2";
    Log::Info("雀王榜的信息：" + UrlForLog(url));
    auto request = HttpClient::GetAsync(url);
    co_await request->Wait();
    // If the board is opened again during the wait, a task stamped 1 finds serial_ at 2 and stops
    // before older data can replace newer. Testing this ahead of ok() also keeps an outdated
    // failure from being logged as an error.
    if (serial != serial_) {
        Log::Info("雀王榜：丢弃过期的回答");
        co_return;
    }
    if (!request->ok()) {
        Log::Error("雀王榜错误信息：" + request->error());
        co_return;
    }
    std::string body = request->text();
    if (body.empty()) {
        Log::Info("没有下载到对战信息");
        co_return;
    }
    // The body holds players' names: only its size is logged.
    Log::Info("雀王榜的信息：" + std::to_string(body.size()) + " bytes");
    auto info = ReadRankInfo(body);
    if (!info) {
        Log::Error("雀王榜错误信息：" + info.error());
        co_return;
    }
    ApplyRankInfo(info.value());
}

void QueWangBangInit::ApplyRankInfo(const RankInfo& info) {
    SetText(daySelfText, std::to_string(info.day));
    SetText(weekSelfText, std::to_string(info.week));
    SetText(moonSelfText, std::to_string(info.month));
    SetText(yearSelfText, std::to_string(info.year));
    dayList = Rows(info.daylist);
    weekList = Rows(info.weeklist);
    monthList = Rows(info.monthlist);
    DayPriceList = PrizeTexts(info.dayprice);
    WeekPriceList = PrizeTexts(info.weekprice);
    MonthPriceList = PrizeTexts(info.monthprice);
    // A short list is only reported; Entry leaves the missing places blank.
    for (auto* list : {&DayPriceList, &WeekPriceList, &MonthPriceList}) {
        if (list->size() < kPlaces) Log::Warning("雀王榜奖励不足三名：" + std::to_string(list->size()));
    }
    SetPrizeTexts(DayPriceList);
}

Task QueWangBangInit::RuleTask(unsigned serial) {
    auto request = HttpClient::GetAsync(AwardConfig::awardRule());
    co_await request->Wait();
    // An outdated or failed answer leaves the rule text as it was.
    if (serial != serial_ || !request->ok()) co_return;
    SetText(awardRuleText, request->text());
}

void QueWangBangInit::SetPrizeTexts(const std::vector<std::string>& prices) {
    SetText(cardsFirst, Entry(prices, 0));
    SetText(cardSecond, Entry(prices, 1));
    SetText(cardThree, Entry(prices, 2));
}

void QueWangBangInit::SelectPanel(int id) {
    Index = id;
    // Hidden first for whatever id comes in, so only case 3 leaves the year award visible.
    if (GameObject* y = yearAward.get()) y->SetActive(false);
    switch (id) {
        case 0: SetPrizeTexts(DayPriceList); break;
        case 1: SetPrizeTexts(WeekPriceList); break;
        case 2: SetPrizeTexts(MonthPriceList); break;
        case 3:
            if (GameObject* y = yearAward.get()) y->SetActive(true);
            break;
        default: break;
    }
    // Copies what the first set of labels shows at this moment, which is why it runs after the
    // switch has written them.
    auto copy = [](const Handle<Text>& from, const Handle<Text>& to) {
        if (Text* f = from.get()) SetText(to, f->text());
    };
    copy(cardsFirst, MorePricesFirst);
    copy(cardSecond, MorePricesSecond);
    copy(cardThree, MorePricesThree);
}

// Panel 0 is the overview and panel 1 the row list; this method and ShowPanel switch them in
// opposite directions, so one replaces the other.
void QueWangBangInit::ShowOverview() {
    if (GameObject* p = rankPanels[1].get()) p->SetActive(false);
    if (GameObject* p = rankPanels[0].get()) p->SetActive(true);
}

void QueWangBangInit::ShowPanel(int id) {
    Log::Info("点击查看更多数据的：" + std::to_string(id));
    if (GameObject* p = rankPanels[0].get()) p->SetActive(false);
    if (GameObject* p = rankPanels[1].get()) p->SetActive(true);
    // Stands in for any Index other than 0, 1 or 2. Being a static object, it lets the choice
    // below bind a reference without copying a list.
    static const std::vector<RankListItem> kNone;
    const std::vector<RankListItem>& list = Index == 0 ? dayList : Index == 1 ? weekList : Index == 2 ? monthList : kNone;
    Log::Info("排行榜的数量：" + std::to_string(list.size()));
    GameObject* root = dayRankRoot.get();
    GameObject* prefab = rankItemPrefab.get();
    // Checked before the old rows are destroyed, so a missing root or template leaves the existing
    // list in place.
    if (!root || !prefab) return;
    // Rows go now, so a list rebuilt in the same frame never shows twice.
    for (GameObject* row : root->Children()) DestroyImmediate(row);
    for (std::size_t r = 0; r < list.size(); ++r) {
        GameObject* row = Instantiate(prefab, root);
        // A clone may take over an inactive state from its template, so each row is switched on
        // explicitly.
        row->SetActive(true);
        // InitUI receives the zero-based position: the top row gets 0.
        if (auto* item = row->GetComponent<RankPlayerItem>()) item->InitUI(static_cast<int>(r), list[r]);
    }
}

}  // namespace mj
