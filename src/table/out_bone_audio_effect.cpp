/*
 * Plays a table sound looked up by name, or nothing while no AudioMJResources lives; the first
 * instance to wake holds `_instance` until its destruction.
 */
#include "table/out_bone_audio_effect.h"

#include "table/audio_mj_resources.h"

namespace mj {

OutBoneAudioEffect* OutBoneAudioEffect::_instance = nullptr;

void OutBoneAudioEffect::Awake() {
    if (!_instance) _instance = this;
}

void OutBoneAudioEffect::OnDestroy() {
    TableSoundPlayer::OnDestroy();
    if (_instance == this) _instance = nullptr;
}

void OutBoneAudioEffect::PlayAudioByName(const std::string& audioname) {
    if (AudioMJResources* res = AudioMJResources::_instance) PlayOnce(res->GetClip(audioname));
}

}  // namespace mj
