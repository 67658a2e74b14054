// Decoding pictures: the size refused is the size the decoder would allocate, a JPG's scans are
// limited, and honest JPGs and PNGs of every common layout load with their size and pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/data/texture.h"
#include "support/picture_bytes.h"

namespace mj {
namespace {

using test::JpgScan;

// Four flat quadrants, red, green, blue and light grey; alpha falls from left to right.
std::vector<std::uint8_t> Quadrants(int w, int h) {
    // Indexed by quadrant: 0 top left, 1 top right, 2 bottom left, 3 bottom right, counting row 0
    // as the top.
    static const std::uint8_t colours[4][3] = {{220, 40, 40}, {40, 200, 60}, {30, 60, 210}, {230, 230, 230}};
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The lower half adds 2 to the index and the right half adds 1. Odd sizes give the
            // spare column or row to the right or lower half: with w = 37 the right half starts at
            // column 18 and is 19 wide.
            const std::uint8_t* c = colours[(y >= h / 2 ? 2 : 0) + (x >= w / 2 ? 1 : 0)];
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = c[0], p[1] = c[1], p[2] = c[2];
            // Column 0 is fully opaque and the last column stays just above zero: with w = 16 it
            // gets 255 - 15 * 255 / 16 = 255 - 239 = 16.
            p[3] = static_cast<std::uint8_t>(255 - x * 255 / w);
        }
    }
    return px;
}

// Packs a pixel with red in the top byte and alpha in the lowest, the layout in which GetPixel
// results are compared below.
std::uint32_t Rgba(const std::vector<std::uint8_t>& px, int w, int x, int y) {
    const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Each channel within `tolerance`.
bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int s = 0; s < 32; s += 8) {
        // The casts to int come before the subtraction, since unsigned 1 - 2 would wrap to a huge
        // number instead of giving -1.
        if (std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF)) > tolerance) return false;
    }
    return true;
}

