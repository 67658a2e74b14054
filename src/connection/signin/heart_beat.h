// HeartBeat: the keep-alive component of the network root: heartbeat after 3 s of silence, network watch, room-clear queue.
//
// It reaches the no-network panel through ReConnectFuc::_instance.
#pragma once

#include <atomic>
#include <string>

#include "connection/socket/queue_holders.h"

namespace mj {

// Every frame, in this order (main thread):
// 1. network reachable: hides the no-network panel; after a loss it closes
//    the connection, signs in again (autoLogin) and ends the frame's step;
// 2. network lost while the app has the focus: shows the no-network panel,
//    remembers the loss and ends the frame's step;
// 3. takes at most one room-clear line; "onRoomClear" or "onRoomLeave" at the
//    table loads scene 0 (the lobby);
// 4. while connected, counts the quiet seconds; past 3 s sends "responseHeart".
// The queue holds the "onRoomClear" lines of the dispatch (receive thread).
class HeartBeat : public QueueHolder<HeartBeat> {
public:
    static constexpr const char* kQueueName = "HeartBeat";
    static constexpr MessageQueue::Bound kBound = kSmallQueueBound;
    static constexpr float kQuietSeconds = 3.0f;

    // Seconds since the last received line or heartbeat. The receive thread
    // sets it to 0 for each line; this component adds the frame times.
    inline static std::atomic<float> connectTime{0.0f};
    // A loss of network has been seen and not yet handled. Main thread.
    inline static bool showReconnectBtn = false;

    // The ping display: no ping is ever started, so it draws nothing.
    int pingBackMS = 0;
    int needToDrawNum = 0;
    std::string needToDrawContent;
    std::string item = "|";
    int maxNet = 500;
    int mix = 10;
    int max = 100;

    // Does nothing (called at start-up).
    void InitPing(const std::string& ip);

    void Update() override;

private:
    // Adds `dt` to connectTime without losing a reset made meanwhile by the
    // receive thread; true when the sum passed kQuietSeconds (then it is 0 again).
    static bool AddQuietTime(float dt);
    void TakeRoomClearLine();
};

}  // namespace mj
