/*
 * Opens a replay of the current game over the table by copying an inactive canvas template once
 * the download has succeeded.
 */
#include "replay/player_back_current_game.h"

#include <string>

#include "platform/core/log.h"
#include "replay/replay_download.h"
#include "shared/online_game_info.h"

namespace mj {

void PlayerBackCurrentGame::Awake() {
    RegisterMethod("LoadGame", [this] { LoadGame(); });
}

void PlayerBackCurrentGame::LoadGame() {
    Handle<PlayerBackCurrentGame> self(this);
    // The download can outlast this component, so the callback holds a handle and checks it.
    StartCoroutine(DownloadReplay(std::to_string(OnlineGameInfo::gamecode.load()), {}, [self] {
        PlayerBackCurrentGame* me = self.get();
        GameObject* original = me ? me->playerbackCanver.get() : nullptr;
        if (!original) {
            Log::Warning("no replay canvas template");
            return;
        }
        // Runs only after a successful download, so a failed one leaves the overlay already open
        // untouched.
        me->CloseOverlay();
        GameObject* copy = Instantiate(original, nullptr);
        copy->SetActive(true);
        me->overlay = Handle<GameObject>(copy);
    }));
}

void PlayerBackCurrentGame::CloseOverlay() {
    // At once, so that the next copy's controller becomes the one replay.
    if (GameObject* o = overlay.get()) DestroyImmediate(o);
    overlay = {};
}

}  // namespace mj
