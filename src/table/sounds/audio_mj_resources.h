// AudioMJResources: the spoken tile names, one male and one female clip per tile code.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace mj {

struct AudioResource {
    std::string name;  // a tile code in decimal
    std::shared_ptr<AudioClip> manClip;
    std::shared_ptr<AudioClip> femaleClip;
};

// Singleton (`_instance`, the first that wakes). Main thread only.
class AudioMJResources : public Component {
public:
    static AudioMJResources* _instance;

    std::vector<AudioResource> clipResource;

    void Awake() override;
    void OnDestroy() override;

    // The first entry named `name`: its female clip when OnlineGameInfo::femaleAudio,
    // else its male clip. No entry of that name: the first entry's female clip,
    // whatever the voice. An empty table: null.
    std::shared_ptr<AudioClip> GetClip(const std::string& name) const;

    // Clip names of the shipped voices: "tiles/man/<code>" and "tiles/female/<code>".
    static std::string ManClipName(int code);
    static std::string FemaleClipName(int code);
    // One entry per tile code (1-42), clips from the streaming assets.
    void LoadShippedClips();
};

}  // namespace mj
