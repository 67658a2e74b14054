// Room panels: builds the lobby's create-room panel and join-room keypad in code, with their components wired.
//
// Both panels are laid out in design pixels (1280x720) around their parent's
// centre, so the parent is a Canvas object or a full-screen object under one.
// Each root covers the screen with a dim layer that takes the taps behind the
// window. The roots come back active; the lobby hides them until opened.
//
// Create-room panel, root "creatRoomPanel_deactive" (CreatRoomFuc,
// SwitchPlayersNumber, DaiKAiFangToggle, AutoHideCreatBtn, UpdateCreatRoomPanel):
//   window / titleBar / title, and window / btnClose (hides the panel)
//   rows, each a ToggleGroup named after its CreatRoomFuc group, toggles named
//   after their values:
//     maxUsers: fourPlayerToggle (4), threePlayerToggle (3), twoPlayerToggle (2)
//     pays:     pay1, pay2, pay4 (1, 2, 4), each picture "juImage" showing
//               1圈/2圈/1将 for four players and 4局/8局/16局 for fewer
//     ways:     way1 推倒胡, way3 买嘴, way4 一二四, way5 小花, way6 小包子
//     locs:     loc1 不需定位 (1), loc2 需要定位 (2)
//     roomways: roomway1 普通房 (1), roomway4 AA房 (4), roomway3 好友房 (3)
//   daiKaiRow (shown to agents, AutoHideCreatBtn; at the end of the roomways
//     row) / daiKaiFangToggle: the open-for-others switch, the last "roomways"
//     entry with value 2
//   SetBtn 创建房间 and createBtn 代开房间 (CreatRoom), btnCreatSimple 快速开房
//     (CreatRoomSimple)
//   creatPiPei (hidden) / ppcodeInput / Text (JudgeNum on the input's end edit)
//   roomList (RoomInfoCenter, CreatRoomUI) / roomroot, and the template roomBtn (hidden)
//
// Join-room panel, root "joinRoomPanel" (JoinRoomFuc):
//   window / titleBar / title, btnClose (hides the panel and clears the code), hint
//   codeTexts / code0..code3, each a box with its Text
//   keypad / btn0..btn9 (OnInputCode with the digit), btnReset (ClearAllCode),
//   btnDelete (DeleteLastCode)
#pragma once

#include "platform/core/game_object.h"

namespace mj {

// The create-room panel under `parent`.
GameObject* BuildCreateRoomPanel(GameObject* parent);
// The join-room panel with its number keypad under `parent`.
GameObject* BuildJoinRoomPanel(GameObject* parent);

}  // namespace mj
