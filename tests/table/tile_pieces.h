// The tile pictures on the screen by the row each belongs to, and the check that rows stay apart.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"

namespace mj::test {

struct TilePiece {
    Rect rect;
    std::string row;  // "<seat>/<row>"
};

// Every face or back picture drawn this frame under a tile row.
inline std::vector<TilePiece> TilePieces() {
    std::vector<TilePiece> out;
    for (const DrawItem& item : CollectDrawList()) {
        auto* image = dynamic_cast<Image*>(item.graphic);
        if (!image || !item.visible) continue;
        GameObject* o = image->gameObject();
        GameObject* tile = o->parent();
        if (!tile || !tile->parent()) continue;
        GameObject* row = tile->parent();
        if (o->name() == "holder" || (tile->name() == "holder")) {  // flower face
            tile = tile->parent();
            row = tile ? tile->parent() : nullptr;
        }
        if (!row) continue;
        const std::string& rn = row->name();
        const bool isRow = rn.find("root") != std::string::npos;
        if (!isRow || (o->name() != "face" && o->name() != "back")) continue;
        out.push_back({WorldBounds(o), row->parent()->name() + "/" + rn});
    }
    return out;
}

// The part of a face that a marker or another tile must leave in sight: all but a fifth of it on every side.
inline Rect ReadablePart(const Rect& face) {
    return {face.x + face.width * 0.2f, face.y + face.height * 0.2f, face.width * 0.6f, face.height * 0.6f};
}

// At least `atLeast` tiles, each on a screen of `width` x `height`, and no two of different rows overlapping.
inline void ExpectTilesApart(int width, int height, std::size_t atLeast) {
    auto pieces = TilePieces();
    ASSERT_GE(pieces.size(), atLeast);
    const float scale = std::min(width / 1280.0f, height / 720.0f);
    int reported = 0;
    for (std::size_t a = 0; a < pieces.size(); ++a) {
        const Rect& r = pieces[a].rect;
        EXPECT_GE(r.x, -0.5f) << pieces[a].row;
        EXPECT_GE(r.y, -0.5f) << pieces[a].row;
        EXPECT_LE(r.xMax(), width + 0.5f) << pieces[a].row;
        EXPECT_LE(r.yMax(), height + 0.5f) << pieces[a].row;
        for (std::size_t b = a + 1; b < pieces.size(); ++b) {
            if (pieces[a].row == pieces[b].row) continue;
            // a meld slot's raised fourth tile may touch the slot beside it; other rows must stay apart
            Rect i = Rect::Intersect(r, pieces[b].rect);
            if (i.width > 1.0f * scale && i.height > 1.0f * scale && reported++ < 20) {
                ADD_FAILURE() << pieces[a].row << " overlaps " << pieces[b].row;
            }
        }
    }
}

}  // namespace mj::test
