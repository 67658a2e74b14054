// The client's scenes: registration of every scene builder by name.
#pragma once

namespace mj {

class SceneManager;

// Registers the scenes the client can load; a name already registered keeps its builder.
void RegisterClientScenes(SceneManager& scenes);

// A stand-in for the lobby until the real one is built: the felt, a title,
// a row of tiles, every tile face, a button, a name field and a toggle.
void BuildPlaceholderLobby();

}  // namespace mj
