#include "table/hud/show_ping.h"

#include <chrono>
#include <cmath>
#include <string>

#include "platform/host/host_activity.h"
#include "platform/net/network.h"
#include "shared/const_info.h"

namespace mj {

void ShowPing::Awake() {
    RegisterMethod("SendPing", [this] { SendPing(); });
}

void ShowPing::Start() { SendPing(); }

void ShowPing::OnDestroy() {
    // The echo ends within its time-out; waiting here keeps the thread from outliving the seat's text.
    if (ping_.valid()) ping_.wait();
}

int ShowPing::BatteryLevel() {
    auto activity = HostActivity::Current();
    if (!activity) return 0;
    auto value = activity->CallStatic(HostActivity::kActivityClass, "GetBatteryLevel", {activity->ref()});
    if (!value) return 0;
    const auto* n = std::get_if<std::int32_t>(&value.value());
    return n ? *n : 0;
}

void ShowPing::SendPing() {
    if (ping_.valid()) return;  // one echo at a time
    std::string ip = ConstInfo::ip.get();
    ping_ = std::async(std::launch::async, [ip] {
        auto rtt = Network::Ping(ip, kEchoTimeoutMs);
        return rtt ? rtt.value() : -1;
    });
    level = BatteryLevel();
}

Color ShowPing::DelayColor(float ms) { return ms < 100 ? Color{1, 235 / 255.0f, 4 / 255.0f, 1} : Color{1, 0, 0, 1}; }

void ShowPing::Update() {
    if (Text* text = pingText.get()) {
        text->SetText(std::to_string(static_cast<int>(std::lround(delayTime))) + "ms - " + std::to_string(level) + "%");
        text->SetColor(DelayColor(delayTime));
    }
    if (ping_.valid() && ping_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        int ms = ping_.get();
        // A failed echo keeps the last delay on show.
        if (ms >= 0) delayTime = static_cast<float>(ms);
        Invoke("SendPing", kRepeatSeconds);
    }
}

}  // namespace mj
