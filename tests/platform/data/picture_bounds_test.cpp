// Downloaded pictures: sizes are read from the header and refused before decoding.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/data/texture.h"

namespace mj {
namespace {

// Feeds Texture::Decode hand-made headers and really encoded pictures, and checks which ones it
// refuses and why. The hand-made ones declare a size but carry no pixel data, so a size error
// shows that the header alone decided. The encoded ones have sides around the bounds of each use,
// and must either load with their exact size or fail with a size error. Numbers are written high
// byte first, the order PNG and JPG both use.
void Be32(Bytes& b, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(v >> s));
}

// A PNG signature and the start of an IHDR chunk: 25 bytes, no pixels.
Bytes PngHeader(std::uint32_t w, std::uint32_t h) {
    Bytes b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The chunk declares its full 13 data bytes, but only the two sides and the depth follow, 9
    // bytes: 8 + 4 + 4 + 9 gives the 25.
    Be32(b, 13);
    for (char c : std::string("IHDR")) b.push_back(static_cast<std::uint8_t>(c));
    Be32(b, w);
    Be32(b, h);
    b.push_back(8);
    return b;
}

// A JPG start and a baseline frame header declaring `w` x `h`.
Bytes JpgHeader(std::uint16_t w, std::uint16_t h) {
    // Height comes before width in a frame header. The length 0x11 = 17 covers itself (2), the
    // precision (1), both sides (4), the component count (1) and three components of 3 bytes.
    return {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, static_cast<std::uint8_t>(h >> 8), static_cast<std::uint8_t>(h),
            static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w), 0x03, 0x01, 0x22, 0x00, 0x02, 0x11,
            0x01, 0x03, 0x11, 0x01};
}

Bytes Encoded(int w, int h, bool jpg) {
    Texture t(w, h);
    t.Fill(0x204080FF);
    auto bytes = jpg ? t.EncodeToJPG() : t.EncodeToPNG();
    // A fatal ASSERT cannot be used in a function that returns a value, so a failed encode is
    // recorded here and empty bytes go back to the caller.
    EXPECT_TRUE(bytes) << bytes.error();
    return bytes ? bytes.value() : Bytes{};
}

struct HeaderCase {
    const char* what;
    Bytes bytes;
    const char* error;  // part of the error text
};

TEST(PictureBoundsTest, HeadersThatClaimTooMuchAreRefusedUndecoded) {
    const HeaderCase cases[] = {
        // each side near 2^32: their product overflows a signed 64-bit count
        {"sides of 2^32-1", PngHeader(0xFFFFFFFFu, 0xFFFFFFFFu), "too large"},
        {"sides of 2^31", PngHeader(0x80000000u, 0x80000000u), "too large"},
        {"8192x8192 PNG", PngHeader(8192, 8192), "too large"},
        {"one long side", PngHeader(1, 100000), "too large"},
        {"zero width", PngHeader(0, 16), "no pixels"},
        {"65535x65535 JPG", JpgHeader(65535, 65535), "too large"},
        {"5000x10 JPG", JpgHeader(5000, 10), "too large"},
        {"JPG without a frame header", Bytes{0xFF, 0xD8, 0xFF, 0xD9}, "not a PNG or JPG"},
        {"cut-short PNG", Bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13}, "not a PNG or JPG"},
        {"a GIF", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}, "not a PNG or JPG"},
    };
    for (const auto& c : cases) {
        auto decoded = Texture::Decode(c.bytes);
        ASSERT_FALSE(decoded) << c.what;
        EXPECT_NE(decoded.error().find(c.error), std::string::npos) << c.what << ": " << decoded.error();
    }
}

TEST(PictureBoundsTest, EachUseHasItsOwnBound) {
    struct Case {
        int w, h;
        bool jpg;
        PictureBounds bounds;
        bool accepted;
    };
    // The same size can pass for one use and fail for another: 1025x4 is refused as a head picture
    // and accepted as a share picture. The other side stays tiny, so the long side alone decides
    // and the encoding stays cheap.
    const Case cases[] = {
        {1024, 4, false, PictureBounds::HeadPicture(), true},
        {1025, 4, false, PictureBounds::HeadPicture(), false},
        {4, 1025, true, PictureBounds::HeadPicture(), false},
        {1025, 4, false, PictureBounds::SharePicture(), true},
        {2048, 2, true, PictureBounds::SharePicture(), true},
        {2049, 2, false, PictureBounds::SharePicture(), false},
        {2049, 2, false, PictureBounds::BundleSprite(), true},
        {4097, 1, false, PictureBounds::BundleSprite(), false},
    };
    for (const auto& c : cases) {
        auto decoded = Texture::Decode(Encoded(c.w, c.h, c.jpg), c.bounds);
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.jpg ? " JPG" : " PNG"));
        // Stops the test on a mismatch, because the lines below take the value or the error
        // according to the expected outcome.
        ASSERT_EQ(static_cast<bool>(decoded), c.accepted) << (decoded ? "" : decoded.error());
        if (c.accepted) {
            EXPECT_EQ(decoded.value()->width(), c.w);
            EXPECT_EQ(decoded.value()->height(), c.h);
        } else {
            EXPECT_NE(decoded.error().find("too large"), std::string::npos) << decoded.error();
        }
    }
    // Without a named use the bundle bound holds.
    EXPECT_FALSE(Texture::Decode(Encoded(4097, 1, false)));
}

}  // namespace
}  // namespace mj
