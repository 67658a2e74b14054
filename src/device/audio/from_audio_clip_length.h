// FromAudioClipLength: the WAV writer of voice messages (16-bit PCM of the first share of a clip).
#pragma once

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/core/files.h"

namespace mj {

// The canonical 44-byte-header PCM WAV of the first trunc(frames x share)
// frames of `clip`, every channel, each sample clamped to -1..1 and scaled by
// 32767. `share` is clamped to 0..1; a null clip gives an empty result.
Bytes FromAudioClipLength(const std::shared_ptr<AudioClip>& clip, float share);

}  // namespace mj
