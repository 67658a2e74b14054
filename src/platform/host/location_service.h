// LocationService: the device's position service (enabled flag, start, status, last fix).
//
// The desktop has no positioning hardware: the position comes from the
// setting "location.position" ("latitude,longitude"); without it the user has
// not enabled location and a started service fails. Tests script the service
// instead: when it becomes ready (in game time) or that it fails. Main thread.
#pragma once

#include <optional>
#include <string>

namespace mj {

enum class LocationServiceStatus {
    Stopped,       // not started
    Initializing,  // started, no fix yet
    Running,       // a fix is available
    Failed,        // the service could not determine a position
};

struct LocationInfo {
    double latitude = 0;
    double longitude = 0;
    double timestamp = 0;  // seconds since the epoch of the fix
};

// What a scripted service does once started.
struct ScriptedLocation {
    bool enabledByUser = true;
    double readyAfterSeconds = 0;  // game time from Start to Running
    bool fails = false;            // ends in Failed instead of Running
    LocationInfo fix;
};

class LocationService {
public:
    static bool isEnabledByUser();
    static void Start(float desiredAccuracy = 0, float updateDistance = 0);
    static void Stop();
    static LocationServiceStatus status();
    // The last fix; zeros until the service has one.
    static LocationInfo lastData();

    // Replaces the settings-driven desktop service (tests); nullopt restores it.
    static void UseScripted(std::optional<ScriptedLocation> script);

    // Parses "latitude,longitude" (degrees, in range); nullopt when it is not one.
    static std::optional<LocationInfo> ParsePosition(const std::string& text);
};

}  // namespace mj
