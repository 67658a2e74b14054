#include "table/hud/send_locinfo.h"

#include "connection/table_requests.h"
#include "connection/test_loom.h"
#include "platform/log.h"
#include "platform/wire.h"
#include "shared/online_game_info.h"

namespace mj {

void SendLocinfo::OnEnable() {
    std::string points = OnlineGameInfo::locationInfo.get();
    Log::Info("SendLocation" + points);
    if (points.empty()) return;
    responseLocation request;
    request.address = "";
    request.points = points;
    if (TestLoom* loom = TestLoom::_instance) loom->SocketSendMessage(wire::Line(request));
}

}  // namespace mj
