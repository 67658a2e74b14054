/*
 * Matches each concealed-kong code to the next meld slot that shows backs at both ends, and swaps
 * the fifth tile there for a face tile.
 */
#include "table/seats/show_anbone.h"

#include "table/base/tile_util.h"
#include "table/seats/player_pg.h"

namespace mj {

void ShowAnbone::ShowAnBone(const std::vector<int>& bones) {
    std::size_t cursor = 0;
    for (int code : bones) {
        // Resuming after the last matched slot keeps two codes off the same kong; a code without a
        // match leaves the cursor where it was.
        for (std::size_t i = cursor; i < pgRoots.size(); ++i) {
            GameObject* slot = pgRoots[i].get();
            if (!slot || slot->childCount() < 5) continue;
            GameObject* first = tiles::FirstChild(slot);
            GameObject* last = tiles::LastChild(slot);
            if (first->name() != PlayerPG::kBackCopyName || last->name() != PlayerPG::kBackCopyName) continue;
            DestroyImmediate(slot->GetChild(4));
            tiles::Make(bonePrefab.get(), slot, std::to_string(code));
            cursor = i + 1;
            break;
        }
    }
}

}  // namespace mj
