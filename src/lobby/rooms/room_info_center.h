// RoomInfoCenter: the holder of "onCreateRoom" texts that the older room-button list shows.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace mj {

class RoomInfoCenter : public Component {
public:
    static RoomInfoCenter* _instance;  // the first that wakes; main thread

    // "onCreateRoom" lines; read and written under `mutex`.
    std::mutex mutex;
    std::vector<std::string> roomInfoList;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace mj
