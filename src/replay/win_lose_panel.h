// The score board of one recorded game: WinLosePanel (up to four rows) and WinLoseItem (one player's row).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/task.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "replay/replay_records.h"

namespace mj {

class WinLoseItem : public Component {
public:
    Handle<GameObject> majiangPrefab;  // not used
    Handle<Text> dirText, nameText, scoreText, zuiText;
    Handle<RawImage> headImage;
    std::array<std::string, 4> dirs{"东", "南", "西", "北"};
    int roomway = 0;
    std::array<std::string, 10> maizuiStr{"幺鸡", "缺一", "连六", "断幺", "五头", "独五", "砍子", "八只", "番子", "占庄"};
    std::array<std::string, 13> sjzhuangStr{"自摸",     "点炮",       "杠",     "暗杠",   "清一色", "七小对", "豪华七小对",
                                            "超豪华七小对", "十三幺", "杠上花", "抢杠胡", "碰碰胡", "一条龙"};

    // Fills the row; the rule set comes from this board's "room" (0 when it names none).
    void UpdatePanel(const WinLoseItemUnit& unit);
    // The buy-mouth line of a "mouthscore" text; entries whose index is outside the names are skipped.
    std::string MaiZui(const std::string& info) const;

private:
    Task LoadHead(std::string url, int generation);
    int generation_ = 0;
};

class WinLosePanel : public Component {
public:
    inline static WinLosePanel* _instance = nullptr;

    std::vector<Handle<WinLoseItem>> items;
    Handle<GameObject> panel;

    void Awake() override;
    void OnDestroy() override;

    // Shows the board of game `gameno`; only the newest request fills the rows.
    void ShowePanel(const std::string& gameno);

private:
    Task Load(std::string gameno, int generation);
    int generation_ = 0;
};

}  // namespace mj
