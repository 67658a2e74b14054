/*
 * Copies the stored sound settings into the two toggles without notifying, so the initial display
 * triggers no listeners.
 */
#include "table/panels/setting_init.h"

#include "platform/ui/selectable.h"
#include "shared/online_game_info.h"

namespace mj {

void SettingInit::Start() {
    if (Toggle* t = bgmToggle.get()) t->SetIsOnWithoutNotify(OnlineGameInfo::playBGM.load());
    if (Toggle* t = audioToggle.get()) t->SetIsOnWithoutNotify(OnlineGameInfo::playAudio.load());
}

}  // namespace mj
