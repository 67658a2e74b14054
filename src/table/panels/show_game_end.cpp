/*
 * Builds the hand-result panel from one message. ShowPanel first hides all rows, then gives result
 * entry k to row k, finds the live seat by pos and, through that seat, the score entry whose
 * mouths StyleText turns into words. AddTile lays out melds and hand in one line, using the
 * sibling index and the row's gangCount, so the order in which tiles are added decides where they
 * stand.
 */
#include "table/panels/show_game_end.h"

#include <algorithm>

#include "platform/core/log.h"
#include "shared/online_game_info.h"
#include "table/base/ma_jiang_2d.h"
#include "table/base/tile_util.h"
#include "table/panels/mouths_text.h"
#include "table/panels/result_seats.h"
#include "table/seats/player_node.h"
#include "table/seats/player_ui_item.h"

namespace mj {

ShowGameEnd* ShowGameEnd::_instance = nullptr;

void ShowGameEnd::Awake() {
    if (!_instance) _instance = this;
}

void ShowGameEnd::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

// With roomway 4, "0==2;2==1;3==0" gives "自摸2 杠1 ": the number picks the name, and item 3 drops
// out because its value is below 1.
std::string ShowGameEnd::StyleText(const std::string& mouths, int roomway) const {
    const std::vector<std::string>& names =
        roomway == 6 ? xiaobaoziResult : roomway == 5 ? xiaohuaResult : stylesStrTemp;
    MouthsText text(mouths);
    std::string style;
    for (int j = 0; j < text.count(); ++j) {
        auto item = text.ItemAt(j);
        if (!item) {
            if (!text.ValueAt(j).empty()) Log::Warning("mouths entry unreadable: " + std::to_string(j));
            continue;
        }
        auto [number, value] = *item;
        Log::Info(std::to_string(number) + " " + std::to_string(value));
        if (value < 1) continue;
        if (number < 0 || number >= static_cast<int>(names.size())) {
            Log::Warning("mouths item out of range: " + std::to_string(number));
            continue;
        }
        style += names[number] + std::to_string(value) + " ";
    }
    return style;
}

void ShowGameEnd::SortCard(GameObject* root) {
    if (!root) return;
    std::vector<GameObject*> children = root->Children();
    std::vector<std::pair<int, GameObject*>> keyed;
    for (GameObject* c : children) {
        auto v = tiles::ParseInt(c->name());
        // All names are read before any child moves, so leaving here keeps the old order whole.
        if (!v) return;
        keyed.push_back({*v, c});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Going upwards matters: moving a child to place i shifts only those behind it, so the places
    // already set hold.
    for (int i = 0; i < static_cast<int>(keyed.size()); ++i) keyed[i].second->SetSiblingIndex(i);
}

// The sibling index counts raised tiles too, though they take no width of their own; subtracting
// gangCount closes the gaps they would leave.
GameObject* ShowGameEnd::AddTile(ItemInfo& info, const std::string& code, bool raised) {
    GameObject* root = info.boneRoot.get();
    GameObject* tile = tiles::Make(bonePrefab.get(), root, {});
    if (!tile) return nullptr;
    tile->SetLocalScale(1.0f);
    tile->SetLocalEulerAngles({0, 0, 0});
    if (auto* face = tile->GetComponent<MaJiang_2D>()) face->SetValue2(code);
    int sibling = tile->GetSiblingIndex();
    if (raised) {
        // over the middle tile of its own kong, whichever kong it is
        tile->SetLocalPosition({xoffset * static_cast<float>(sibling - 2 - info.gangCount), 10, 0});
        ++info.gangCount;
    } else {
        tile->SetLocalPosition({xoffset * static_cast<float>(sibling - info.gangCount), 0, 0});
    }
    return tile;
}

void ShowGameEnd::ShowPanel(const OnGameEnd& end) {
    Log::Info(end.method.value_or(""));
    if (GameObject* p = panel.get()) p->SetActive(true);
    // Rows are hidden first so that a hand with fewer entries than the last leaves no old row on
    // show.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (GameObject* o = items[i].get()) o->SetActive(false);
    }
    for (ItemInfo& info : infos) {
        if (Text* t = info.style.get()) t->SetText("");
        if (GameObject* z = info.zhuangTag.get()) z->SetActive(false);
    }

    const std::vector<ResultItem>& results = result_seats::Results(end);
    for (std::size_t k = 0; k < results.size(); ++k) {
        // Entry k needs both infos[k] and items[k]; entries beyond the shorter list are dropped.
        if (k >= infos.size() || k >= items.size()) {
            Log::Warning("hand result entry without a row: " + std::to_string(k));
            break;
        }
        const ResultItem& entry = results[k];
        ItemInfo& info = infos[k];
        // The count belongs to one filling of the row; a leftover value would shift the new tiles
        // to the left.
        info.gangCount = 0;
        if (GameObject* o = items[k].get()) o->SetActive(true);
        PlayerNode* seat = PlayerNode::SeatOfPos(entry.pos);
        if (!seat) continue;

        // the items of this seat's own score entry
        if (const ScoreItem* score = result_seats::ScoreOfSeat(end, *seat)) {
            if (Text* t = info.style.get()) t->SetText(StyleText(score->mouths.value_or(""), end.roomway));
        }
        result_seats::ShowPlate(*seat, info.head.get(), info.nickname.get());
        if (Text* t = info.score.get()) {
            t->SetText(std::to_string(entry.score));
            t->SetColor(entry.score >= 1 ? kWinColor : kLoseColor);
        }
        if (Text* t = info.sum.get()) t->SetText(std::to_string(entry.sum));
        if (GameObject* z = info.zhuangTag.get()) z->SetActive(seat->index == OnlineGameInfo::zjidx.load());

        // The old tiles must be gone before the first AddTile, as they would raise the sibling
        // indices and push the new tiles to the right.
        tiles::DestroyChildrenNow(info.boneRoot.get());
        tiles::DestroyChildrenNow(info.fetchRoot.get());
        for (const tiles::Meld& meld : tiles::Melds(entry.doorsinfo.value_or(""), "result panel meld")) {
            for (int t = 0; t < 3; ++t) AddTile(info, meld.tile, false);
            // The fourth tile of a meld whose kind is not 1 comes after its three flat ones,
            // because its place is reckoned back from its own index.
            if (meld.kind != 1) AddTile(info, meld.tile, true);
        }
        std::vector<int> hand;
        for (const std::string& code : tiles::Codes(entry.bone.value_or(""), tiles::kMaxHandTiles, "result panel hand"))
            hand.push_back(*tiles::ParseInt(code));
        // Sorted as numbers, since as text "11" would come before "9".
        std::sort(hand.begin(), hand.end());
        for (int code : hand) AddTile(info, std::to_string(code), false);
        std::string hubone = entry.hubone.value_or("0");
        // An absent, empty or "0" hubone leaves fetchRoot without a tile.
        if (hubone != "0" && !hubone.empty()) {
            if (GameObject* tile = tiles::Make(bonePrefab.get(), info.fetchRoot.get(), {})) {
                tile->SetLocalPosition({0, 0, 0});
                tile->SetLocalEulerAngles({0, 0, 0});
                tile->SetLocalScale(1.0f);
                if (auto* face = tile->GetComponent<MaJiang_2D>()) face->SetValue2(hubone);
            }
        }
    }
}

}  // namespace mj
