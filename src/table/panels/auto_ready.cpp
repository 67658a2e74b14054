/*
 * Sends one ready message per enabling while ConstInfo::autoOut is on; without a socket client
 * nothing is sent.
 */
#include "table/panels/auto_ready.h"

#include "connection/records/table_requests.h"
#include "connection/socket/test_loom.h"
#include "platform/data/wire.h"
#include "shared/const_info.h"

namespace mj {

void AutoReady::OnEnable() {
    if (!ConstInfo::autoOut.load()) return;
    if (TestLoom* loom = TestLoom::_instance) loom->SocketSendMessage(wire::Line(responseReady{}));
}

}  // namespace mj
