// SoundSeconds: how long encoded WAV or MP3 bytes play, read from their headers without decoding.
#pragma once

#include <optional>

#include "platform/files.h"

namespace mj {

// A RIFF/WAVE body: its "data" chunk (cut to the bytes there) over the byte
// rate of its "fmt " chunk. Anything else: the MPEG audio frames found, each
// by its header (an ID3v2 tag in front is skipped). Empty when no length can
// be read: no "fmt " or "data" chunk, a zero rate, or not one MPEG frame.
std::optional<double> SoundSeconds(const Bytes& bytes);

}  // namespace mj
