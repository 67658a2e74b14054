/*
 * Puts a drawn tile into the seat's slot and plays the draw sound and shadow flight. FetchCard
 * makes the tile, moves it on to the hand when the row holds 12, and then sends the shadow to the
 * slot; SetFetchToHand does that move and can also be called on its own. Start has to save the
 * shadow's position before the first draw, because each flight ends by putting the shadow back
 * there.
 */
#include "table/seats/player_fetch_card.h"

#include "platform/core/log.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/tween.h"
#include "shared/online_game_info.h"
#include "table/base/ma_jiang_2d.h"
#include "table/base/table_hooks.h"
#include "table/base/tap_majiang_2d.h"
#include "table/base/tile_util.h"
#include "table/seats/player_node.h"

namespace mj {

void PlayerFetchCard::Start() {
    if (GameObject* shadow = cardShadow.get()) shadowPosition = shadow->position();
}

GameObject* PlayerFetchCard::HandRow() const {
    GameObject* seat = gameObject();
    GameObject* first = tiles::FirstChild(seat);
    if (first && first->name() == "hand_root") return first;
    return seat->childCount() > 1 ? seat->GetChild(1) : nullptr;
}

void PlayerFetchCard::FetchCard(int boneVal) {
    // Only a draw by the own seat, matched by server position, opens a new turn for TapMajiang_2D.
    if (auto* seat = GetComponent<PlayerNode>(); seat && seat->pos == OnlineGameInfo::pos) TapMajiang_2D::NewTurn();
    GameObject* slot = fetchRoot.get();
    GameObject* tile = tiles::Make(cardPrefab.get(), slot);
    if (tile && boneVal != -1) {
        if (auto* face = tile->GetComponent<MaJiang_2D>()) face->SetValue(std::to_string(boneVal));
        else Log::Warning("FetchCard没有MaJiang_2D");
    }
    auto* grid = slot ? slot->GetComponent<GridLayoutGroup>() : nullptr;
    if (grid) {
        if (!grid->enabled()) Log::Error("发现问题！！！！！！！！！");
        grid->SetEnabled(true);
    }
    GameObject* hand = HandRow();
    // The new tile is still in the slot here, so a row of 12 becomes 13 after the move and is then
    // sorted.
    if (hand && hand->childCount() == 12) {
        SetFetchToHand();
        if (auto* seat = GetComponent<PlayerNode>()) seat->SortCard();
    }
    if (GameObject* shadow = cardShadow.get()) {
        shadow->SetActive(true);
        TableHooks::pgAudio.CallIfSet("PlayCatch");
        Handle<GameObject> shadowHandle(shadow);
        // The callback runs 0.3 s later, so it keeps a copy of the home position and looks the
        // shadow up again in case it was destroyed meanwhile.
        Vec3 home = shadowPosition;
        Vec3 target = slot ? slot->position() : shadow->position();
        Tweens::Move(shadow, target, kShadowSeconds).OnComplete([shadowHandle, home] {
            if (GameObject* s = shadowHandle.get()) {
                s->SetActive(false);
                s->SetPosition(home);
            }
        });
    } else {
        TableHooks::pgAudio.CallIfSet("PlayCatch");
    }
}

void PlayerFetchCard::SetFetchToHand() {
    GameObject* slot = fetchRoot.get();
    GameObject* tile = tiles::FirstChild(slot);
    if (!tile) return;
    auto* seat = GetComponent<PlayerNode>();
    GameObject* hand = seat ? seat->handCardRoot.get() : HandRow();
    if (!hand) return;
    tile->SetParent(hand, false);
    tile->SetLocalScale(1.0f);
}

}  // namespace mj
