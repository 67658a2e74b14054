// PlayerBackCurrentGame: replays the game being played in an overlay canvas over the live table.
#pragma once

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"

namespace mj {

class PlayerBackCurrentGame : public Component {
public:
    Handle<GameObject> playerbackCanver;  // the replay canvas template (inactive)
    Handle<GameObject> overlay;           // the copy shown now, if any

    void Awake() override;
    // Downloads the current game (OnlineGameInfo::gamecode) and opens its replay over the table.
    void LoadGame();
    // Closes the overlay.
    void CloseOverlay();
};

}  // namespace mj
