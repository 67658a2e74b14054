/*
 * Opens the result panel that fits the room's rule set, then decides separately on the circle-end
 * panel, so both can open from one press. A rule set outside 1 to 6 opens no result panel.
 */
#include "table/panels/result_toggle_btn.h"

#include "platform/core/log.h"
#include "shared/online_game_info.h"

namespace mj {

void ResultToggleBtn::Awake() { RegisterMethod("TogglePanel", std::function<void()>([this] { TogglePanel(); })); }

void ResultToggleBtn::TogglePanel() {
    int roomway = OnlineGameInfo::roomway.load();
    Log::Info(std::to_string(roomway));
    GameObject* panel = nullptr;
    switch (roomway) {
        case 1: panel = tuidaohuResultPanel.get(); break;
        case 2:
        case 3: panel = huPanel.get(); break;
        case 4: panel = sjzPanel.get(); break;
        case 5: panel = xiaohuaPanel.get(); break;
        case 6: panel = xiaobaoziPanel.get(); break;
        default: break;
    }
    if (panel) panel->SetActive(true);
    GameObject* btn = circleEndBtn.get();
    // activeInHierarchy also needs the button's parents to be active, so a hidden parent keeps the
    // circle-end panel closed.
    if (OnlineGameInfo::isOnRoomCircleEnd.load() && btn && btn->activeInHierarchy()) {
        if (GameObject* c = circleEndPanel.get()) c->SetActive(true);
    }
}

}  // namespace mj
