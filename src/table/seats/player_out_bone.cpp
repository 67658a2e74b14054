/*
 * Shows a seat's discards in two steps: OutCard puts the tile `bone` on the big spot, or straight
 * into the flower row, and OutToTable later replaces the big tile with a small one in the discard
 * row. `bone` must keep its value between the two calls, because the small tile is made from it.
 * The static playerNum is shared by the seats and picks between the normal and the two-player
 * rows. InitTableBones refreshes that count and rebuilds the rows from a text of codes.
 */
#include "table/seats/player_out_bone.h"

#include <algorithm>

#include "platform/core/log.h"
#include "shared/online_game_info.h"
#include "table/base/table_hooks.h"
#include "table/base/tile_util.h"
#include "table/seats/disc_manager.h"
#include "table/seats/lay_oout_group_player1.h"
#include "table/seats/player_fetch_card.h"
#include "table/seats/player_node.h"

namespace mj {

int PlayerOutBone::playerNum = 0;

// Flowers are the codes from a limit upwards, and the limit depends on the rule set: code 30 is a
// flower under way 6 but not under way 5. Under other ways no code is one.
bool PlayerOutBone::IsFlower(int code, int way) {
    if (way == 5) return code >= 32;
    if (way == 6) return code >= 28;
    return false;
}

bool PlayerOutBone::IsFlower(int code) { return IsFlower(code, OnlineGameInfo::way); }

int PlayerOutBone::CountSeatedPlayers() {
    int n = 0;
    for (int i = 0; i < 4; ++i) {
        GameObject* seat = GameObject::FindInScene(PlayerNode::kSeatPrefix + std::to_string(i));
        if (!seat) continue;
        if (auto* node = seat->GetComponent<PlayerNode>(); node && node->uid != 0) ++n;
    }
    return n;
}

int PlayerOutBone::CountSeatedBeside(const GameObject* seat) {
    int n = 0;
    for (PlayerNode* node : PlayerNode::SeatsBeside(seat)) {
        if (node && node->uid != 0) ++n;
    }
    return n;
}

GameObject* PlayerOutBone::DiscardRow() const {
    if (playerNum == 2 && twoPlayerTableRoot) return twoPlayerTableRoot.get();
    return tableRoot.get();
}

GameObject* PlayerOutBone::FlowerRow() const {
    if (playerNum == 2 && twoPlayerFlowerRoot) return twoPlayerFlowerRoot.get();
    return flowerRoot.get();
}

GameObject* PlayerOutBone::AppendTableTile(GameObject* row, int code, bool mark) {
    GameObject* tile = tiles::Make(tableCardPrefab.get(), row, std::to_string(code));
    if (tile && mark && DiscManager::_instance) DiscManager::_instance->SetDisc(tile);
    return tile;
}

GameObject* PlayerOutBone::AppendFlower(int code, float faceScale) {
    GameObject* flower = tiles::Make(flowerCardPrefab.get(), FlowerRow(), std::to_string(code));
    if (GameObject* face = tiles::FirstChild(flower)) face->SetLocalScale(faceScale);
    return flower;
}

void PlayerOutBone::OutCard() {
    Log::Info(gameObject()->name() + "出牌！！！！！！！！！！！！");
    if (auto* fetch = GetComponent<PlayerFetchCard>()) fetch->SetFetchToHand();
    else Log::Error("need PlayerFetchCard component!!!!!!!!!!!");
    // A flower is not put on outRoot, so it gives OutToTable nothing to move into the discard row.
    if (IsFlower(bone)) {
        AppendFlower(bone, bone >= 35 ? 0.4f : 0.35f);
    } else {
        TableHooks::outBoneAudio.CallIfSet(std::to_string(bone));
        tiles::Make(outCardPrefab.get(), outRoot.get(), std::to_string(bone));
    }
    if (auto* seat = GetComponent<PlayerNode>()) seat->SortCard();
}

void PlayerOutBone::OutToTable() {
    GameObject* spot = outRoot.get();
    // An empty spot means there is no pending discard; returning here keeps `bone` from being laid
    // a second time.
    if (!spot || spot->childCount() == 0) return;
    DestroyImmediate(spot->GetChild(0));
    AppendTableTile(DiscardRow(), bone, true);
}

// Clears both pairs of rows whatever playerNum is, since tiles may lie in rows chosen under an
// earlier count.
void PlayerOutBone::ClearTableCard() {
    tiles::DestroyChildrenNow(tableRoot.get());
    tiles::DestroyChildrenNow(flowerRoot.get());
    tiles::DestroyChildrenNow(twoPlayerTableRoot.get());
    tiles::DestroyChildrenNow(twoPlayerFlowerRoot.get());
    ClearExtraRows();
}

void PlayerOutBone::InitTableBones(const std::string& oldBones) {
    // Has to come before any tile is laid: the row chosen below and FlowerRow both depend on the
    // count.
    playerNum = CountSeatedBeside(gameObject());
    ClearTableCard();
    auto setLayouts = [this](bool on) {
        for (GameObject* row : {tableRoot.get(), twoPlayerTableRoot.get()}) {
            if (!row) continue;
            if (auto* grid = row->GetComponent<LayOoutGroupPlayer1>()) grid->SetEnabled(on);
        }
    };
    setLayouts(false);
    GameObject* row = playerNum == 2 && twoPlayerTableRoot ? twoPlayerTableRoot.get() : tableRoot.get();
    auto lay = [&](const std::string& entry) {
        auto code = tiles::ParseInt(entry);
        if (!code) {
            Log::Warning("discard entry skipped: \"" + entry + "\"");
            return;
        }
        if (IsFlower(*code)) AppendFlower(*code, *code >= 35 ? 0.45f : 0.4f);
        else AppendTableTile(row, *code, false);
    };
    // With way 5, "4=33=12" lays 4 and 12 in the discard row and 33 in the flower row; an entry
    // that is not a number is logged and the rest still go in.
    if (oldBones.find('=') != std::string::npos) {
        for (const std::string& entry : tiles::Split(oldBones, '=', false)) lay(entry);
    } else if (!oldBones.empty()) {
        auto code = tiles::ParseInt(oldBones);
        if (code) AppendTableTile(row, *code, false);
        else Log::Warning("discard entry skipped: \"" + oldBones + "\"");
    }
    setLayouts(true);
}

void PlayerOutBone1::OutToTable() {
    GameObject* spot = outRoot.get();
    if (!spot || spot->childCount() == 0) return;
    DestroyImmediate(spot->GetChild(0));
    GameObject* row = DiscardRow();
    if (!row) return;
    auto* grid = row->GetComponent<LayOoutGroupPlayer1>();
    if (grid) grid->SetEnabled(false);
    if (grid) {
        // Back into discard order before the new tile is appended.
        std::vector<GameObject*> children = row->Children();
        const int n = static_cast<int>(children.size());
        // Reverses the row: for tiles A B C, A goes to index 2, B to 1 and C to 0, giving C B A.
        for (int i = 0; i < n; ++i) children[i]->SetSiblingIndex(n - 1 - i);
    }
    AppendTableTile(row, bone, true);
    if (grid) grid->SetEnabled(true);
}

GameObject* PlayerOutBone2::DiscardRow() const {
    GameObject* first = tableRoot.get();
    // The count is taken before the new tile is added: with 12 tiles the 13th still goes to the
    // first row, with 13 the next one goes to the second, if that is set.
    if (first && first->childCount() > kFirstRowTiles - 1 && tableRoot2) return tableRoot2.get();
    return first;
}

void PlayerOutBone2::ClearExtraRows() { tiles::DestroyChildrenNow(tableRoot2.get()); }

void PlayerOutBone2::OutToTable() {
    GameObject* spot = outRoot.get();
    if (!spot || spot->childCount() == 0) return;
    DestroyImmediate(spot->GetChild(0));
    AppendTableTile(DiscardRow(), bone, true);
}

}  // namespace mj
