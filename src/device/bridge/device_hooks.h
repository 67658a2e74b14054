// DeviceHooks: the typed hooks through which the device bridge reaches components of later subsystems.
//
// Installed and called on the main thread; calling one that nobody installed
// logs and does nothing.
#pragma once

#include <string>

#include "connection/socket/hooks.h"

namespace mj {

struct DeviceHooks {
    // The replay launcher: replay the game with this number (a clipboard invitation).
    static inline Hook<void(const std::string& gameCode)> playBackVideo{"playBackVideo"};

    // Clears every hook (tests).
    static void ResetForTests() { playBackVideo.Clear(); }
};

}  // namespace mj
