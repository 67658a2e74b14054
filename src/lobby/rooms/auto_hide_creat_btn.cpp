/*
 * Awake finds the button unless one is already set, so OnEnable only has to compare the agent id
 * with 0.
 */
#include "lobby/rooms/auto_hide_creat_btn.h"

#include "platform/core/game_object.h"
#include "shared/online_game_info.h"

namespace mj {

void AutoHideCreatBtn::Awake() {
    if (!btn && gameObject()) btn = gameObject()->FindDeep("btn");
}

void AutoHideCreatBtn::OnEnable() {
    if (GameObject* b = btn.get()) b->SetActive(OnlineGameInfo::agentid.load() > 0);
}

}  // namespace mj
