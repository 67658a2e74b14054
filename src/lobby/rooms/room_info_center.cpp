/*
 * Keeps the first instance that wakes reachable through a static pointer until its destruction.
 */
#include "lobby/rooms/room_info_center.h"

namespace mj {

RoomInfoCenter* RoomInfoCenter::_instance = nullptr;

void RoomInfoCenter::Awake() {
    if (!_instance) _instance = this;
}

void RoomInfoCenter::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

}  // namespace mj