// Markers such as RST0 to RST7 and TEM stand alone, with no length after them. A size check that
// reads the next two bytes as a length jumps over the real frame header, while the decoder itself
// does not. Each case therefore holds two frames with different sizes, and the verdict shows which
// one was believed.
TEST(PictureDecoderTest, AStrayMarkerBeforeTheFrameCannotHideTheRealSize) {
    struct Case {
        const char* what;
        std::uint8_t stray;
        int realW, realH;
        PictureBounds bounds;
        bool accepted;
    };
    const Case cases[] = {
        {"RST0, 16000x16000 head picture", 0xD0, 16000, 16000, PictureBounds::HeadPicture(), false},
        {"TEM, 22000x22000 bundle picture", 0x01, 22000, 22000, PictureBounds::BundleSprite(), false},
        {"RST7, one column over the head bound", 0xD7, 1025, 4, PictureBounds::HeadPicture(), false},
        {"RST0, an honest 16x16 whose comment holds a huge decoy", 0xD0, 16, 16, PictureBounds::HeadPicture(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool honest = c.accepted;
        // The decoy claims the opposite of the real frame: 16x16 when the real picture is too
        // large, 16000x16000 when it is small. Believing the decoy would flip the verdict in each
        // of the cases.
        Bytes jpg = test::JpgWithDecoyFrame(c.stray, c.realW, c.realH, honest ? 16000 : 16, honest ? 16000 : 16);
        // A walk that gives the stray marker a length lands on the decoy frame.
        const std::size_t landing = 4 + 0xFFC0;
        // The misread length is 0xFFC0 = 65472, counted from offset 4, so the walk lands at 65476.
        // These checks prove that the test picture really has a frame marker there; with the decoy
        // elsewhere, the test could pass without testing the trap.
        ASSERT_GT(jpg.size(), landing + 9);
        ASSERT_EQ(jpg[landing + 1], 0xC0);
        // From the 0xFF of a frame marker, the height is at bytes 5 and 6 and the width at bytes 7
        // and 8.
        EXPECT_EQ((jpg[landing + 7] << 8) | jpg[landing + 8], honest ? 16000 : 16);

        PictureDecodeCost cost;
        auto decoded = Texture::Decode(jpg, c.bounds, &cost);
        ASSERT_EQ(static_cast<bool>(decoded), c.accepted) << (decoded ? "" : decoded.error());
        if (c.accepted) {
            EXPECT_EQ(decoded.value()->width(), c.realW);
            EXPECT_EQ(decoded.value()->height(), c.realH);
            EXPECT_TRUE(Near(decoded.value()->GetPixel(5, 9), 0x808080FF, 1));
            // Four bytes are counted for each pixel of the real frame: 16 x 16 x 4 = 1024. A
            // buffer sized from the decoy would be far larger.
            EXPECT_EQ(cost.pixelBytes, static_cast<std::size_t>(c.realW) * c.realH * 4);
        } else {
            std::string size = std::to_string(c.realW) + "x" + std::to_string(c.realH);
            // The message must quote the real size, for example "too large: 1025x4", so a refusal
            // for another reason or another size does not pass.
            EXPECT_NE(decoded.error().find("too large: " + size), std::string::npos) << decoded.error();
            EXPECT_EQ(cost.pixelBytes, 0u) << "pixels were allocated for a refused picture";
        }
    }
}

// The sizes here are all within the head picture bounds, so only the number of scans can cause a
// refusal. A progressive JPG may revisit the whole picture in each scan, which lets a small file
// ask for a great deal of work.
TEST(PictureDecoderTest, AProgressiveJpgPastTheScanLimitIsRefusedBeforeItsPixels) {
    struct Case {
        const char* what;
        int w, h, components;
        std::size_t scans;
        bool accepted;
    };
    // The first three cases are built from kMaxJpegScans and follow it when it changes. The last
    // one has a fixed count and needs the limit to stay below 896.
    const Case cases[] = {
        {"grey, at the limit", 64, 48, 1, static_cast<std::size_t>(kMaxJpegScans), true},
        {"grey, one scan past it", 64, 48, 1, static_cast<std::size_t>(kMaxJpegScans) + 1, false},
        {"colour, one scan past it", 40, 40, 3, static_cast<std::size_t>(kMaxJpegScans) + 1, false},
        // every scan a valid refinement, 896 of them, over a whole head picture
        {"grey 1024x1024, the full progression", 1024, 1024, 1, 64 * 14, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes jpg = test::ProgressiveJpg(c.w, c.h, c.components, test::JpgSingleCoefficientScans(c.components, c.scans));
        PictureDecodeCost cost;
        auto decoded = Texture::Decode(jpg, PictureBounds::HeadPicture(), &cost);
        ASSERT_EQ(static_cast<bool>(decoded), c.accepted) << (decoded ? "" : decoded.error());
        if (c.accepted) {
            EXPECT_EQ(decoded.value()->width(), c.w);
            EXPECT_EQ(decoded.value()->height(), c.h);
            // The far corner is sampled because it is decoded last. Mid grey is what a JPG block
            // gives when its coefficients are zero, since samples are shifted up by 128.
            EXPECT_TRUE(Near(decoded.value()->GetPixel(c.w - 1, c.h - 1), 0x808080FF, 1));
            EXPECT_EQ(cost.scans, kMaxJpegScans);
        } else {
            EXPECT_NE(decoded.error().find("too many scans"), std::string::npos) << decoded.error();
            // Meeting one scan too many is how the limit is noticed, so the count ends at limit +
            // 1 however many scans follow. For the 896-scan picture a higher count would mean that
            // the work went on after the verdict.
            EXPECT_EQ(cost.scans, kMaxJpegScans + 1) << "the decoder read past the limit";
            EXPECT_EQ(cost.pixelBytes, 0u);
        }
    }
}

TEST(PictureDecoderTest, AHeadPictureOfOneSymbolScansIsRefusedAtTheLimit) {
    // The shape of a file that stalled the client: scan after scan of one end-of-band run over the
    // whole picture, each sending the same coefficient again, which the decoder takes without a warning.
    std::vector<JpgScan> scans = {{0, 0, 0, 0, 0}};
    // Keeps the opening scan already in the list and appends 199,999 equal copies of the second
    // kind. Since none of them raises a decoder warning, only a count of scans can stop this file.
    scans.resize(200000, JpgScan{1, 1, 1, 0, 0});
    Bytes jpg = test::ProgressiveJpg(1024, 1024, 1, scans);
    PictureDecodeCost cost;
    auto decoded = Texture::Decode(jpg, PictureBounds::HeadPicture(), &cost);
    ASSERT_FALSE(decoded);
    EXPECT_NE(decoded.error().find("too many scans"), std::string::npos) << decoded.error();
    // The same count as for a file just one scan too long: the cost of refusing does not grow with
    // the 200,000 scans.
    EXPECT_EQ(cost.scans, kMaxJpegScans + 1);
    EXPECT_EQ(cost.pixelBytes, 0u);
}

// Each input fails at a different point of decoding, yet all must come back as an ordinary error
// result with a fitting text, and before any pixel memory is counted.
TEST(PictureDecoderTest, JpgDecoderErrorsBecomeRefusals) {
    // A refinement scan may lower the bit position by one step only; the second scan goes from 3
    // straight to 0.
    Bytes badProgression = test::ProgressiveJpg(16, 16, 1, {{0, 0, 0, 0, 0}, {1, 1, 63, 3, 0}});
    // This file is put together by hand: the frame comes first, then the start marker is inserted
    // in front of it, and the tables, the scan header and the end marker go behind. A frame with
    // two components matches none of the usual JPG colour layouts.
    Bytes twoComponents = test::JpgFrame(0xC0, 8, 8, 2);
    twoComponents.insert(twoComponents.begin(), {0xFF, 0xD8});
    Bytes tables = test::JpgTables();
    twoComponents.insert(twoComponents.end(), tables.begin(), tables.end());
    // The scan header length of 10 covers itself (2), the component count (1), two components of 2
    // bytes and three progression bytes. Two zero bytes of scan data and the end marker follow.
    twoComponents.insert(twoComponents.end(), {0xFF, 0xDA, 0, 10, 2, 1, 0, 2, 0, 0, 63, 0, 0, 0, 0xFF, 0xD9});
    std::vector<std::uint8_t> px = Quadrants(16, 16);
    const struct {
        const char* what;
        Bytes bytes;
        const char* error;
    } cases[] = {
        {"a refinement that skips bits", badProgression, "cannot decode"},
        {"two components, no colour space", twoComponents, "colour space"},
        {"arithmetic coding", test::EncodeJpg(16, 16, px, {.arithmetic = true}), "arithmetic"},
        {"SOI then garbage", Bytes{0xFF, 0xD8, 0xFF, 0x00, 0x12, 0x34}, "not a PNG or JPG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PictureDecodeCost cost;
        auto decoded = Texture::Decode(c.bytes, PictureBounds::BundleSprite(), &cost);
        ASSERT_FALSE(decoded);
        EXPECT_NE(decoded.error().find(c.error), std::string::npos) << decoded.error();
        EXPECT_EQ(cost.pixelBytes, 0u);
    }
}

TEST(PictureDecoderTest, HonestJpgsLoadWithTheirSizeAndPixels) {
    const int w = 37, h = 23;  // not whole blocks
    std::vector<std::uint8_t> px = Quadrants(w, h);
    const struct {
        const char* what;
        test::JpgOptions options;
    } cases[] = {
        {"baseline", {}},
        {"progressive", {.progressive = true}},
        {"grey baseline", {.grey = true}},
        {"grey progressive", {.progressive = true, .grey = true}},
    };
    // Slot 0 holds the first colour result and slot 1 the first grey one. The baseline case
    // precedes the progressive one for each, so the progressive pixels are compared with the
    // baseline ones.
    std::shared_ptr<Texture> first[2];
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes jpg = test::EncodeJpg(w, h, px, c.options);
        PictureDecodeCost cost;
        auto decoded = Texture::Decode(jpg, PictureBounds::HeadPicture(), &cost);
        ASSERT_TRUE(decoded) << decoded.error();
        const Texture& t = *decoded.value();
        ASSERT_EQ(t.width(), w);
        ASSERT_EQ(t.height(), h);
        EXPECT_EQ(cost.pixelBytes, static_cast<std::size_t>(w) * h * 4);
        // One point per quadrant, well away from the borders at column 18 and row 11, where lossy
        // coding blurs neighbouring colours into each other.
        for (auto [x, y] : {std::pair{4, 4}, {w - 5, 4}, {4, h - 4}, {w - 5, h - 4}}) {
            // JPG carries no alpha, so the falling alpha of the source is replaced by 255 in the
            // expected value.
            std::uint32_t want = Rgba(px, w, x, y) | 0xFF;
            // The grey pictures are expected to carry the source's red channel, copied here into
            // green and blue: 0xDC2828FF becomes 0xDCDCDCFF.
            if (c.options.grey) want = (want & 0xFF000000u) | ((want >> 8) & 0xFF0000u) | ((want >> 16) & 0xFF00u) | 0xFF;
            EXPECT_TRUE(Near(t.GetPixel(x, y), want, 12)) << x << "," << y << ": " << std::hex << t.GetPixel(x, y);
        }
        // The same coefficients sent progressively decode to the same pixels.
        auto& same = first[c.options.grey ? 1 : 0];
        if (!same) {
            same = decoded.value();
        } else {
            EXPECT_EQ(t.pixels(), same->pixels());
        }
    }
}

TEST(PictureDecoderTest, ACutShortJpgStillLoads) {
    std::vector<std::uint8_t> px = Quadrants(64, 64);
    for (bool progressive : {false, true}) {
        Bytes jpg = test::EncodeJpg(64, 64, px, {.progressive = progressive});
        // Cut halfway through the data of the last scan.
        std::size_t sos = jpg.size() - 2;
        while (!(jpg[sos] == 0xFF && jpg[sos + 1] == 0xDA)) --sos;
        // The length field counts its own two bytes, so adding it to sos + 2 lands on the first
        // byte of scan data. The search ran backwards from the end, so in a file of several scans
        // the earlier ones stay whole.
        std::size_t data = sos + 2 + ((jpg[sos + 2] << 8) | jpg[sos + 3]);
        // Dropping the second half also drops the end marker, so the decoder has to finish the
        // picture without one.
        jpg.resize(data + (jpg.size() - data) / 2);
        auto decoded = Texture::Decode(jpg);
        ASSERT_TRUE(decoded) << decoded.error();
        EXPECT_EQ(decoded.value()->width(), 64);
        // 0xDC2828FF is 220, 40, 40, the colour of the top left quadrant. In the baseline file
        // that corner is coded first, ahead of the cut.
        EXPECT_TRUE(Near(decoded.value()->GetPixel(4, 4), 0xDC2828FF, 16)) << std::hex << decoded.value()->GetPixel(4, 4);
    }
}

TEST(PictureDecoderTest, HonestPngsOfEveryLayoutLoadExactly) {
    const int w = 13, h = 7;
    std::vector<std::uint8_t> px = Quadrants(w, h);
    // Rows of each layout, and the RGBA each pixel must come out as.
    auto layout = [&](int bytesPerPixel, auto&& write) {
        std::vector<std::uint8_t> rows;
        std::vector<std::uint8_t> want;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                std::uint8_t out[4];
                // Room for the widest PNG pixel, four 16-bit samples. Only the first bytesPerPixel
                // bytes are copied, so a writer can leave the rest unset.
                std::uint8_t in[8];
                write(&px[(static_cast<std::size_t>(y) * w + x) * 4], in, out);
                rows.insert(rows.end(), in, in + bytesPerPixel);
                want.insert(want.end(), out, out + 4);
            }
        }
        return std::pair{rows, want};
    };
    auto rgba = layout(4, [](const std::uint8_t* p, std::uint8_t* in, std::uint8_t* out) {
        for (int k = 0; k < 4; ++k) in[k] = out[k] = p[k];
    });
    auto rgb16 = layout(6, [](const std::uint8_t* p, std::uint8_t* in, std::uint8_t* out) {
        // 16-bit samples are stored high byte first, and the decoder must keep just that byte. 220
        // goes in as 0xDC5A = 56410 and must come out as 220; scaling by 257 and rounding would
        // give 219, so the low byte 0x5A tells the two methods apart.
        for (int k = 0; k < 3; ++k) in[k * 2] = out[k] = p[k], in[k * 2 + 1] = 0x5A;
        out[3] = 255;
    });
    auto grey = layout(1, [](const std::uint8_t* p, std::uint8_t* in, std::uint8_t* out) {
        in[0] = out[0] = out[1] = out[2] = p[0];
        out[3] = 255;
    });
    auto greyAlpha = layout(2, [](const std::uint8_t* p, std::uint8_t* in, std::uint8_t* out) {
        // The grey value is taken from green, and the source's falling alpha is kept, so a decoder
        // that dropped or swapped the second byte would fail.
        in[0] = out[0] = out[1] = out[2] = p[1];
        in[1] = out[3] = p[3];
    });
    // Palette: index 0..3 by quadrant, 8-bit indices, quadrant 3 transparent.
    std::vector<png_color> palette = {{220, 40, 40}, {40, 200, 60}, {30, 60, 210}, {230, 230, 230}};
    auto indexed = layout(1, [&](const std::uint8_t* p, std::uint8_t* in, std::uint8_t* out) {
        // Red and green are enough to tell the four entries apart. The search has no end check, so
        // each source pixel must be one of the palette colours; a change to the colours in
        // Quadrants has to be made in the palette too.
        int i = 0;
        while (palette[i].red != p[0] || palette[i].green != p[1]) ++i;
        in[0] = static_cast<std::uint8_t>(i);
        out[0] = palette[i].red, out[1] = palette[i].green, out[2] = palette[i].blue;
        // Has to agree with paletteAlpha in the case table, where entry 3 is the transparent one.
        out[3] = i == 3 ? 0 : 255;
    });
    const struct {
        const char* what;
        std::pair<std::vector<std::uint8_t>, std::vector<std::uint8_t>> rows;
        test::PngOptions options;
    } cases[] = {
        {"RGBA", rgba, {}},
        {"RGBA interlaced", rgba, {.interlaced = true}},
        {"RGB 16-bit", rgb16, {.colorType = PNG_COLOR_TYPE_RGB, .bitDepth = 16}},
        {"grey", grey, {.colorType = PNG_COLOR_TYPE_GRAY}},
        {"grey with alpha", greyAlpha, {.colorType = PNG_COLOR_TYPE_GRAY_ALPHA}},
        {"palette with transparency",
         indexed,
         {.colorType = PNG_COLOR_TYPE_PALETTE, .palette = palette, .paletteAlpha = {255, 255, 255, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes png = test::EncodePng(w, h, c.rows.first, c.options);
        ASSERT_FALSE(png.empty());
        PictureDecodeCost cost;
        auto decoded = Texture::Decode(png, PictureBounds::HeadPicture(), &cost);
        ASSERT_TRUE(decoded) << decoded.error();
        EXPECT_EQ(decoded.value()->width(), w);
        EXPECT_EQ(decoded.value()->height(), h);
        // PNG is lossless, so the bytes are compared exactly, unlike the JPG tests with their
        // tolerance.
        EXPECT_EQ(decoded.value()->pixels(), c.rows.second);
        EXPECT_EQ(cost.pixelBytes, static_cast<std::size_t>(w) * h * 4);
    }
}

TEST(PictureDecoderTest, APngWhoseHeaderIsNotFirstIsRefusedUndecoded) {
    // A chunk before IHDR: a reader at IHDR's usual place sees no size at all.
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(4) * 4 * 4, 0x7F);
    Bytes png = test::EncodePng(4, 4, rows, {});
    // A chunk laid out as a 4-byte length, a 4-byte type, 4 data bytes and a 4-byte checksum, 16
    // bytes in all.
    Bytes gamma = {0, 0, 0, 4, 'g', 'A', 'M', 'A', 0, 0, 0xB1, 0x8F, 0x0B, 0xFC, 0x61, 0x05};
    // Offset 8 is just past the PNG signature, so IHDR and everything behind it move on by 16
    // bytes.
    png.insert(png.begin() + 8, gamma.begin(), gamma.end());
    PictureDecodeCost cost;
    auto decoded = Texture::Decode(png, PictureBounds::HeadPicture(), &cost);
    ASSERT_FALSE(decoded);
    EXPECT_NE(decoded.error().find("IHDR"), std::string::npos) << decoded.error();
    EXPECT_EQ(cost.pixelBytes, 0u);
}

}  // namespace
}  // namespace mj
