// QuickChatEffect: the table chat's quick phrases (text and male and female voice), heard whatever the effect switch.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace mj {

class AudioSource;

struct ChatRes {
    std::shared_ptr<AudioClip> audioClip;   // male voice
    std::shared_ptr<AudioClip> faudioClip;  // female voice
    std::string message;                    // the phrase's text
};

// Singleton (`_instance`, the first that wakes). Neither switched off nor
// ducked. Main thread only.
class QuickChatEffect : public Component {
public:
    static QuickChatEffect* _instance;

    std::vector<ChatRes> chatResource;
    Handle<AudioSource> maudio;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Ducks the others for the clip's length, then plays `clip` once.
    void PlayAudio(const std::shared_ptr<AudioClip>& clip);
    // Phrase `n`: plays its voice (female clip when OnlineGameInfo::femaleAudio)
    // and returns its text; nothing for a number outside the table.
    std::optional<std::string> PlayPhrase(int n);

    // The shipped phrases (kQuickPhrases) and their voices ("chat/man/<n>", "chat/female/<n>").
    static const std::vector<std::string>& ShippedPhrases();
    void LoadShippedClips();

private:
    AudioSource* Source();
};

}  // namespace mj
