// HeartBeat: the keep-alive component of the network root (its timer and its room-clear queue).
#pragma once

#include <atomic>

#include "connection/queue_holders.h"

namespace mj {

// Holds the room-clear queue ("onRoomClear" lines) and the seconds since the
// last received line; the receive thread resets `connectTime` for every line.
class HeartBeat : public QueueHolder<HeartBeat> {
public:
    inline static std::atomic<float> connectTime{0.0f};
};

}  // namespace mj
