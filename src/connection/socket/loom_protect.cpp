/*
 * Ties two component events to the connection: start makes the owning object persistent, and
 * disable sends a heartbeat.
 */
#include "connection/socket/loom_protect.h"

#include "connection/records/table_requests.h"
#include "connection/socket/test_loom.h"
#include "platform/core/game_object.h"
#include "shared/online_game_info.h"

namespace mj {

void LoomProtect::Start() {
    if (GameObject* root = gameObject()) root->DontDestroyOnLoad();
}

void SendHeart::OnDisable() {
    if (!OnlineGameInfo::isConnectServe.load()) return;
    // With no live client the heartbeat is simply skipped.
    if (TestLoom* loom = TestLoom::_instance) loom->SocketSendMessage(wire::Line(responseHeart{}));
}

}  // namespace mj
