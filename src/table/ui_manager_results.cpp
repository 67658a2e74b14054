// The hand result panels and the circle end of the table controller.
#include "table/ui_manager.h"

#include "shared/online_game_info.h"

namespace mj {

Task UIManager::ShowResultPanel(OnGameEnd end) {
    co_await WaitForSeconds(kResultDelay);
    if (GameObject* b = resultToggleBtn.get()) b->SetActive(true);
    GameObject* panel = end.roomway == 1 ? tuidaohuResultPanel.get() : resultPanel.get();
    if (panel) panel->SetActive(true);
}

Task UIManager::ShowCircleEnd() {
    co_await WaitForSeconds(kCircleEndDelay);
    OnlineGameInfo::isOnRoomCircleEnd = true;
    if (GameObject* p = circleEndPanel.get()) p->SetActive(true);
}

void UIManager::SetValue() {}
void UIManager::SetValueZui() {}
void UIManager::SetValueTuidaohu() {}

}  // namespace mj
