// ShowPing: the table's network delay to the game server and the battery level, refreshed about once a second.
#pragma once

#include <future>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/text.h"

namespace mj {

class ShowPing : public Component {
public:
    static constexpr int kEchoTimeoutMs = 2000;
    static constexpr float kRepeatSeconds = 1.0f;

    Handle<Text> pingText;
    float delayTime = 0;  // last measured delay, milliseconds
    int level = 0;        // last battery level, percent

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Starts an echo to ConstInfo::ip on a thread of its own and reads the battery level.
    void SendPing();
    bool pinging() const { return ping_.valid(); }

    // Yellow below 100 ms, red from 100 ms on.
    static Color DelayColor(float ms);
    // The battery level from the host activity; 0 when it has none.
    static int BatteryLevel();

private:
    std::future<int> ping_;  // the running echo: its round trip in ms, or -1 when it failed
};

}  // namespace mj
