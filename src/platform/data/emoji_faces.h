// Emoji faces: the table chat's emoji pictures, drawn by the client from shapes.
#pragma once

#include <memory>

#include "platform/data/texture.h"

namespace mj {

// Face `id` is the picture of chat emoji "/e" + id: 0 笑 (laughing), 1 哭
// (crying), 2 怒 (angry), 3 惊 (surprised), 4 赞 (star-eyed), 5 汗 (sweating).
// A round face on a transparent square with a soft shadow.
class EmojiFaces {
public:
    static constexpr int kCount = 6;
    static constexpr int kSize = 96;

    // Null for an id outside 0..kCount-1.
    static std::shared_ptr<Texture> Render(int id, int size = kSize);
    // The face's one-character name ("笑"...); empty outside.
    static const char* Name(int id);
};

}  // namespace mj
