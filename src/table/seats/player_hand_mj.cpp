/*
 * Saves the hand row's local position at start and restores it whenever GameCore's game-start
 * event fires. The listener goes through a handle, so a destroyed row is skipped, and OnDestroy
 * unregisters only if the same GameCore still exists.
 */
#include "table/seats/player_hand_mj.h"

#include "platform/core/game_object.h"
#include "table/seats/game_core.h"

namespace mj {

void PlayerHandMJ::Start() {
    startPosition = gameObject()->localPosition();
    if (GameCore* core = GameCore::_instance) {
        Handle<PlayerHandMJ> self(this);
        listener_ = core->onGameStartEvent.AddListener([self] {
            if (PlayerHandMJ* hand = self.get()) hand->SetStartPosition();
        });
        core_ = Handle<GameCore>(core);
    }
}

void PlayerHandMJ::OnDestroy() {
    if (GameCore* core = core_.get()) core->onGameStartEvent.RemoveListener(listener_);
}

void PlayerHandMJ::SetStartPosition() { gameObject()->SetLocalPosition(startPosition); }

}  // namespace mj
