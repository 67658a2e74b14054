/*
 * Reads three stored integers into the shared OnlineGameInfo switches; LoadSwitches is static, so
 * it needs no component, and a stored 0 or 2 both read as off.
 */
#include "device/audio/init_audio.h"

#include "platform/data/preferences.h"
#include "shared/online_game_info.h"

namespace mj {

void InitAudio::Start() { LoadSwitches(); }

void InitAudio::LoadSwitches() {
    if (PlayerPrefs::HasKey(kAudioKey)) OnlineGameInfo::playAudio = PlayerPrefs::GetInt(kAudioKey) == 1;
    if (PlayerPrefs::HasKey(kBgmKey)) OnlineGameInfo::playBGM = PlayerPrefs::GetInt(kBgmKey) == 1;
    if (PlayerPrefs::HasKey(kFemaleKey)) OnlineGameInfo::femaleAudio = PlayerPrefs::GetInt(kFemaleKey) == 1;
}

}  // namespace mj
