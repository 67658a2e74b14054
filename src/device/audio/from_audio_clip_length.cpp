#include "device/audio/from_audio_clip_length.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/log.h"

namespace mj {

Bytes FromAudioClipLength(const std::shared_ptr<AudioClip>& clip, float share) {
    if (!clip) return {};
    share = std::clamp(share, 0.0f, 1.0f);
    Log::Info("上传长度" + std::to_string(share));
    Log::Info("audioClip.channels" + std::to_string(clip->channels()));
    const int frames = static_cast<int>(std::trunc(static_cast<double>(clip->samples()) * share));
    // The sizes of the header count every channel; samples are clamped before scaling.
    return clip->EncodeWav(frames);
}

}  // namespace mj
