/*
 * Gives a sound component its audio source and ties it to the audio controller through two hooks.
 * Start disables the source when effects are off, then registers the callbacks and keeps the ids
 * it gets back. OnDestroy returns those ids, and does so only if Start got as far as registering.
 */
#include "table/sounds/table_sound_player.h"

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "shared/online_game_info.h"

namespace mj {

AudioSource* TableSoundPlayer::Source() {
    if (AudioSource* s = maudio.get()) return s;
    AudioSource* s = GetComponent<AudioSource>();
    if (!s && gameObject()) s = gameObject()->AddComponent<AudioSource>();
    if (s) s->SetPlayOnAwake(false);
    maudio = Handle<AudioSource>(s);
    return s;
}

void TableSoundPlayer::Start() {
    AudioSource* source = Source();
    if (source && !OnlineGameInfo::playAudio.load()) source->SetEnabled(false);
    if (!TableHooks::listenAudio.IsSet()) {
        Log::Error(missingLog_);
        return;
    }
    // The callbacks hold a handle instead of `this`, so a call that comes when the handle gives
    // null does nothing.
    Handle<TableSoundPlayer> self(this);
    // Stays empty for a player that is not ducked, so listenAudio then receives an empty function
    // for the volume.
    std::function<void(float)> onVolume;
    if (ducked_) {
        onVolume = [self](float v) {
            if (TableSoundPlayer* p = self.get()) p->SetVolume(v);
        };
    }
    ids_ = TableHooks::listenAudio(std::move(onVolume), [self](bool on) {
        if (TableSoundPlayer* p = self.get()) p->EnableAudio(on);
    });
    listening_ = true;
}

void TableSoundPlayer::OnDestroy() {
    if (!listening_) return;
    listening_ = false;
    if (!TableHooks::unlistenAudio.IsSet()) {
        Log::Error(missingLog_);
        return;
    }
    TableHooks::unlistenAudio(ids_);
}

void TableSoundPlayer::SetVolume(float volume) {
    if (AudioSource* s = Source()) s->SetVolume(volume);
}

void TableSoundPlayer::EnableAudio(bool enabled) {
    if (AudioSource* s = Source()) s->SetEnabled(enabled);
}

void TableSoundPlayer::PlayOnce(const std::shared_ptr<AudioClip>& clip) {
    if (!clip) return;
    if (AudioSource* s = Source()) s->PlayOneShot(clip);
}

std::shared_ptr<AudioClip> TableSoundPlayer::Clip(const std::string& name) { return AudioClips::Load(name); }

}  // namespace mj
