// Lobby social panels built in code: the agent and club home with its row templates and bind panel, the friend-room and AA-room list, the older room-list lobby, and the notice bar's marquee and pushed notice.
//
// Laid out in design pixels (1280x720) around the parent's centre, so the
// parent is the lobby Canvas. Each panel root covers the screen with a dim
// that takes the taps behind it and comes back hidden.
//
// Home panel, root "clubPanel" (HomeMessage, BindPanel on "bindPanel"):
//   box / header { agentObject { caption, btnBind }, nomalObject { btnFriendRooms,
//     btnAARooms, btnRoomSet, NomalUserList / NomalUserContent }, btnInvite, btnRoomHall }
//   box / roomRootList / roomRootContent       the rows of tabs 0 (agents), 1, 3, 4
//   box / roomDetailPanel { roomDetailList / roomDetailContent, CloseBtn, btnClearMessages }
//   box / tabs / tab0..tab4 (bottomTog), tab2 / newMsgRedTag
//   bindPanel { inputFile, btnBindUser, btnUnbindUser }, templates (hidden rows)
// Room list panel, root "RoomMessage" (AgentSet): agentScroll, EmptyImgqyr, EmptyImgppr, btnOK.
// Older room-list lobby, root "roomListPanel" (UIBuilder): roomNode0..2, histroyRoot, histroyDetaiRoot.
#pragma once

#include "platform/core/game_object.h"

namespace mj {

class HomeMessage;

// The home panel; `homeOut` gets its HomeMessage (for the share panel and the lobby's buttons).
GameObject* BuildAgentHomePanel(GameObject* parent, HomeMessage** homeOut = nullptr);
// The friend-room and AA-room list ("RoomMessage").
GameObject* BuildAgentSetPanel(GameObject* parent);
// The older room-list lobby ("roomListPanel").
GameObject* BuildRoomListPanel(GameObject* parent);
// The marquee (NoticeAni on "noticeText"), the pushed notice (NoticeMessage,
// "messagePanel") and CPload, placed in the lobby's notice bar. `barWidth` is
// the bar's width in design pixels.
void InstallNoticeBar(GameObject* noticeBar, float barWidth);

}  // namespace mj
