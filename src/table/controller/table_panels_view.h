// Scene builder of the table's panels: hand results, circle end, continue, forced-leave and buy-mouth panels, the table buttons and the sound players.
#pragma once

#include "platform/core/game_object.h"

namespace mj {

class UIManager;

// Builds the panels under `canvas` and hands them to `manager`'s fields; call
// it after the seats are built (the circle end reads their score texts).
// Panels (inactive until shown): "resultPanel" (hu and buy-mouth rows),
// "tuidaohuResultPanel", "gameEndPanel" (ShowGameEnd), "circleEndPanel"
// (CircleEndPanel), "continuePanel" (ContinueRoomFuc), "quitPanel",
// "maizuiPanel" (MaiZuiFuc), "leavePanel", "settingPanel" (SettingInit, toggles
// "bgmToggle", "audioToggle", "femaleToggle", "maleToggle"). Buttons: the bar
// "tableButtons" (settings, leave, doubt), "resultToggleBtn"
// (ResultToggleBtn), and "readyBtn" / "earlyReadyBtn" when the scene has none.
// Objects "TableSounds" (the sound singletons with the shipped clips) and
// "TableActions" (ClickUIAction, SendLocinfo).
// The panels are built into the panel layer (TablePanelLayer).
void BuildTablePanels(GameObject* canvas, UIManager& manager, bool ipad);

}  // namespace mj
