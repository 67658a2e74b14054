// TableHooks: how the table reaches components that live above it (device,
// replay, developer tools) or that may be missing from a scene.
//
// Same rules as ConnectionHooks: the owning component installs a hook when it
// wakes and clears it when it is destroyed; hooks are called on the main
// thread; `CallIfSet` is silent when nobody installed the hook. Add one
// `static inline` line per hook, with a comment on what it does.
#pragma once

#include <string>

#include "connection/hooks.h"

namespace mj {

struct TableHooks {
    // Audio controller: mute the music and the table's effects for `seconds`.
    static inline Hook<void(float seconds)> pauseOtherAudio{"pauseOtherAudio"};

    // Clears every table hook (tests).
    static void ResetForTests();
};

}  // namespace mj
