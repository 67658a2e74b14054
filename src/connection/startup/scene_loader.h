// SceneLoader: loads the lobby, table and replay scenes, picking the iPad variants by screen shape.
#pragma once

#include <string>

namespace mj {

class SceneLoader {
public:
    // Width / height (single precision) rounded to 3 places, ties to even, is at most 1.333.
    static bool IsIpad();
    static bool IsIpad(int width, int height);

    // Each shows the popup's loading panel, then loads at the end of the frame.
    static void LoadLobby();      // "roomMenu"
    static void LoadGameScene();  // "game_ipad" on an iPad-shaped screen, else "game"
    static void LoadPlayBack();   // "playback_ipad" on an iPad-shaped screen, else "playback"

    // The table scene is active ("game" or "game_ipad").
    static bool AtTable();

private:
    static void Load(const std::string& name);
};

}  // namespace mj
