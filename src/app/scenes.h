// The client's scenes: registration of every scene builder by name.
#pragma once

namespace mj {

class SceneManager;

// Registers the scenes the client can load, the start scene "roomMenu" first,
// then "game", "game_ipad", "playback", "playback_ipad" and "sample"; a name
// already registered keeps its builder.
void RegisterClientScenes(SceneManager& scenes);

// The scene "sample": the felt, a title, a row of tiles, every tile face, a
// button, a name field and a toggle.
void BuildPlaceholderLobby();

}  // namespace mj
