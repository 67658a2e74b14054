// The table scenes as the client runs them: the table itself, its status line, chat, location panel, voice button and replay overlay.
#pragma once

#include "platform/core/game_object.h"

namespace mj {

class PlayerBackCurrentGame;

// Builds "game" (16:9) or "game_ipad" (4:3) into the active scene; returns its canvas.
GameObject* BuildTableScene(bool ipad);

// The press-and-hold voice button with its recording panel and progress ring, on `canvas`.
GameObject* BuildVoiceButton(GameObject* canvas, bool ipad);

// The button that replays the game being played over the table (`launcher`'s LoadGame).
GameObject* BuildReplayButton(GameObject* canvas, PlayerBackCurrentGame* launcher);

}  // namespace mj
