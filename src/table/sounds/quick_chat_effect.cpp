/*
 * Answers the table's quick chat hook: a phrase number comes in through
 * TableHooks::quickChatPhrase, the first component to wake looks it up in chatResource, plays one
 * of its two voices and hands the text back. The audio source is found or added on first use and
 * then kept in a handle. chatResource has to be filled, for instance by LoadShippedClips, before a
 * number finds anything.
 */
#include "table/sounds/quick_chat_effect.h"

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "shared/online_game_info.h"
#include "table/base/table_hooks.h"
#include "table/sounds/quick_phrases.h"

namespace mj {

QuickChatEffect* QuickChatEffect::_instance = nullptr;

void QuickChatEffect::Awake() {
    if (_instance) return;
    _instance = this;
    TableHooks::quickChatPhrase.Set([](int n) -> std::optional<std::string> {
        if (!_instance) return std::nullopt;
        return _instance->PlayPhrase(n);
    });
}

void QuickChatEffect::Start() { Source(); }

void QuickChatEffect::OnDestroy() {
    // A later duplicate returned early from Awake and owns neither the pointer nor the hook, so
    // its destruction leaves both alone.
    if (_instance != this) return;
    _instance = nullptr;
    TableHooks::quickChatPhrase.Clear();
}

std::optional<std::string> QuickChatEffect::PlayPhrase(int n) {
    if (n < 0 || n >= static_cast<int>(chatResource.size())) return std::nullopt;
    const ChatRes& phrase = chatResource[n];
    PlayAudio(OnlineGameInfo::femaleAudio.load() ? phrase.faudioClip : phrase.audioClip);
    return phrase.message;
}

AudioSource* QuickChatEffect::Source() {
    if (AudioSource* s = maudio.get()) return s;
    AudioSource* s = GetComponent<AudioSource>();
    if (!s && gameObject()) s = gameObject()->AddComponent<AudioSource>();
    if (s) s->SetPlayOnAwake(false);
    maudio = Handle<AudioSource>(s);
    return s;
}

void QuickChatEffect::PlayAudio(const std::shared_ptr<AudioClip>& clip) {
    // The hook is called before the clip starts, and with 0 seconds when the phrase has no clip.
    TableHooks::pauseOtherAudio.CallIfSet(clip ? clip->length() : 0.0f);
    if (!clip) return;
    if (AudioSource* s = Source()) s->PlayOneShot(clip);
}

const std::vector<std::string>& QuickChatEffect::ShippedPhrases() {
    static const std::vector<std::string> phrases(kQuickPhrases.begin(), kQuickPhrases.end());
    return phrases;
}

void QuickChatEffect::LoadShippedClips() {
    chatResource.clear();
    const auto& phrases = ShippedPhrases();
    for (std::size_t i = 0; i < phrases.size(); ++i) {
        std::string n = std::to_string(i);
        chatResource.push_back({AudioClips::Load("chat/man/" + n), AudioClips::Load("chat/female/" + n), phrases[i]});
    }
}

}  // namespace mj
