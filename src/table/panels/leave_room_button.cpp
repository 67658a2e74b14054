/*
 * Chooses between two outcomes of a click by comparing the seats that have a plate with the room's
 * size. The creator of a room short of players gets the dialog and sends nothing yet; the creator
 * of a full room sends responseDismiss like everyone else.
 */
#include "table/panels/leave_room_button.h"

#include "connection/records/table_requests.h"
#include "connection/socket/test_loom.h"
#include "platform/core/log.h"
#include "platform/data/wire.h"
#include "shared/online_game_info.h"
#include "table/seats/player_node.h"

namespace mj {

void LeaveRoomButton::Awake() { RegisterMethod("ClickLeaveBtn", std::function<void()>([this] { ClickLeaveBtn(); })); }

int LeaveRoomButton::SeatedPlayers() {
    int n = 0;
    for (PlayerNode* seat : PlayerNode::SeatsInDisplayOrder()) {
        if (seat && seat->plate()) ++n;
    }
    return n;
}

void LeaveRoomButton::ClickLeaveBtn() {
    // With maxPlayer 4, three plates open the dialog and four send the request.
    if (OnlineGameInfo::isMaster.load() && SeatedPlayers() != OnlineGameInfo::maxPlayer.load()) {
        Log::Info("房主解散房间");
        if (GameObject* panel = leavePanel.get()) panel->SetActive(true);
        return;
    }
    Log::Info("普通玩家离开房间");
    if (TestLoom* loom = TestLoom::_instance) loom->SocketSendMessage(wire::Line(responseDismiss{}));
}

}  // namespace mj
