#include "table/hud/send_locinfo.h"

#include "connection/records/table_requests.h"
#include "connection/socket/test_loom.h"
#include "platform/core/log.h"
#include "platform/data/wire.h"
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
