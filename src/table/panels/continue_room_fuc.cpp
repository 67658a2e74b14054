/*
 * Sends the pay option picked in the panel's toggles when "ContinueRoom" is invoked by name;
 * without a socket client the request is dropped with a warning.
 */
#include "table/panels/continue_room_fuc.h"

#include "connection/records/table_requests.h"
#include "connection/socket/test_loom.h"
#include "platform/core/log.h"
#include "platform/ui/selectable.h"
#include "platform/data/wire.h"

namespace mj {

void ContinueRoomFuc::Awake() { RegisterMethod("ContinueRoom", std::function<void()>([this] { ContinueRoom(); })); }

int ContinueRoomFuc::ChosenWay() const {
    int value = 0;
    for (const ToggleSelect& w : ways) {
        // The loop runs on after a hit: with values 1, 2, 4 and the first two on, the result is 2.
        if (Toggle* t = w.toggle.get(); t && t->isOn()) value = w.value;
    }
    return value;
}

void ContinueRoomFuc::ContinueRoom() {
    continueRoom request;
    request.payway = ChosenWay();
    TestLoom* loom = TestLoom::_instance;
    if (!loom) {
        Log::Warning("no socket client; continueRoom not sent");
        return;
    }
    loom->SocketSendMessage(wire::Line(request));
}

}  // namespace mj
