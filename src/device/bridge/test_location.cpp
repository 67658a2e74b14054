#include "device/bridge/test_location.h"

#include <vector>

#include "connection/records/table_requests.h"
#include "connection/socket/test_loom.h"
#include "platform/host/host_activity.h"
#include "platform/core/log.h"
#include "platform/data/wire.h"

namespace mj {

void TestLocation::Awake() {
    RegisterMethod("sendLocationMessage", [this](const std::string& msg) { sendLocationMessage(msg); });
    RegisterMethod("SendPayEndMessage", [this](const std::string& msg) { SendPayEndMessage(msg); });
}

void TestLocation::GetLocationFuc() {
    auto activity = HostActivity::Current();
    if (!activity || !activity->Call("startLocation")) Log::Warning("startLocation");
}

void TestLocation::sendLocationMessage(const std::string& msg) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= msg.size()) {
        std::size_t plus = msg.find('+', start);
        if (plus == std::string::npos) plus = msg.size();
        if (plus > start) pieces.push_back(msg.substr(start, plus - start));
        start = plus + 1;
    }
    if (pieces.size() < 2) return;
    TestLoom* loom = TestLoom::_instance;
    if (!loom) {
        Log::Warning("location answer: no socket client; not sent");
        return;
    }
    responseLocation request;
    request.address = pieces[0];
    request.points = pieces[1];
    loom->SocketSendMessage(wire::Line(request));
    Log::Info(msg);
}

void TestLocation::SendPayEndMessage(const std::string& /*msg*/) {}

}  // namespace mj
