/*
 * Empties the table's static hooks one by one, so a newly added hook needs its own Clear line
 * here.
 */
#include "table/base/table_hooks.h"

namespace mj {

void TableHooks::ResetForTests() {
    pauseOtherAudio.Clear();
    listenAudio.Clear();
    unlistenAudio.Clear();
    pgAudio.Clear();
    outBoneAudio.Clear();
    startShowGang.Clear();
    hideReadyButton.Clear();
    showDir.Clear();
    circleEndShowQuit.Clear();
    roomLocationSetting.Clear();
    saveClientLog.Clear();
    quickChatPhrase.Clear();
}

}  // namespace mj
