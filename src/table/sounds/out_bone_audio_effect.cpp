/*
 * Connects discards to speech: the first instance to wake installs the outBoneAudio hook, which
 * passes a tile code to PlayAudioByName.
 */
#include "table/sounds/out_bone_audio_effect.h"

#include "table/sounds/audio_mj_resources.h"

namespace mj {

OutBoneAudioEffect* OutBoneAudioEffect::_instance = nullptr;

void OutBoneAudioEffect::Awake() {
    if (_instance) return;
    _instance = this;
    TableHooks::outBoneAudio.Set([](const std::string& code) {
        if (_instance) _instance->PlayAudioByName(code);
    });
}

void OutBoneAudioEffect::OnDestroy() {
    TableSoundPlayer::OnDestroy();
    // A duplicate leaves here, so destroying it does not remove the hook that the registered
    // instance installed.
    if (_instance != this) return;
    _instance = nullptr;
    TableHooks::outBoneAudio.Clear();
}

void OutBoneAudioEffect::PlayAudioByName(const std::string& audioname) {
    if (AudioMJResources* res = AudioMJResources::_instance) PlayOnce(res->GetClip(audioname));
}

}  // namespace mj
