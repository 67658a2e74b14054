// QueWangBangInit: the lobby's rank board: own standing per period, the prizes of places 1-3, the top lists and the prize rule.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lobby/account/rank_player_item.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/result.h"
#include "platform/core/task.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/data/wire.h"

namespace mj {

// A prize of the rank answer.
struct CardItem {
    int cards = 0;  // room cards
    MJ_WIRE(CardItem, cards)
};

// The rank servlet's answer.
struct RankInfo {
    int day = 0;
    int week = 0;
    int month = 0;
    int year = 0;
    wire::List<RankListItem> daylist;
    wire::List<RankListItem> weeklist;
    wire::List<RankListItem> monthlist;
    wire::List<RankListItem> yearlist;
    wire::List<CardItem> dayprice;
    wire::List<CardItem> weekprice;
    wire::List<CardItem> monthprice;
    MJ_WIRE(RankInfo, day, week, month, year, daylist, weeklist, monthlist, yearlist, dayprice, weekprice, monthprice)
};

// Reads a rank answer: unknown keys are skipped, missing or null lists are empty.
Result<RankInfo> ReadRankInfo(std::string_view body);

// Picture and list addresses of the prizes, from the current server address.
struct AwardConfig {
    static std::string DayAwardLsit();
    static std::string DayAwardImage(int place);   // places 0-2
    static std::string WeekAwardLsit();
    static std::string WeekAwardImage(int place);
    static std::string MoonAwardLsit();
    static std::string MoonAwardImage(int place);
    static std::string YearAwardLsit();
    static std::string YearAwardImage_0();
    static std::string awardRule();
};

class QueWangBangInit : public Component {
public:
    static constexpr int kPlaces = 3;
    static constexpr std::size_t kMaxRows = 200;  // rows shown of one top list

    Handle<Text> daySelfText, weekSelfText, moonSelfText, yearSelfText;
    std::vector<std::string> DayPriceList, WeekPriceList, MonthPriceList;
    std::vector<RankListItem> dayList, weekList, monthList;
    Handle<Text> cardsFirst, cardSecond, cardThree;
    int Index = 0;  // 0 day, 1 week, 2 month, 3 year
    Handle<GameObject> rankItemPrefab;  // carries RankPlayerItem
    Handle<GameObject> dayRankRoot;
    std::array<Handle<GameObject>, 2> rankPanels{};  // overview, top list
    Handle<GameObject> yearAward;
    Handle<Text> awardRuleText;
    Handle<Text> MorePricesFirst, MorePricesSecond, MorePricesThree;
    Handle<RawImage> head, headMain;
    Handle<Text> textError;
    Handle<GameObject> boardPanel;  // shown by GetQueWangBangData; the component sits outside it so it can open it

    void Awake() override;

    void GetQueWangBangData();  // opens the board and fetches
    void SelectPanel(int id);   // period tab
    void ShowPanel(int id);     // the selected period's top list
    void ShowOverview();        // back from the top list

    // Takes a rank answer (what the rank task does with a body).
    void ApplyRankInfo(const RankInfo& info);

private:
    Task RankTask(unsigned serial);
    Task RuleTask(unsigned serial);
    void SetPrizeTexts(const std::vector<std::string>& prices);
    unsigned serial_ = 0;  // of the last opening; older answers are dropped
};

}  // namespace mj
