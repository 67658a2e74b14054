/*
 * Puts the winning hand face up on the winner's seat as soon as the win message arrives. ShowHu
 * empties the concealed rows and fills the result row and the separate winning-tile slot from the
 * message; the left seat's override runs it first and then corrects the row's place.
 * ClearResultCard empties both shown places later, at the end of the frame.
 */
#include "table/seats/player_show_hu.h"

#include "platform/core/log.h"
#include "table/base/table_hooks.h"
#include "table/base/tile_util.h"
#include "table/seats/player_node.h"
#include "table/seats/player_out_bone.h"
#include "table/seats/player_pg.h"
#include "table/seats/player_result.h"

namespace mj {

void PlayerShowHu::ShowHu(const ShowUserHu& showHU) {
    if (auto* pg = GetComponent<PlayerPG>()) {
        if (GameObject* fx = pg->huFX.get()) fx->SetActive(true);
    }
    TableHooks::pgAudio.CallIfSet(showHU.frompos == showHU.pos ? "PlayZiMoHu" : "PlayHu");
    if (auto* out = GetComponent<PlayerOutBone>()) out->OutToTable();
    tiles::DestroyChildrenNow(handRoot.get());
    tiles::DestroyChildrenNow(resultRoot.get());
    tiles::DestroyChildrenNow(fetchRoot.get());
    GameObject* row = resultRoot.get();
    // The hand row may have moved during play, so the shown row copies its present place.
    if (row && handRoot) row->SetLocalPosition(handRoot->localPosition());
    for (const std::string& code : tiles::Codes(showHU.huarr.value_or(""), tiles::kMaxHandTiles, "winning hand"))
        tiles::Make(cardPrefab.get(), row, code);
    if (showHU.boneVal != 0) tiles::Make(cardPrefab.get(), resultfetchRoot.get(), std::to_string(showHU.boneVal));
    auto* self = GetComponent<PlayerNode>();
    for (PlayerNode* seat : PlayerNode::SeatsBeside(gameObject())) {
        if (!seat || seat == self || (self && seat->pos == self->pos)) continue;
        if (GameObject* tile = tiles::FirstChild(seat->outRoot.get())) DestroyImmediate(tile);
    }
}

void PlayerShowHu::ClearResultCard() { StartCoroutine(ClearAtEndOfFrame()); }

Task PlayerShowHu::ClearAtEndOfFrame() {
    co_await EndOfFrame();
    tiles::DestroyChildrenNow(resultRoot.get());
    tiles::DestroyChildrenNow(resultfetchRoot.get());
}

void PlayerShowHu3::ShowHu(const ShowUserHu& showHU) {
    PlayerShowHu::ShowHu(showHU);
    const int melds = FilledSlots(pushList);
    // Replaces the place the base call copied from the hand: two melds give y = kY[2] = -142.
    // Other counts would index outside kY, so the copied place stays.
    if (GameObject* row = resultRoot.get(); row && melds >= 0 && melds <= 4) row->SetLocalPosition({kX, kY[melds], 0});
}

}  // namespace mj
