// The replay scenes "playback" and "playback_ipad", and the replay canvas that the table opens over a live game.
#pragma once

#include "platform/core/game_object.h"
#include "table/seats/seat_view.h"

namespace mj {

class PlaybackManager;

// The replay table under `parent`: PlaybackManager with four seats built as
// the live table's (each with a PlayBackNode beside its PlayerNode), plates,
// the room texts, the step controls and the replay's own discard marker.
// `overlay`: its close button destroys the copy instead of loading the lobby.
GameObject* BuildReplayTable(GameObject* parent, TableShape shape, bool overlay);

// The whole replay scene into the active scene; returns its canvas.
GameObject* BuildPlaybackScene(bool ipad);

// The inactive replay canvas template (its own canvas over the live table)
// under `parent`, for PlayerBackCurrentGame.
GameObject* BuildReplayOverlayTemplate(GameObject* parent, TableShape shape);

}  // namespace mj
