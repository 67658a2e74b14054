// The bold face: bold text is drawn with a real bold CJK face, and with the regular one when that is missing.
#include "platform/render/fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/render/text_layout.h"
#include "support/harness.h"

namespace mj {
namespace {

// Alpha of every pixel of a rendered block, row by row, with its size.
struct Ink {
    int w = 0, h = 0;
    std::vector<int> alpha;
    // Sums coverage, which measures how heavy the strokes are: bolder text covers more pixels.
    long Total() const {
        long t = 0;
        for (int a : alpha) t += a;
        return t;
    }
};

// A null surface gives an empty Ink with a total of 0, so callers comparing two renders must first
// check that there is ink.
Ink Render(const std::string& text, int size, bool bold) {
    Ink ink;
    SDL_Surface* s = RenderTextSurface(TextBlock::Plain(text, size, Color{1, 1, 1, 1}, bold));
    if (!s) return ink;
    ink.w = s->w;
    ink.h = s->h;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // The pitch is in bytes and may exceed 4 * w through padding, so the row is found with a
        // byte pointer and only then read as 32-bit pixels. Alpha is taken from the top 8 bits.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) ink.alpha.push_back(static_cast<int>(row[x] >> 24));
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return ink;
}

class FontsTest : public ::testing::Test {
protected:
    // The bold path is static and outlives the test that changes it, so it is set again after each
    // one.
    ~FontsTest() override { Fonts::SetBoldPath(""); }
};

TEST_F(FontsTest, BoldTextUsesTheBoldChineseFaceUnsmeared) {
    ASSERT_TRUE(Fonts::HasBoldFace()) << "install fonts-noto-cjk (scripts/setup)";
    TTF_Font* bold = Fonts::Get(28, true);
    TTF_Font* regular = Fonts::Get(28, false);
    ASSERT_NE(bold, nullptr);
    ASSERT_NE(bold, regular);
    EXPECT_EQ(std::string(TTF_FontFaceFamilyName(bold)), "Noto Sans CJK SC");
    EXPECT_EQ(std::string(TTF_FontFaceStyleName(bold)), "Bold");
    // "删除" in both faces
    for (int size : {20, 28, 40}) {
        Ink b = Render("删除", size, true);
        // Without this, a blank regular render would let the comparison below pass too easily.
        ASSERT_GT(b.Total(), 0) << size;
        EXPECT_GT(b.Total(), Render("删除", size, false).Total()) << size << ": bold has more ink than regular";
    }
}

TEST_F(FontsTest, ManySizesShareAFewOpenFontsEachAtTheSizeAskedFor) {
    // Ten sizes in two weights make 20 requests, yet at most 8 distinct pointers may come back.
    // One font therefore serves several sizes, and a pointer is only known to be at the size of
    // the latest Get, which is why each is measured straight away.
    std::set<TTF_Font*> fonts;
    for (bool bold : {false, true}) {
        int last = 0;
        for (int size = 12; size <= 48; size += 4) {
            TTF_Font* f = Fonts::Get(size, bold);
            ASSERT_NE(f, nullptr) << size;
            fonts.insert(f);
            EXPECT_TRUE(Fonts::IsOpen(size, bold)) << size;
            int height = TTF_FontHeight(f);
            // Heights must grow strictly with the size, which catches a shared font left at the
            // previous one.
            EXPECT_GT(height, last) << "size " << size << " bold " << bold << ": the font is not at the size asked for";
            // For size 28 this allows 39.2 give or take 8.4, so about 31 to 47.
            EXPECT_NEAR(height, size * 1.4, size * 0.3) << size;
            last = height;
            // text measured right after Get uses that size
            Ink ink = Render("删", size, bold);
            EXPECT_NEAR(ink.h, height, 2) << size;
        }
    }
    EXPECT_LE(fonts.size(), 8u) << "a face is opened for every size";
}

TEST_F(FontsTest, WithoutTheBoldFileBoldTextIsTheRegularFace) {
    // Capturing starts before the path changes, so the first failed open is counted.
    test::LogCapture log;
    Fonts::SetBoldPath("/nonexistent/bold.ttc");
    EXPECT_FALSE(Fonts::HasBoldFace());
    // The same pointer, so bold falls back to the regular font itself and not to a second copy.
    EXPECT_EQ(Fonts::Get(24, true), Fonts::Get(24, false));
    Ink b = Render("删除 OK", 24, true), r = Render("删除 OK", 24, false);
    EXPECT_EQ(b.w, r.w);
    EXPECT_EQ(b.h, r.h);
    // Equal sizes alone wouldn't show synthetic bolding, so every pixel's alpha is compared.
    EXPECT_EQ(b.alpha, r.alpha) << "the regular face was smeared";
    // By now HasBoldFace, Get and Render have all asked for the bold face, and still only one line
    // is logged.
    EXPECT_EQ(log.Count("cannot open the font /nonexistent/bold.ttc"), 1) << log.Joined();
    // logged once, however often bold text is asked for
    Render("删除", 30, true);
    EXPECT_EQ(log.Count("cannot open the font /nonexistent/bold.ttc"), 1);
}

}  // namespace
}  // namespace mj
