/*
 * Takes the tiles of a 3D table through a round: Init clones them, SortMajiang stacks them into
 * walls in ring order, the DealMajiang coroutine hands them out, PlayerGetCard draws and PlayOut
 * discards. Where a tile is follows from its parent object, so the child count of a wall or hand
 * tells what it holds. Init has to come before a deal and a deal before a draw, because the end of
 * the deal sets lastDirTransform, the wall GetCard takes from.
 */
#include "devtools/table3d/majiang_ani_controller.h"

#include <algorithm>
#include <utility>

#include "devtools/table3d/ma_jiang.h"
#include "devtools/table3d/player_out_grid.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/scene3d/transform3d.h"
#include "platform/scene3d/tween3d.h"

namespace mj {

MajiangAniController* MajiangAniController::_instance = nullptr;

namespace {

// The remainder of a negative value is negative in C++, so n is added before the second one:
// Wrap(-1, 136) gives 135.
int Wrap(int value, int n) { return ((value % n) + n) % n; }

const glm::quat kFlat{1, 0, 0, 0};

}  // namespace

void MajiangAniController::Awake() {
    if (!_instance) _instance = this;
}

void MajiangAniController::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void MajiangAniController::Init() {
    if (!majiangPrefab || !tableRoot) {
        Log::Error("MajiangAniController: no tile template or table root");
        return;
    }
    // a second Init replaces the tiles instead of adding 136 more to the ring
    StopDeal();
    for (GameObject* tile : majiangList) {
        if (tile && !tile->IsDestroyed()) DestroyImmediate(tile);
    }
    majiangList.clear();
    majiangScriptList.clear();
    // Makes GetCard refuse to draw until the next deal has chosen a wall.
    lastDirTransform = nullptr;
    for (int i = 0; i < kTileCount; ++i) {
        GameObject* tile = Instantiate(majiangPrefab, tableRoot);
        Transform3D::Of(tile)->localPosition = glm::vec3(0.0f);
        majiangList.push_back(tile);
        majiangScriptList.push_back(tile->GetComponent<MaJiang>());
    }
}

// Fills each wall column by column, both layers of a column first: with the default sizes tiles 0
// and 1 share column 0, tile 2 starts column 1, and tile 34 starts the second wall. The deal
// counts through majiangList in this same order.
void MajiangAniController::SortMajiang() {
    std::size_t counter = 0;
    const glm::quat tilt = Transform3D::FromEuler({1, 1, 1});
    for (GameObject* wall : directions) {
        if (!wall) continue;
        Transform3D::Of(wall);
        for (int j = 0; j < majiangLen; ++j) {
            for (int k = 0; k < majiangHeight; ++k) {
                if (counter >= majiangList.size()) return;
                GameObject* tile = majiangList[counter++];
                Tweens::KillAll(tile);
                SetParent3D(tile, wall, false);
                Transform3D* t = Transform3D::Of(tile);
                t->localScale = glm::vec3(1.0f);
                t->localRotation = tilt;
                t->localPosition = {lenScale * j, -heightScale * k, 0.0f};
            }
        }
    }
}

// The tiles stay in majiangList, so SortMajiang can stack them again without another Init.
void MajiangAniController::HideAllCard() {
    StopDeal();
    for (GameObject* tile : majiangList) {
        if (!tile || tile->IsDestroyed()) continue;
        Tweens::KillAll(tile);
        SetParent3D(tile, tableRoot, true);
        Transform3D::Of(tile)->localPosition = glm::vec3(0.0f);
    }
}

// A stopped coroutine never reaches its own last lines, so the flag is cleared here; draws still
// waiting for that deal are dropped.
void MajiangAniController::StopDeal() {
    StopCoroutine(deal_);
    dealing_ = false;
    drawsAfterDeal_ = 0;
}

void MajiangAniController::Deal() {
    StopDeal();
    deal_ = StartCoroutine(DealMajiang());
}

GameObject* MajiangAniController::Hand(int seat) const {
    if (seat < 0 || seat >= static_cast<int>(playerPositionList.size())) return nullptr;
    return playerPositionList[seat];
}

void MajiangAniController::GiveTile(int seat, GameObject* tile, float x, int handPosition, bool animate) {
    GameObject* hand = Hand(seat);
    if (!hand || !tile) {
        Log::Error("MajiangAniController: no hand root for seat " + std::to_string(seat));
        return;
    }
    // A tween left from an earlier move would pull the tile away from its new place.
    Tweens::KillAll(tile);
    SetParent3D(tile, hand, true);
    Transform3D* t = Transform3D::Of(tile);
    if (!animate) {
        t->localPosition = {x, 0, 0};
        t->localRotation = kFlat;
        return;
    }
    // The own hand appears at once with the faces of playerCards; the other seats' tiles keep
    // their face and rise into place.
    if (seat == 0) {
        t->localPosition = {x, 0, 0};
        t->localRotation = kFlat;
        if (handPosition >= 0 && handPosition < static_cast<int>(playerCards.size())) {
            if (auto* m = tile->GetComponent<MaJiang>()) m->ChangeModel(playerCards[handPosition]);
        } else {
            Log::Error("MajiangAniController: no face for hand position " + std::to_string(handPosition));
        }
        return;
    }
    t->localPosition = {x, -0.474f, 0};
    t->SetLocalEuler({90, 0, 0});
    Tweens3D::MoveLocal(tile, {x, 0, 0}, 0.5f);
    Tweens3D::RotateLocal(tile, kFlat, 0.5f);
}

// Deals 53 tiles. Starting from index 0, three rounds of four tiles per seat use 0 to 47, the
// first seat then gets 48 and 52, and the others get 49, 50 and 51. Indexes wrap at kTileCount,
// hence the size check at the top.
Task MajiangAniController::DealMajiang() {
    if (static_cast<int>(majiangList.size()) < kTileCount) {
        Log::Error("MajiangAniController: the tiles are not made (Init)");
        co_return;
    }
    dealing_ = true;
    int n = Wrap(fromMajiangIndex, kTileCount);
    const int d = Wrap(fromPlayerIndex, 4);
    for (int a = 0; a < 3; ++a) {
        for (int s = 0; s < 4; ++s) {
            const int seat = (d + s) % 4;
            for (int f = 4 * a; f < 4 * a + 4; ++f) {
                GiveTile(seat, majiangList[n], kHandStep * f, f, true);
                n = (n + 1) % kTileCount;
            }
            co_await WaitForSeconds(dealDelayTime);
        }
    }
    GiveTile(d, majiangList[n], 4.8f, 12, false);
    co_await WaitForSeconds(dealDelayTime);
    GiveTile(d, majiangList[(n + 4) % kTileCount], 5.2f, 13, false);
    co_await WaitForSeconds(dealDelayTime);
    for (int s = 1; s < 4; ++s) {
        GiveTile((d + s) % 4, majiangList[(n + s) % kTileCount], 4.8f, 12, false);
        co_await WaitForSeconds(dealDelayTime);
    }
    // The next undealt tile, number 53 in that example, marks the wall where drawing begins. A
    // wall holds 34 by default, fewer than the 53 dealt just before this tile, so it is its wall's
    // first child.
    GameObject* first = majiangList[(n + 5) % kTileCount];
    first->SetName("firstcard");
    lastDirTransform = first->parent();
    Log::Info("lastDirTransform=======================" + (lastDirTransform ? lastDirTransform->name() : std::string()));
    // Has to be false before the waiting draws are made, or PlayerGetCard would only count them
    // again.
    dealing_ = false;
    // the wall to draw from is known only now
    for (int pending = std::exchange(drawsAfterDeal_, 0); pending > 0; --pending) PlayerGetCard();
}

GameObject* MajiangAniController::GetCard() {
    auto it = std::find(directions.begin(), directions.end(), lastDirTransform);
    if (!lastDirTransform || it == directions.end() || directions.empty()) {
        Log::Error("GetCard: no wall to draw from (deal first)");
        return nullptr;
    }
    dirIndex = static_cast<int>(it - directions.begin());
    // An empty wall passes the draw on to the next one in the ring, the last wall to the first.
    // Only one step is tried: if that wall is empty too, nothing is drawn.
    if (lastDirTransform->childCount() == 0) {
        dirIndex = (dirIndex + 1) % static_cast<int>(directions.size());
        lastDirTransform = directions[dirIndex];
        if (!lastDirTransform || lastDirTransform->childCount() == 0) {
            Log::Error("牌全部发完，，，，，请检查逻辑！！！！！！！！！！");
            return nullptr;
        }
    }
    GameObject* tile = lastDirTransform->GetChild(0);
    SetParent3D(tile, nullptr, true);
    return tile;
}

void MajiangAniController::PlayerGetCard() {
    if (dealing_) {
        ++drawsAfterDeal_;
        return;
    }
    GameObject* hand = Hand(player_getcard);
    if (!hand) {
        Log::Error("PlayerGetCard: no seat " + std::to_string(player_getcard));
        return;
    }
    // An empty hand is refused as well, since index 0 is not below a count of 0. The index is only
    // checked; the drawn tile goes to the end.
    if (player_insertIndex >= hand->childCount()) {
        Log::Error("插入的位置不对！！插入的长度必须小于childcount的长度");
        return;
    }
    GameObject* tile = GetCard();
    if (!tile) return;
    Tweens::KillAll(tile);
    Tweens3D::MoveY(tile, Transform3D::Of(tile)->position().y + 1.0f, 0.5f);
    SetParent3D(tile, hand, true);
    tile->SetAsLastSibling();
    // The count includes the new tile, which leaves one step free before it: joining 13 tiles that
    // end at 4.8, it goes to 5.6 and not 5.2.
    const int n = hand->childCount();
    Tweens3D::MoveLocal(tile, {kHandStep * n, 0, 0}, 1.0f).SetDelay(1.0f);
    Tweens3D::RotateLocal(tile, glm::vec3(1, 1, 1), 0.5f).SetDelay(2.0f);
}

void MajiangAniController::PlayerGetCard(int /*player*/, int /*insertIndex*/) { GetCard(); }

void MajiangAniController::PlayOut(PlayerOutGrid* outgrid, GameObject* card) {
    if (!outgrid || !card) {
        Log::Error("PlayOut: no grid or no tile");
        return;
    }
    currentPlayOutCard = card;
    outgrid->PlayOutCard(card);
    // Runs after the grid has taken the tile as its child, so the hand closes up without it.
    UpdateCards(outgrid);
}

void MajiangAniController::PlayOut() {
    Log::Error("PlayOutCard");
    PlayOut(currentPlayOutGrid, currentPlayOutCard);
}

// The grid's index in outGrid gives the seat. Child k slides to kHandStep * k along x: once child
// 5 has left, the next tile moves from 2.4 to 2.0.
void MajiangAniController::UpdateCards(PlayerOutGrid* outgrid) {
    for (std::size_t seat = 0; seat < outGrid.size(); ++seat) {
        if (outGrid[seat] != outgrid) continue;
        GameObject* hand = Hand(static_cast<int>(seat));
        if (!hand) continue;
        for (int k = 0; k < hand->childCount(); ++k) {
            Tweens3D::MoveLocalAxis(hand->GetChild(k), 0, kHandStep * k, 0.3f);
        }
    }
}

}  // namespace mj
