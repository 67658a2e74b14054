/*
 * Turns a tap on one of the player's own 3D tiles into a short bump while a game runs, or
 * otherwise into a play onto the first discard grid.
 */
#include "devtools/table3d/tap_majiang.h"

#include "devtools/table3d/ma_jiang.h"
#include "devtools/table3d/majiang_ani_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/scene3d/tap_surface3d.h"
#include "platform/scene3d/tween3d.h"
#include "table/seats/game_core.h"

namespace mj {

void TapMajiang::Start() {
    if (TapSurface3D* surface = TapSurface3D::Current()) {
        listener_ = surface->AddListener([this](GameObject* o) { OnTap(o); });
    }
}

// The listener captures `this`, so it has to go before the component does. The surface is looked
// up again here, and a `listener_` of 0 stands for not listening.
void TapMajiang::OnDestroy() {
    if (TapSurface3D* surface = TapSurface3D::Current(); surface && listener_) surface->RemoveListener(listener_);
    listener_ = 0;
}

void TapMajiang::OnTap(GameObject* tap) {
    if (!tap || tap->IsDestroyed()) return;
    auto* tile = tap->GetComponent<MaJiang>();
    if (!tile || !tile->IsMaster() || !tapCooled) return;
    Log::Info(tap->name() + "====parent======" + tap->parent()->name());
    const int state = GameCore::_instance ? GameCore::_instance->gameState : 0;
    if (state != 0) {
        // The second tween waits out the 0.2 s of the first; without the delay both would move the
        // same axis at once.
        Tweens3D::MoveLocalAxis(tap, 2, -0.2f, 0.2f);
        Tweens3D::MoveLocalAxis(tap, 2, 0.0f, 0.2f).SetDelay(0.2f);
        return;
    }
    MajiangAniController* controller = MajiangAniController::_instance;
    if (!controller || controller->outGrid.empty()) {
        Log::Error("TapMajiang: no table to play out on");
        return;
    }
    controller->PlayOut(controller->outGrid[0], tap);
    Log::Info("出牌！！！！！！！！！！！！");
}

}  // namespace mj
