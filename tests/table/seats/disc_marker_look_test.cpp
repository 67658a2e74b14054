// The newest-discard marker on the live table at 1280x720 and 1024x768: through 24 discards of every seat it lies
// beside the newest tile, on no tile's face.
#include <gtest/gtest.h>

#include <string>

#include "support/harness.h"
#include "support/screen_shot.h"
#include "table/seat_fixture.h"
#include "table/tile_pieces.h"

namespace mj::test {
namespace {

// Each step discards one tile, then measures the arrow against all the tile pieces and against the
// tile it hangs on.
class DiscMarkerLook : public SeatTable, public ::testing::WithParamInterface<SeatShape> {
protected:
    DiscMarkerLook() : SeatTable(GetParam().shape) { h.Frames(2); }

    // Built from h, a member of the base class, so the harness exists before the view and outlives
    // it.
    OffscreenView view{h, GetParam().width, GetParam().height};
};

TEST_P(DiscMarkerLook, TheMarkerLiesBesideTheNewestDiscardOnNoFace) {
    ASSERT_TRUE(view.ok()) << view.error();
    SeatAll();
    int code = 1;
    for (int n = 0; n < 24; ++n) {
        for (int i = 0; i < 4; ++i) {
            Discard(i, code);
            // Runs through 1 to 34 and starts over: 34 % 34 + 1 is 1. The 96 discards go through
            // the codes almost three times.
            code = code % 34 + 1;
            h.Frames(2);
            // The first discard is still the big one in front of its seat; it reaches its row when
            // the next seat discards.
            if (n == 0 && i == 0) continue;  // no discard in a row yet
            SCOPED_TRACE("discard " + std::to_string(n) + " of seat " + std::to_string(i));
            GameObject* marker = DiscManager::_instance ? DiscManager::_instance->disc.get() : nullptr;
            ASSERT_NE(marker, nullptr);
            ASSERT_TRUE(marker->activeInHierarchy());
            ASSERT_GT(marker->childCount(), 0);
            const Rect arrow = WorldBounds(marker->GetChild(0));
            for (const TilePiece& t : TilePieces()) {
                const Rect over = Rect::Intersect(arrow, ReadablePart(t.rect));
                // Both sides must exceed half a unit to count as covering, so edges that merely
                // touch or differ by rounding pass.
                EXPECT_FALSE(over.width > 0.5f && over.height > 0.5f) << "the marker covers a face of " << t.row;
            }
            // It stays next to its tile.
            const Rect tile = WorldBounds(marker->parent());
            // The tile's rectangle grown on each side by the arrow's size plus 2. With a tile from
            // 100 to 140 and an arrow 20 wide, it runs from 78 to 162.
            const Rect near{tile.x - arrow.width - 2, tile.y - arrow.height - 2, tile.width + 2 * arrow.width + 4,
                            tile.height + 2 * arrow.height + 4};
            const Rect inside = Rect::Intersect(arrow, near);
            // The overlap equals the arrow's full area only when the whole arrow lies inside that
            // rectangle.
            EXPECT_NEAR(inside.width * inside.height, arrow.width * arrow.height, 1.0f) << "the marker left its tile";
            // Stops at the first bad discard, since a misplaced marker would likely fail again on
            // many of the rest.
            if (HasFailure()) return;
        }
        // One shot after 12 discards of every seat and one after 24.
        if (n == 11 || n == 23) {
            EXPECT_TRUE(view.Shoot("disc_marker_" + std::to_string(n + 1) + "_" + GetParam().Name() + ".png"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, DiscMarkerLook,
                         BothSeatShapes(),
                         [](const auto& info) { return info.param.Name(); });

}  // namespace
}  // namespace mj::test
