// ShowGameEnd: the hand-result panel of rule sets 4 to 6: per player the picture, name, score, total, named scoring items, melds and hand.
#pragma once

#include <string>
#include <vector>

#include "connection/records/table_messages.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace mj {

// Singleton (`_instance`, the first that wakes). Main thread only.
class ShowGameEnd : public Component {
public:
    struct ItemInfo {
        Handle<RawImage> head;
        Handle<Text> nickname, score, sum, style;
        Handle<GameObject> boneRoot, fetchRoot;
        int gangCount = 0;
        Handle<GameObject> zhuangTag;
    };

    static ShowGameEnd* _instance;
    static constexpr Color kWinColor{1, 0, 0, 1};                          // a score of 1 or more
    static constexpr Color kLoseColor{1, 235.0f / 255, 4.0f / 255, 1};  // anything else

    Handle<GameObject> panel;
    std::vector<Handle<GameObject>> items;
    std::vector<ItemInfo> infos;
    Handle<GameObject> bonePrefab;
    float xoffset = 68;
    std::vector<std::string> stylesStrTemp{"自摸",   "点炮",     "杠",           "暗杠", "清一色", "七小对",
                                           "豪华七小对", "超豪华七小对", "十三幺", "杠上花", "抢杠胡", "碰碰胡",
                                           "一条龙", "",         "",             ""};
    std::vector<std::string> xiaohuaResult{"幺鸡头", "缺一", "通天", "断幺", " ",    "文钱", "坎子", "八只",
                                           "8",      "做庄", "10",   "11",   "自摸", "听",   "花",   " "};
    std::vector<std::string> xiaobaoziResult{"胡",    "缺一",  "花",    "单调",  "明杠",  "暗杆",  "砍子",  "七",
                                             "八 ",   "九 ",   "十 ",   "十一 ", "十二 ", "十三 ", "十四 ", "十五 "};

    void Awake() override;
    void OnDestroy() override;

    // Fills and shows the panel.
    void ShowPanel(const OnGameEnd& end);
    // The style text of one mouths text for rule set `roomway`: the name and
    // value of every item valued 1 or more, each followed by a blank.
    std::string StyleText(const std::string& mouths, int roomway) const;
    // Reorders the children of `root` by their names read as integers, ascending;
    // a name that is no integer leaves the order unchanged.
    static void SortCard(GameObject* root);

private:
    GameObject* AddTile(ItemInfo& info, const std::string& code, bool raised);
};

}  // namespace mj
