/*
 * Keeps a table of spoken tile clips keyed by decimal tile code, which LoadShippedClips fills and
 * GetClip searches for the chosen voice.
 */
#include "table/sounds/audio_mj_resources.h"

#include "platform/data/tile_faces.h"
#include "shared/online_game_info.h"

namespace mj {

AudioMJResources* AudioMJResources::_instance = nullptr;

void AudioMJResources::Awake() {
    if (!_instance) _instance = this;
}

void AudioMJResources::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

std::shared_ptr<AudioClip> AudioMJResources::GetClip(const std::string& name) const {
    bool female = OnlineGameInfo::femaleAudio.load();
    for (const AudioResource& r : clipResource) {
        // A match ends the search even if its clip is null; the fallback below serves only names
        // that are not in the table.
        if (r.name == name) return female ? r.femaleClip : r.manClip;
    }
    if (clipResource.empty()) return nullptr;
    return clipResource.front().femaleClip;
}

std::string AudioMJResources::ManClipName(int code) { return "tiles/man/" + std::to_string(code); }
std::string AudioMJResources::FemaleClipName(int code) { return "tiles/female/" + std::to_string(code); }

void AudioMJResources::LoadShippedClips() {
    // Without the clear, a second load would append duplicates behind the old entries, and GetClip
    // would keep returning the old ones.
    clipResource.clear();
    for (int code : AllTileCodes()) {
        clipResource.push_back(
            {std::to_string(code), AudioClips::Load(ManClipName(code)), AudioClips::Load(FemaleClipName(code))});
    }
}

}  // namespace mj
