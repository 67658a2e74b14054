/*
 * Shows the turn countdown held in the timer record: ShowTimeCount writes the count, plays the
 * tick and lights an arrow, while ResetTimer blanks the text and arrows. Start readies the audio
 * source and registers for the sound switch, and OnDestroy gives that registration back. OffsetPos
 * has to run before ShowTimeCount for the arrows to follow the seat rotation.
 */
#include "table/seats/table_timer.h"

#include "platform/core/log.h"
#include "shared/online_game_info.h"
#include "table/base/table_hooks.h"

namespace mj {

TableTimer* TableTimer::_instance = nullptr;

void TableTimer::Awake() {
    if (!_instance) _instance = this;
}

void TableTimer::Start() {
    AudioSource* source = gameObject()->GetComponent<AudioSource>();
    if (!source) {
        source = gameObject()->AddComponent<AudioSource>();
        source->SetPlayOnAwake(false);
    }
    maudio = Handle<AudioSource>(source);
    if (!OnlineGameInfo::playAudio) source->SetEnabled(false);
    if (TableHooks::listenAudio.IsSet()) {
        // The callback goes through a handle and checks it, rather than relying on this timer
        // still existing.
        Handle<TableTimer> self(this);
        AudioListenerIds ids = TableHooks::listenAudio({}, [self](bool on) {
            if (TableTimer* t = self.get()) t->EnableAudio(on);
        });
        switchListener_ = ids.audioSwitch;
    } else {
        Log::Error("nomanager");
    }
}

void TableTimer::OnDestroy() {
    if (_instance == this) _instance = nullptr;
    // Zero means no switch listener is held, so there is nothing to give back.
    if (switchListener_ == 0) return;
    if (!TableHooks::unlistenAudio.IsSet() || !TableHooks::unlistenAudio(AudioListenerIds{0, switchListener_}))
        Log::Error("nomanager");
    switchListener_ = 0;
}

void TableTimer::ShowTimeCount() {
    if (Text* t = timeText.get()) t->SetText(std::to_string(timer.count));
    if (countDownClip && timer.count <= kTickFrom) {
        if (AudioSource* source = maudio.get()) source->PlayOneShot(countDownClip);
    }
    for (std::size_t i = 0; i < posDirs.size(); ++i) {
        GameObject* arrow = posDirs[i].get();
        if (!arrow) continue;
        // Turns display arrow i into a server seat. With own seat 1 the offset is 3, so arrow 0
        // gives (0 - 3 + 8) % 4 = 1 and lights when timer.pos is 1.
        const int shown = ((static_cast<int>(i) - offset + 8) % 4 + 4) % 4;
        arrow->SetActive(timer.pos == shown);
    }
}

void TableTimer::ResetTimer() {
    if (Text* t = timeText.get()) t->SetText("");
    for (auto& arrow : posDirs) {
        if (GameObject* a = arrow.get()) a->SetActive(false);
    }
}

void TableTimer::OffsetPos(int value) { offset = value; }

void TableTimer::EnableAudio(bool enabled) {
    if (AudioSource* source = maudio.get()) source->SetEnabled(enabled);
}

void TableTimer::SetVolume(float volume) {
    if (AudioSource* source = maudio.get()) source->SetVolume(volume);
}

}  // namespace mj
