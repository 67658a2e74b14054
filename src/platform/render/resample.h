// Resampling of RGBA pixels to another size (box filter down, bilinear up), plain and nine-sliced.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/data/texture.h"

namespace mj {

// A rectangle of a texture's pixels, x right and y down from the top-left.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The `from` part of `src` scaled to dw x dh: RGBA8, straight alpha, rows top
// down. With a non-empty `window` (in the dw x dh result) only that part is
// computed and returned, window.w x window.h pixels.
std::vector<std::uint8_t> Resample(const Texture& src, PixelRect from, int dw, int dh, PixelRect window = {});

// Nine-slice: the corners keep their size, the edges stretch along one axis
// and the middle along both. Borders that do not fit shrink in proportion.
std::vector<std::uint8_t> ResampleSliced(const Texture& src, PixelRect from, int left, int right, int top, int bottom,
                                         int dw, int dh, PixelRect window = {});

// RGBA pixels w x h mirrored (flipX: left-right, flipY: top-bottom), then
// turned `quarters` quarter turns clockwise; w and h become the new size.
std::vector<std::uint8_t> Orient(const std::vector<std::uint8_t>& rgba, int& w, int& h, int quarters, bool flipX,
                                 bool flipY);

}  // namespace mj
