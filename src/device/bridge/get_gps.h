// GetGps: reads the device's location service when its object is enabled and reports the position to the server.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/task.h"

namespace mj {

class GetGps : public Component {
public:
    static constexpr int kInitWaits = 20;          // one-second waits for the service to start
    static constexpr float kIdleSeconds = 100.0f;  // the task ends this long after its reading

    std::string txtGetGps;  // the last status line

    // Starts one reading (the task of this enable).
    void OnEnable() override;

    // The reading: start the service, wait for it, report latitude=longitude.
    // A failed service reports nothing; a disabled one, or one still starting
    // after its waits, reports what it holds (zeros before any fix).
    Task ReadLocation();

private:
    void Status(std::string line);
};

// LocationRoomGps: at the table, enables its inactive GetGps object once the
// room's join answer says the room requires locations (locway 1), so a
// location room's table reports the position again. A table restored by a
// re-login gets no such answer and reads nothing. Once per table.
class LocationRoomGps : public Component {
public:
    static constexpr int kLocationRoom = 1;  // locway of a room that requires locations

    Handle<GameObject> reader;  // carries GetGps

    void Awake() override;
    void OnDestroy() override;
    // The room's location setting, from its join answer.
    void RoomSetting(int locway);

private:
    static LocationRoomGps* live_;  // the one that takes the table's answers
    bool started_ = false;
};

// Builds the table's reader: "GetGps" under `parent`, inactive, with the
// LocationRoomGps that enables it.
GameObject* BuildLocationRoomGps(GameObject* parent);

}  // namespace mj
