/*
 * Turns taps and drags on a tile into discard requests. Clicks arrive through a listener added in
 * Start, drags through the handler interface, and both end in SendOutBone. There sentThisTurn
 * compares the tile's own send mark with the turn counters that all tiles share. Since preBone is
 * shared too, raising one tile can lower another.
 */
#include "table/base/tap_majiang_2d.h"

#include "connection/records/table_requests.h"
#include "connection/socket/test_loom.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/event_system.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/tween.h"
#include "platform/data/wire.h"
#include "table/base/tile_util.h"

namespace mj {

Handle<GameObject> TapMajiang_2D::preBone;
bool TapMajiang_2D::isDrag = false;

unsigned long& TapMajiang_2D::TurnCounter() {
    static unsigned long counter = 0;
    return counter;
}

unsigned long& TapMajiang_2D::ShownInTurn() {
    static unsigned long shown = 0;
    return shown;
}

void TapMajiang_2D::NewTurn() { ++TurnCounter(); }

// Stores the same turn number plus one that SendOutBone stores in a tile, so the two marks can be
// compared directly.
void TapMajiang_2D::DiscardShown() { ShownInTurn() = TurnCounter() + 1; }

void TapMajiang_2D::ResetShared() {
    preBone.reset();
    isDrag = false;
    // The counter moves on instead of returning to zero, so a mark left on a surviving tile cannot
    // match a later turn.
    ++TurnCounter();
}

void TapMajiang_2D::Start() {
    auto* trigger = gameObject()->AddComponent<EventTrigger>();
    // The listener holds a handle, not a bare pointer, and does nothing once the tile is gone or
    // disabled.
    Handle<TapMajiang_2D> self(this);
    trigger->AddListener(PointerEventType::PointerClick, [self](PointerEventData& e) {
        if (TapMajiang_2D* tap = self.get(); tap && tap->isActiveAndEnabled()) tap->MyClick(e);
    });
}

bool TapMajiang_2D::AcceptsPointerEvent(PointerEventType type) const {
    if (type == PointerEventType::BeginDrag || type == PointerEventType::Drag || type == PointerEventType::EndDrag)
        return useDrag;
    return false;
}

bool TapMajiang_2D::sentThisTurn() const {
    // The added one keeps 0 free for "not sent". With the counter at 5 a send stores 6; after
    // NewTurn the test expects 7, so the tile is free again.
    if (sentInTurn_ != TurnCounter() + 1) return false;
    if (ShownInTurn() == sentInTurn_) return true;
    return Time::time() - sentAt_ < kResendSeconds;
}

void TapMajiang_2D::SendOutBone() {
    if (sentThisTurn()) {
        Log::Info("出牌已发送：" + gameObject()->name());
        return;
    }
    auto code = tiles::ParseInt(gameObject()->name());
    if (!code) {
        Log::Warning("not a tile code: " + gameObject()->name());
        return;
    }
    // Returning before the send mark is set leaves the tile free to try again.
    if (!TestLoom::_instance) return;
    responeUserOutBone out;
    out.boneVal = *code;
    TestLoom::_instance->SocketSendMessage(wire::Line(out));
    sentInTurn_ = TurnCounter() + 1;
    sentAt_ = Time::time();
    if (preBone == gameObject()) preBone.reset();
}

void TapMajiang_2D::MyClick(PointerEventData& /*data*/) {
    GameObject* tile = gameObject();
    if (preBone == tile) {
        Log::Info("双击出牌：" + tile->name());
        // A second tap while the tile is still moving only restarts the raise; the discard needs
        // the tile to stand exactly at kRaisedY.
        if (tile->localPosition().y != kRaisedY) {
            Tweens::MoveLocalY(tile, kRaisedY, kMoveSeconds);
        } else {
            SendOutBone();
            // Leaves early so that the assignment at the end does not mark the tile as raised
            // again after SendOutBone cleared it.
            return;
        }
    } else {
        Tweens::MoveLocalY(tile, kRaisedY, kMoveSeconds);
        if (GameObject* before = preBone.get()) Tweens::MoveLocalY(before, kRestY, kMoveSeconds);
    }
    preBone = Handle<GameObject>(tile);
}

void TapMajiang_2D::OnBeginDrag(PointerEventData& eventData) {
    if (!useDrag) return;
    preBone.reset();
    isDrag = true;
    if (GameObject* parent = gameObject()->parent()) {
        // An enabled grid would place the tile back in its cell; OnEndDrag switches it on again.
        if (auto* grid = parent->GetComponentInParent<GridLayoutGroup>()) grid->SetEnabled(false);
    }
    SetDraggedPosition(eventData);
}

void TapMajiang_2D::OnDrag(PointerEventData& eventData) {
    if (!useDrag) return;
    isDrag = true;
    SetDraggedPosition(eventData);
}

void TapMajiang_2D::OnEndDrag(PointerEventData& eventData) {
    if (!useDrag) return;
    isDrag = false;
    SetDraggedPosition(eventData);
    // A raise or drop begun by an earlier tap must not keep moving the tile after release.
    Tweens::KillAll(gameObject());
    if (GameObject* parent = gameObject()->parent()) {
        if (auto* grid = parent->GetComponentInParent<GridLayoutGroup>()) grid->SetEnabled(true);
    }
    // Strictly above the quarter: on a screen 720 high, a release at 180 sends nothing and one at
    // 181 discards.
    if (eventData.position.y > 0.25f * static_cast<float>(Screen::height())) {
        Log::Info("拖拽出牌：" + gameObject()->name());
        SendOutBone();
    }
    preBone.reset();
}

void TapMajiang_2D::SetDraggedPosition(PointerEventData& eventData) {
    Vec3 world;
    if (RectTransformUtility::ScreenPointToWorldPointInRectangle(gameObject(), eventData.position, world)) {
        gameObject()->SetPosition(world);
    }
}

}  // namespace mj
