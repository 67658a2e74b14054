// TableTimer: the server's turn countdown and the arrow of the seat that must act.
#pragma once

#include <memory>
#include <vector>

#include "connection/records/table_messages.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/ui/text.h"

namespace mj {

class TableTimer : public Component {
public:
    static TableTimer* _instance;

    OnShowTime timer;                       // the last "onShowTime"
    Handle<Text> timeText;
    std::vector<Handle<GameObject>> posDirs;  // arrows by display seat
    Handle<AudioSource> maudio;
    std::shared_ptr<AudioClip> countDownClip;  // the tick
    int offset = 0;                          // 4 - own server seat

    static constexpr int kTickFrom = 5;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Shows `timer`: the count, the tick at 5 or less, the acting seat's arrow.
    void ShowTimeCount();
    // Clears the count and turns every arrow off.
    void ResetTimer();
    void OffsetPos(int offset);
    void EnableAudio(bool enabled);
    void SetVolume(float volume);

private:
    int switchListener_ = 0;
};

}  // namespace mj
