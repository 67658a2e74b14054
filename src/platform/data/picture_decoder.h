// Decodes PNG and JPG bytes into RGBA pixels with libpng and libjpeg. The size
// checked against the bound is the one the decoder itself read from the header,
// and a picture over the bound is refused before any pixel is allocated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/result.h"

namespace mj {

// The largest picture a use accepts.
struct PictureBounds {
    int maxWidth = 0;
    int maxHeight = 0;

    // A player's head picture.
    static constexpr PictureBounds HeadPicture() { return {1024, 1024}; }
    // A downloaded guide or share picture.
    static constexpr PictureBounds SharePicture() { return {2048, 2048}; }
    // A picture of a resource bundle or of the assets folder.
    static constexpr PictureBounds BundleSprite() { return {4096, 4096}; }
};

// A progressive JPG of more scans is refused before the next scan is read:
// encoders write about ten, and every scan walks the whole picture again.
inline constexpr int kMaxJpegScans = 100;

struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, row 0 at the top
};

// What one decode cost, for the callers that watch it.
struct PictureDecodeCost {
    std::size_t pixelBytes = 0;  // the largest pixel buffer allocated
    int scans = 0;               // JPG scans the decoder started
};

Result<DecodedPicture> DecodePicture(const Bytes& bytes, PictureBounds bounds, PictureDecodeCost* cost = nullptr);

}  // namespace mj
