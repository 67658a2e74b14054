#include "connection/startup/scene_loader.h"

#include <cmath>

#include "connection/popups/popup_message.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"

namespace mj {

bool SceneLoader::IsIpad(int width, int height) {
    if (height == 0) return false;
    float ratio = static_cast<float>(width) / static_cast<float>(height);
    double rounded = std::nearbyint(static_cast<double>(ratio) * 1000.0) / 1000.0;  // ties to even
    return rounded <= 1.333;
}

bool SceneLoader::IsIpad() { return IsIpad(Screen::width(), Screen::height()); }

void SceneLoader::Load(const std::string& name) {
    if (PopupMessage* popup = PopupMessage::_instance) popup->ShowLoadingPanel();
    Engine::Get().scenes().LoadScene(name);
}

void SceneLoader::LoadLobby() { Load("roomMenu"); }
void SceneLoader::LoadGameScene() { Load(IsIpad() ? "game_ipad" : "game"); }
void SceneLoader::LoadPlayBack() { Load(IsIpad() ? "playback_ipad" : "playback"); }

bool SceneLoader::AtTable() {
    Engine* engine = Engine::Current();
    if (!engine) return false;
    const std::string& active = engine->scenes().activeSceneName();
    return active == "game" || active == "game_ipad";
}

}  // namespace mj
