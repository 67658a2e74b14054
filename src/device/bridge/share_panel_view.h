// Share panels built in code: the room-share panel of the club home and the lobby's invitation, screenshot and ticket panel.
//
// Room-share panel, root "sharePanel": box / roomHead (the invitation head of
// the current room, set when shown), btnShareWx (ShareRoomID), btnCopy
// (CopyRoomID), btnXianliao (ShareRoomIDForXL), btnSheet
// (NativeAndroidRoomSharing). Invitation panel, root "invitePanel": rows of
// download invitations (btnCopyLink, btnXlInvite, btnFriends, btnCircle,
// btnSheet with NativeAndroidTextSharing), screenshots (btnSaveShot,
// btnShareShot) and tickets (btnBuyTicket, btnWxTicket, btnVerifyTicket,
// btnTicketPage, btnCredit). Both come back hidden, laid out in design
// pixels around the parent's centre.
#pragma once

#include "platform/core/game_object.h"

namespace mj {

GameObject* BuildRoomSharePanel(GameObject* parent);
GameObject* BuildInvitePanel(GameObject* parent);

}  // namespace mj
