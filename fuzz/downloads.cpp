// Arbitrary bytes into the readers of downloaded files: bundles, pictures and sound clips.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/data/asset_bundle.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/sound_length.h"
#include "platform/core/log.h"
#include "platform/data/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A static initialiser runs once, on the first call, so logging is off before a reader sees
    // any input.
    static const bool quiet = [] {
        mj::Log::SetEnabled(false);
        return true;
    }();
    (void)quiet;
    // The selector needs one byte. A single byte passes and hands its reader an empty buffer.
    if (size == 0) return 0;
    // The first byte picks the reader, so one corpus covers all three.
    mj::Bytes bytes(data + 1, data + size);
    // The remainder keeps all 256 values in use: 6 % 4 is 2, so a leading 6 goes to the WAV case.
    switch (data[0] % 4) {
        case 0: {
            auto bundle = mj::AssetBundle::LoadFromMemory(bytes, "fuzz");
            if (bundle) {
                // Each entry is read both as text and as a sprite, whatever its name suggests, so
                // both paths meet unsuited data.
                for (const auto& name : bundle.value()->AllAssetNames()) {
                    (void)bundle.value()->LoadText(name);
                    (void)bundle.value()->LoadSprite(name);
                }
            }
            break;
        }
        case 1:
            (void)mj::Texture::Decode(bytes);
            break;
        case 2:
            (void)mj::SoundSeconds(bytes);
            (void)mj::AudioClip::Decode(bytes, mj::AudioFormat::Wav, "fuzz");
            (void)mj::AudioClip::Decode(bytes, mj::AudioFormat::Wav, "fuzz", 15.0);
            break;
        default:
            (void)mj::SoundSeconds(bytes);
            (void)mj::AudioClip::Decode(bytes, mj::AudioFormat::Mp3, "fuzz");
            (void)mj::AudioClip::Decode(bytes, mj::AudioFormat::Mp3, "fuzz", 15.0);
            break;
    }
    return 0;
}
