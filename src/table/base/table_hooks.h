// TableHooks: how the table reaches components that live above it (device,
// replay, developer tools) or that may be missing from a scene.
//
// Same rules as ConnectionHooks: the owning component installs a hook when it
// wakes and clears it when it is destroyed; hooks are called on the main
// thread; `CallIfSet` is silent when nobody installed the hook. Add one
// `static inline` line per hook, with a comment on what it does.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "connection/socket/hooks.h"

namespace mj {

// The ids of one sound player's listeners on the audio controller (0: none).
struct AudioListenerIds {
    int volume = 0;       // the duck's volume factor
    int audioSwitch = 0;  // the effect switch
};

struct TableHooks {
    // Audio controller: mute the music and the table's effects for `seconds`.
    static inline Hook<void(float seconds)> pauseOtherAudio{"pauseOtherAudio"};
    // Audio controller: follow the duck (volume factor, may be empty) and the effect switch.
    static inline Hook<AudioListenerIds(std::function<void(float)> onVolume, std::function<void(bool)> onSwitch)>
        listenAudio{"listenAudio"};
    // Audio controller: drop those listeners; false when none was found.
    static inline Hook<bool(AudioListenerIds ids)> unlistenAudio{"unlistenAudio"};

    // Seat views: the table sounds (installed by their singletons). `method` is one of
    // "PlayCatch", "PlayPeng", "PlayGang", "PlayAnGang", "PlayZimoGang", "PlayHu", "PlayZiMoHu".
    static inline Hook<void(const std::string& method)> pgAudio{"pgAudio"};
    // Seat views: speak the discarded tile of code text `code`.
    static inline Hook<void(const std::string& code)> outBoneAudio{"outBoneAudio"};
    // Seat views: the table controller's concealed-kong offer after a 14-tile deal.
    static inline Hook<void()> startShowGang{"startShowGang"};
    // Seat views: the table controller hides its ready button (the own ready mark is shown).
    static inline Hook<void()> hideReadyButton{"hideReadyButton"};
    // Seat views: the table controller shows the seat winds (after a deal).
    static inline Hook<void()> showDir{"showDir"};
    // Seat views: the circle-end panel, when open, notes that the player named `name` left.
    static inline Hook<void(const std::string& name)> circleEndShowQuit{"circleEndShowQuit"};
    // Table's position reader: the room's join answer gave its location setting (`locway`, 1: locations required).
    static inline Hook<void(int locway)> roomLocationSetting{"roomLocationSetting"};
    // Client-log capture: save the captured log and upload it (after each hand while ConstInfo::writeLog is on).
    static inline Hook<void()> saveClientLog{"saveClientLog"};

    // Table chat: the quick phrase `n` of the phrase table, its voice played; nothing when `n` is no phrase.
    static inline Hook<std::optional<std::string>(int n)> quickChatPhrase{"quickChatPhrase"};

    // Clears every table hook (tests).
    static void ResetForTests();
};

}  // namespace mj
