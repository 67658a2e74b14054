/*
 * Start launches a coroutine that waits for the frame's end, calls EventSystem::Get and then
 * raises hooked.
 */
#include "table/base/game_scene_init.h"

#include "platform/ui/event_system.h"

namespace mj {

void GameSceneInit::Start() { StartCoroutine(Hook()); }

Task GameSceneInit::Hook() {
    co_await EndOfFrame();
    EventSystem::Get();
    hooked = true;
}

}  // namespace mj
