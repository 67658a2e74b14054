// SoundSeconds: how long encoded WAV or MP3 bytes play, read from their headers without decoding.
#pragma once

#include <optional>

#include "platform/core/files.h"

namespace mj {

// A RIFF/WAVE body: the frames of its "data" chunk (cut to the bytes there) at
// the sample rate of its "fmt " chunk, the frame or block size taken from its
// format (PCM, float, A-law, mu-law, MS or IMA ADPCM). Anything else: the MPEG
// audio frames found, each by its header (a free-format frame runs to the next
// header of its stream; an ID3v2 tag in front is skipped). Empty when no length
// can be read: no "fmt " or "data" chunk, no channel or sample rate, another
// WAV format, or not one MPEG frame.
std::optional<double> SoundSeconds(const Bytes& bytes);

}  // namespace mj
