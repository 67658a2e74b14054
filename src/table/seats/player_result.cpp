/*
 * Lays out a seat's final hand: Prepare empties the old rows and returns the sorted codes,
 * ShowResult places the row and makes the tiles, and ShowWinningTile adds the winning tile under a
 * root of its own. `result` has to be filled in before ShowResult runs.
 */
#include "table/seats/player_result.h"

#include <algorithm>

#include "platform/core/log.h"
#include "table/base/tile_util.h"
#include "table/seats/player_out_bone.h"

namespace mj {

int FilledSlots(const std::vector<Handle<GameObject>>& slots) {
    int n = 0;
    for (auto& slot : slots) {
        if (slot && slot->childCount() > 0) ++n;
    }
    return n;
}

void PlayerResult::ClearResultCard() {
    tiles::DestroyChildrenNow(resultRoot.get());
    tiles::DestroyChildrenNow(resultfetchRoot.get());
}

void PlayerResult::ClearDelay() {
    Invoke("ClearResultCard", kClearDelay, [this] { ClearResultCard(); });
}

void PlayerResult::AddTile(GameObject* parent, int code) { tiles::Make(cardPrefab.get(), parent, std::to_string(code)); }

std::vector<int> PlayerResult::Prepare() {
    ClearResultCard();
    // Moves a discard still shown big into its row before the final hand appears.
    if (auto* out = GetComponent<PlayerOutBone>()) out->OutToTable();
    std::vector<int> codes;
    for (const std::string& entry : tiles::Codes(result.bone.value_or(""), tiles::kMaxHandTiles, "final hand"))
        codes.push_back(*tiles::ParseInt(entry));
    // Sorted as numbers, so 9 comes before 10; as text "10" would come first.
    std::sort(codes.begin(), codes.end());
    tiles::DestroyChildrenNow(handRoot.get());
    tiles::DestroyChildrenNow(resultRoot.get());
    tiles::DestroyChildrenNow(fetchRoot.get());
    return codes;
}

void PlayerResult::ShowWinningTile() {
    const std::string hubone = result.hubone.value_or("0");
    // No value, an empty text and "0" all mean no winning tile and are passed over without a
    // warning.
    if (hubone == "0" || hubone.empty()) return;
    auto code = tiles::ParseInt(hubone);
    if (!code) {
        Log::Warning("winning tile skipped: \"" + hubone + "\"");
        return;
    }
    AddTile(resultfetchRoot.get(), *code);
}

void PlayerResult::ShowResult() {
    std::vector<int> codes = Prepare();
    GameObject* row = resultRoot.get();
    if (row && handRoot) row->SetLocalPosition(handRoot->localPosition());
    // This seat's row is filled from the high end: codes 3, 5, 9 are added as 9, 5, 3.
    if (gameObject()->name() == "PlayeMJ_node_1") std::reverse(codes.begin(), codes.end());
    for (int code : codes) AddTile(row, code);
    ShowWinningTile();
}

void PlayerResult_3::ShowResult() {
    std::vector<int> codes = Prepare();
    GameObject* row = resultRoot.get();
    const int melds = FilledSlots(pushList);
    // The row's height depends on the number of melds: two filled slots pick kY[2]. With a count
    // above 4 the row stays where it was.
    if (row && melds >= 0 && melds <= 4) row->SetLocalPosition({kX, kY[melds], 0});
    for (int code : codes) AddTile(row, code);
    ShowWinningTile();
}

}  // namespace mj
