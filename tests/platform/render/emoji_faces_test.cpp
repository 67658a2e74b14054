// The chat's emoji faces: each one drawn, round on a clear square, and none like another.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/data/emoji_faces.h"

namespace mj {
namespace {

std::uint32_t Alpha(const Texture& t, int x, int y) { return t.GetPixel(x, y) & 0xFF; }

// Pixels of the face's middle far from the face's yellow or red: eyes, mouths, tears.
int Features(const Texture& t) {
    int n = 0;
    for (int y = t.height() / 5; y < t.height() * 4 / 5; ++y) {
        for (int x = t.width() / 5; x < t.width() * 4 / 5; ++x) {
            std::uint32_t p = t.GetPixel(x, y);
            int r = p >> 24, g = (p >> 16) & 0xFF, b = (p >> 8) & 0xFF;
            if (r < 140 || b > 150 || (r > 200 && g < 80 && b < 80)) ++n;
        }
    }
    return n;
}

TEST(EmojiFacesTest, EveryFaceIsDrawnRoundAndNoTwoAreAlike) {
    std::set<std::vector<std::uint8_t>> seen;
    for (int id = 0; id < EmojiFaces::kCount; ++id) {
        SCOPED_TRACE(EmojiFaces::Name(id));
        auto face = EmojiFaces::Render(id);
        ASSERT_NE(face, nullptr);
        const int s = EmojiFaces::kSize;
        ASSERT_EQ(face->width(), s);
        ASSERT_EQ(face->height(), s);
        EXPECT_EQ(Alpha(*face, s / 2, s / 2), 255u) << "the middle is the face";
        for (auto [x, y] : {std::pair{0, 0}, {s - 1, 0}, {0, s - 1}, {s - 1, s - 1}}) {
            EXPECT_EQ(Alpha(*face, x, y), 0u) << "corner " << x << "," << y << " is clear";
        }
        EXPECT_GT(Features(*face), s * s / 40) << "a face with no features";
        EXPECT_TRUE(seen.insert(face->pixels()).second) << "looks like another face";
    }
    EXPECT_EQ(EmojiFaces::Render(-1), nullptr);
    EXPECT_EQ(EmojiFaces::Render(EmojiFaces::kCount), nullptr);
    EXPECT_STREQ(EmojiFaces::Name(EmojiFaces::kCount), "");
}

}  // namespace
}  // namespace mj
