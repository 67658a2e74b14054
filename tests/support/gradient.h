// Gradient: a test picture whose every pixel differs from its neighbours.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "platform/data/texture.h"

namespace mj::test {

// Red grows to the right, green downwards; blue half, opaque. Never drawn as a fill.
inline std::shared_ptr<Texture> Gradient(int w, int h) {
    auto tex = std::make_shared<Texture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto r = static_cast<std::uint32_t>(x * 255 / std::max(1, w - 1));
            auto g = static_cast<std::uint32_t>(y * 255 / std::max(1, h - 1));
            tex->SetPixel(x, y, r << 24 | g << 16 | 0x80u << 8 | 0xFFu);
        }
    return tex;
}

}  // namespace mj::test
