// Texture codecs, tile faces and sprites by resource name.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "platform/core/application.h"
#include "platform/core/files.h"
#include "platform/render/text_layout.h"
#include "platform/data/resources.h"
#include "platform/data/tile_faces.h"
#include "support/harness.h"

namespace mj {
namespace {

// Pixels are packed as RGBA with red in the top byte. Squares where x + y is odd are red at alpha
// 0x80, the others opaque green, so a codec that drops or premultiplies alpha changes the result.
Texture Checker() {
    Texture t(5, 3);  // odd sizes catch row-stride mistakes
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) t.SetPixel(x, y, (x + y) % 2 ? 0xFF000080u : 0x00FF00FFu);
    return t;
}

TEST(TextureTest, PngRoundTripKeepsEveryPixelAndAlpha) {
    Texture t = Checker();
    auto png = t.EncodeToPNG();
    ASSERT_TRUE(png) << png.error();
    auto back = Texture::Decode(png.value());
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back.value()->width(), 5);
    EXPECT_EQ(back.value()->height(), 3);
    // Comparing the whole pixel buffer works because PNG is lossless. The size is checked first,
    // since 5x3 and 3x5 images have buffers of equal length.
    EXPECT_EQ(back.value()->pixels(), t.pixels());
}

TEST(TextureTest, JpgRoundTripIsCloseAndOpaque) {
    Texture t(16, 16);
    // One flat colour leaves no edges for JPG to blur, so the loss stays within the tolerance of 4
    // per channel below.
    t.Fill(0x3366CCFFu);
    auto jpg = t.EncodeToJPG(95);
    ASSERT_TRUE(jpg) << jpg.error();
    auto back = Texture::Decode(jpg.value());
    ASSERT_TRUE(back) << back.error();
    std::uint32_t p = back.value()->GetPixel(8, 8);
    EXPECT_NEAR(static_cast<int>(p >> 24), 0x33, 4);
    EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 0x66, 4);
    EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 0xCC, 4);
    // JPG stores no alpha, so the decoder has to fill in 0xFF exactly; the tolerance for colours
    // does not apply here.
    EXPECT_EQ(p & 0xFF, 0xFFu);
}

TEST(TextureTest, BadInputIsAnErrorNotACrash) {
    EXPECT_FALSE(Texture::Decode({}));
    EXPECT_FALSE(Texture::Decode({'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}));
    auto png = Checker().EncodeToPNG().value();
    // The signature and header survive the cut, so this input gets past any test of the first
    // bytes and has to fail later, in the pixel data.
    png.resize(png.size() / 2);  // cut short
    EXPECT_FALSE(Texture::Decode(png));
    // A default texture has no pixels, and both encoders must report that as an error instead of
    // producing an empty picture.
    EXPECT_FALSE(Texture().EncodeToPNG());
    EXPECT_FALSE(Texture().EncodeToJPG());
}

TEST(TextureTest, PicturesThatClaimAHugeSizeOrAnotherFormatAreRefusedUnread) {
    // a PNG header claiming 100000 x 100000 pixels
    Bytes png = Checker().EncodeToPNG().value();
    // In a PNG the width sits at bytes 16 to 19 and the height at 20 to 23, high byte first:
    // 0x000186A0 is 100000. The header checksum is left stale, so the "too large" message below
    // also shows that the size is judged before the checksum.
    png[16] = 0x00, png[17] = 0x01, png[18] = 0x86, png[19] = 0xA0;
    png[20] = 0x00, png[21] = 0x01, png[22] = 0x86, png[23] = 0xA0;
    auto big = Texture::Decode(png);
    ASSERT_FALSE(big);
    EXPECT_NE(big.error().find("too large"), std::string::npos) << big.error();
    // the same for a JPG frame header
    Texture t(4, 4);
    t.Fill(0x808080FFu);
    Bytes jpg = t.EncodeToJPG().value();
    // Starts after the two-byte start marker and looks for a baseline (C0) or progressive (C2)
    // frame header. After the marker come two length bytes and one precision byte, so height and
    // width lie at i + 5 to i + 8; filling them with 0xFF claims 65535 x 65535. The bound keeps
    // those writes inside the buffer.
    for (std::size_t i = 2; i + 9 < jpg.size(); ++i) {
        if (jpg[i] == 0xFF && (jpg[i + 1] == 0xC0 || jpg[i + 1] == 0xC2)) {
            jpg[i + 5] = jpg[i + 6] = jpg[i + 7] = jpg[i + 8] = 0xFF;
            break;
        }
    }
    EXPECT_FALSE(Texture::Decode(jpg));
    // a BMP is a picture SDL_image could read, but not one the client takes
    Bytes bmp = {'B', 'M', 0x3A, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0, 0x28, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0};
    // 0x3A is 58 bytes: 54 of headers plus one 24-bit pixel padded to a four-byte row. That
    // matches the size field, so the refusal comes from the format and not from a short file.
    bmp.resize(0x3A, 0);
    auto notOurs = Texture::Decode(bmp);
    ASSERT_FALSE(notOurs);
    EXPECT_NE(notOurs.error().find("not a PNG or JPG"), std::string::npos);
}

TEST(TextureTest, DecodingOnSeveralThreadsAtOnce) {
    // downloads decode their pictures off the main thread
    Bytes png = Checker().EncodeToPNG().value();
    Texture grey(8, 8);
    grey.Fill(0x808080FFu);
    Bytes jpg = grey.EncodeToJPG().value();
    // Worker threads only count; the assertion waits until they have been joined. A failed encode
    // subtracts one, so the total reaches 80 only when nothing failed.
    std::atomic<int> good{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        // The index is captured by value because the loop goes on changing it while the threads
        // run. Odd threads decode the PNG and even ones the JPG, so both decoders run side by side
        // with the encoder.
        threads.emplace_back([&, i] {
            for (int k = 0; k < 20; ++k) {
                auto t = Texture::Decode(i % 2 ? png : jpg);
                if (t && t.value()->width() > 0) ++good;
                if (!Texture(3, 3).EncodeToPNG()) --good;
            }
        });
    }
    for (auto& t : threads) t.join();
    // 4 threads times 20 rounds, each adding one for a good decode.
    EXPECT_EQ(good.load(), 80);
}

TEST(TextureTest, VersionChangesWithThePixelsAndDiffersBetweenTextures) {
    Texture a(2, 2), b(2, 2);
    // Both textures have the same size and no edits, yet their versions differ, so a version also
    // tells one texture from another and is not just a hash of the contents.
    EXPECT_NE(a.version(), b.version());
    auto v = a.version();
    a.SetPixel(0, 0, 0xFFFFFFFFu);
    EXPECT_NE(a.version(), v);
    EXPECT_EQ(a.GetPixel(5, 5), 0u);  // out of range reads 0
    // A 3x3 RGBA image needs 36 bytes. With 7 the call empties the texture, giving up the former
    // 2x2 picture as well.
    a.SetPixels(3, 3, std::vector<std::uint8_t>(7));  // wrong length: empty
    EXPECT_EQ(a.width(), 0);
}

TEST(TextureTest, SpriteFromTextureCoversTheWholeTexture) {
    auto s = Sprite::FromTexture("x", std::make_shared<Texture>(7, 9));
    EXPECT_EQ(s->name, "x");
    EXPECT_EQ(s->w(), 7);
    EXPECT_EQ(s->h(), 9);
}

// The table holds the first and last code of the longer suits, where an off-by-one in the range
// arithmetic would show. Codes run through the suits without gaps: dots start at 10, so rank 9 is
// 18 and bamboo begins at 19.
TEST(TileCodeTest, EveryCodeHasOneKindAndBack) {
    struct Case {
        int code;
        TileSuit suit;
        int rank;
        const char* name;
    };
    const Case cases[] = {
        {1, TileSuit::Characters, 1, "一万"}, {9, TileSuit::Characters, 9, "九万"}, {10, TileSuit::Dots, 1, "1筒"},
        {18, TileSuit::Dots, 9, "9筒"},      {19, TileSuit::Bamboo, 1, "1条"},     {27, TileSuit::Bamboo, 9, "9条"},
        {28, TileSuit::Wind, 1, "东"},       {31, TileSuit::Wind, 4, "北"},        {32, TileSuit::Dragon, 1, "中"},
        {33, TileSuit::Dragon, 2, "发"},     {34, TileSuit::Dragon, 3, "白"},      {35, TileSuit::Flower, 1, "春"},
        {42, TileSuit::Flower, 8, "菊"},
    };
    for (const Case& c : cases) {
        auto kind = TileKindOf(c.code);
        ASSERT_TRUE(kind) << c.code;
        EXPECT_EQ(*kind, (TileKind{c.suit, c.rank})) << c.code;
        EXPECT_EQ(TileCodeOf(c.suit, c.rank), c.code);
        EXPECT_EQ(TileName(c.code), c.name);
    }
    // 0 and 43 are the direct neighbours of the valid range 1 to 42. A bad code gives no kind and
    // an empty name.
    for (int bad : {0, -1, 43, 100}) {
        EXPECT_FALSE(TileKindOf(bad)) << bad;
        EXPECT_EQ(TileName(bad), "");
    }
    // Ranks must be checked per suit. Plain arithmetic would turn wind 5 into 32, a dragon, and
    // dots 0 into 9, a character tile; 0 is the answer for "no such tile".
    EXPECT_EQ(TileCodeOf(TileSuit::Wind, 5), 0);
    EXPECT_EQ(TileCodeOf(TileSuit::Dots, 0), 0);
    EXPECT_EQ(AllTileCodes().size(), 42u);
}

// Counts pixels with alpha above 200, so slightly soft edges still count while faint shadows and
// clear corners do not.
int Opaque(const Texture& t) {
    int n = 0;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) n += (t.GetPixel(x, y) & 0xFF) > 200;
    return n;
}

// Pixels of the face's middle that are not ivory: the characters or patterns.
int Ink(const Texture& t) {
    int n = 0;
    // The window leaves out an eighth at the top and both sides and the whole bottom quarter, so
    // edges and whatever is drawn low on the tile are not taken for marks.
    for (int y = t.height() / 8; y < t.height() * 3 / 4; ++y) {
        for (int x = t.width() / 8; x < t.width() * 7 / 8; ++x) {
            std::uint32_t p = t.GetPixel(x, y);
            int r = p >> 24, g = (p >> 16) & 0xFF, b = (p >> 8) & 0xFF;
            // White sums to 765 and strong red to about 255, so 560 separates light ground from
            // marks. Alpha is ignored: a clear pixel stored as all zeros counts as ink.
            if (r + g + b < 560) ++n;
        }
    }
    return n;
}

TEST(TileFacesTest, EveryFaceIsDrawnAndNoTwoAreAlike) {
    // Holds the raw bytes of each face drawn so far. Inserting an equal buffer reports false, so
    // two codes sharing one picture are caught; a difference of one byte is enough to pass.
    std::set<std::vector<std::uint8_t>> seen;
    for (int code : AllTileCodes()) {
        auto face = TileFaces::RenderFace(code);
        ASSERT_EQ(face->width(), TileFaces::kWidth);
        ASSERT_EQ(face->height(), TileFaces::kHeight);
        EXPECT_GT(Opaque(*face), face->width() * face->height() / 2) << code;
        EXPECT_GT(Ink(*face), 40) << "face " << code << " (" << TileName(code) << ") has no marks";
        EXPECT_TRUE(seen.insert(face->pixels()).second) << "face " << code << " looks like another";
    }
    auto blank = TileFaces::RenderBlank();
    // The blank gives the ink measure its baseline: under 10 here against more than 40 for a real
    // face. If the ground colour darkened past the threshold, this would fail while the faces
    // still passed.
    EXPECT_LT(Ink(*blank), 10);
    EXPECT_FALSE(seen.count(blank->pixels()));
    EXPECT_FALSE(seen.count(TileFaces::RenderBack()->pixels()));
}

TEST(TileFacesTest, ColoursHelpReading) {
    // Passes red, green and blue of each pixel to the predicate and counts the matches; alpha
    // plays no part.
    auto count = [](const Texture& t, auto pred) {
        int n = 0;
        for (int y = 0; y < t.height(); ++y)
            for (int x = 0; x < t.width(); ++x) {
                std::uint32_t p = t.GetPixel(x, y);
                n += pred(static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF));
            }
        return n;
    };
    // Each range wants one strong channel and two weak ones, so ivory, black and grey match none
    // of the three.
    auto red = [](int r, int g, int b) { return r > 150 && g < 90 && b < 90; };
    auto green = [](int r, int g, int b) { return g > 100 && r < 80 && b < 110; };
    auto blue = [](int r, int g, int b) { return b > 130 && r < 80 && g < 120; };
    EXPECT_GT(count(*TileFaces::RenderFace(32), red), 60) << "中 is red";
    EXPECT_GT(count(*TileFaces::RenderFace(33), green), 60) << "发 is green";
    // 5 is the five of characters, 10 the one of dots and 22 the four of bamboo (19 is its first
    // code).
    EXPECT_GT(count(*TileFaces::RenderFace(5), red), 40) << "万 is red";
    EXPECT_GT(count(*TileFaces::RenderFace(10), blue), 60) << "dots are blue";
    EXPECT_GT(count(*TileFaces::RenderFace(22), green), 60) << "bamboo is green";
    // Exactly zero, since a single red pixel would mean that part of another dragon's drawing had
    // leaked in.
    EXPECT_EQ(count(*TileFaces::RenderFace(34), red), 0) << "白 is an empty frame";
}

// Resources and the asset path are process-wide, so each test starts and ends with an empty cache.
// Without that, a sprite loaded from one test's folder could be handed to the next.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::Clear();
        Application::SetStreamingAssetsPath(assets.path());
    }
    void TearDown() override {
        Resources::Clear();
        // TearDown runs before the members are destroyed, so the path has already left the
        // temporary folder when that object goes away.
        Application::SetStreamingAssetsPath("assets");
    }
    test::TempDir assets;
    test::LogCapture log;
};

TEST_F(ResourcesTest, TileSpritesAreNamedByCodeAndCached) {
    auto a = Resources::LoadSprite("11");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name, "11");
    EXPECT_EQ(a->w(), TileFaces::kWidth);
    // The same pointer, not just an equal picture: the second request is answered from the cache.
    EXPECT_EQ(Resources::LoadSprite("11"), a);
    EXPECT_NE(Resources::LoadSprite("12")->texture->pixels(), a->texture->pixels());
    // The name has to be the plain decimal form of a code. "011" is not read as 11, nor "1a" as 1,
    // so each tile has one name and one cache entry.
    for (const char* bad : {"0", "43", "011", "1a", ""}) EXPECT_FALSE(Resources::LoadSprite(bad)) << bad;
}

TEST_F(ResourcesTest, AssetFilesComeBeforeDrawnSpritesAndRegisteredOnesBeforeBoth) {
    Texture t(3, 2);
    t.Fill(0x123456FFu);
    // The folder for "ui/" has to exist before the file can be written into it.
    ASSERT_TRUE(Files::MakeDirectories(assets.File("ui")));
    ASSERT_TRUE(Files::WriteBytes(assets.File("ui/button.png"), t.EncodeToPNG().value()));
    auto fromFile = Resources::LoadSprite("ui/button");
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->w(), 3);
    EXPECT_EQ(fromFile->texture->GetPixel(1, 1), 0x123456FFu);

    auto mine = Sprite::FromTexture("mine", std::make_shared<Texture>(1, 1));
    Resources::Register("ui/button", mine);
    // A registered sprite wins even though the file's sprite is already cached under the same
    // name.
    EXPECT_EQ(Resources::LoadSprite("ui/button"), mine);
    Resources::Unregister("ui/button");
    // The same pointer as before: registering hid the cached file sprite without dropping it.
    EXPECT_EQ(Resources::LoadSprite("ui/button"), fromFile);
}

TEST_F(ResourcesTest, MissingAndEscapingNamesGiveNothing) {
    Texture t(1, 1);
    // The picture really exists and is valid, so the refusal below comes from the name leaving the
    // asset folder and not from a missing file.
    ASSERT_TRUE(Files::WriteBytes(assets.File("../outside.png"), t.EncodeToPNG().value()));
    EXPECT_FALSE(Resources::LoadSprite("../outside"));
    EXPECT_FALSE(Resources::LoadSprite("nothing/here"));
    EXPECT_FALSE(Resources::LoadSprite("nothing/here"));
    // Two failed requests leave one log line, so code that asks for a missing sprite on every
    // frame does not flood the log.
    EXPECT_EQ(log.Count("no sprite named nothing/here"), 1);
    ASSERT_TRUE(Files::WriteBytes(assets.File("broken.png"), {'x', 'y'}));
    EXPECT_FALSE(Resources::LoadSprite("broken"));
    EXPECT_TRUE(log.Contains("cannot decode"));
    // The file lies outside the temporary folder and is therefore removed by hand.
    EXPECT_TRUE(Files::Remove(assets.File("../outside.png")));
}

TEST_F(ResourcesTest, EveryBuiltInSpriteLoadsAndPanelsCanBeSliced) {
    for (const auto& name : Resources::BuiltinSpriteNames()) {
        auto s = Resources::Load<Sprite>(name);
        ASSERT_TRUE(s) << name;
        EXPECT_GT(s->w(), 0) << name;
        EXPECT_GT(Opaque(*s->texture), 0) << name;
    }
    auto panel = Resources::LoadSprite("ui/panel");
    EXPECT_GT(panel->borderLeft, 0);
    // The two borders together must stay narrower than the panel; otherwise no middle column is
    // left to stretch.
    EXPECT_LT(panel->borderLeft + panel->borderRight, panel->w());
    EXPECT_TRUE(Resources::Load<Texture>("tlogo"));
}

TEST_F(ResourcesTest, TextAssetsByName) {
    ASSERT_TRUE(Files::WriteText(assets.File("config.json"), "{\"a\":1}"));
    // The name is given without its extension and the text comes back unparsed.
    auto t = Resources::Load<TextAsset>("config");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->text, "{\"a\":1}");
    EXPECT_FALSE(Resources::LoadText("absent"));
}

TEST(TextLayoutTest, WrapsAtTheWidthAndBreaksBetweenCjkCharacters) {
    TextBlock one = TextBlock::Plain("一二三四五六七八九十", 20, Color{});
    Vec2 full = MeasureText(one);
    // Guards the widths derived from this one: a font that measured these characters as nearly
    // nothing would make the wrapping checks meaningless.
    ASSERT_GT(full.x, 150);
    TextBlock wrapped = one;
    // Half the line plus 2 for rounding. If each character is 20 wide, the limit is 102 and five
    // of them (100) fit, giving two lines of five.
    wrapped.wrapWidth = static_cast<int>(full.x / 2) + 2;
    Vec2 half = MeasureText(wrapped);
    EXPECT_LE(half.x, wrapped.wrapWidth);
    EXPECT_NEAR(half.y, full.y * 2, 2);
    // words of Latin text stay whole
    TextBlock words = TextBlock::Plain("alpha beta gamma", 20, Color{});
    Vec2 w = MeasureText(words);
    words.wrapWidth = static_cast<int>(w.x * 0.6f);
    Vec2 ww = MeasureText(words);
    EXPECT_NEAR(ww.y, w.y * 2, 2);
    // a line limit keeps the first line at least
    TextBlock limited = wrapped;
    // A height of 1 is less than any line, yet one line must remain.
    limited.maxHeight = 1;
    EXPECT_NEAR(MeasureText(limited).y, full.y, 1);
    EXPECT_EQ(MeasureText(TextBlock::Plain("", 20, Color{})).y, 0);
}

// A text that goes on past what is shown ends its last line with "…", inside the width.
TEST(TextLayoutTest, ACutTextEndsItsLastLineWithAnEllipsisThatFits) {
    // The mark takes several bytes in UTF-8, so it is compared and later stripped by its byte
    // length.
    const std::string ellipsis = TextBlock::kEllipsis;
    auto endsWith = [&](const std::string& s) {
        // The length test comes first because the unsigned subtraction would wrap round on a
        // shorter string.
        return s.size() >= ellipsis.size() && s.compare(s.size() - ellipsis.size(), ellipsis.size(), ellipsis) == 0;
    };
    TextBlock line = TextBlock::Plain("一二三四五六七八九十", 20, Color{});
    const Vec2 full = MeasureText(line);
    const int lineHeight = static_cast<int>(full.y);
    struct Case {
        const char* what;
        std::string text;
        int wrapWidth, maxHeight;
        // Set when the text was already shortened before layout. It asks for the mark even if
        // everything handed over fits, as with "一二三", where wrapWidth and maxHeight of 0 also mean
        // no limit. On a line that is already full, characters must give way to the mark.
        bool cut;
        int lines;
        bool ellipsis;
    } cases[] = {
        {"lines dropped below the rectangle", "一二三四五六七八九十一二三四五六七八九十", static_cast<int>(full.x / 2), lineHeight * 2,
         false, 2, true},
        {"words dropped", "alpha beta gamma delta epsilon zeta eta theta", static_cast<int>(full.x / 2), lineHeight, false, 1,
         true},
        {"the runs were cut, all of them shown", "一二三", 0, 0, true, 1, true},
        {"a cut text on a full line", "一二三四五六七八九十", static_cast<int>(full.x), lineHeight, true, 1, true},
        {"everything shown", "一二三四五", static_cast<int>(full.x), lineHeight * 2, false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextBlock b = TextBlock::Plain(c.text, 20, Color{});
        b.wrapWidth = c.wrapWidth;
        b.maxHeight = c.maxHeight;
        b.cut = c.cut;
        std::vector<std::string> lines = LaidOutLines(b);
        // Has to stop the test on a mismatch, since lines.back() below needs at least one line.
        ASSERT_EQ(static_cast<int>(lines.size()), c.lines);
        EXPECT_EQ(endsWith(lines.back()), c.ellipsis) << lines.back();
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_FALSE(endsWith(lines[i])) << lines[i];
        if (c.wrapWidth > 0) {
            EXPECT_LE(MeasureText(b).x, c.wrapWidth);
        }
        // what is shown is the text's start, cut on a whole character
        std::string shown;
        for (const auto& l : lines) shown += l;
        if (c.ellipsis) shown.resize(shown.size() - ellipsis.size());
        std::string plain;
        for (char ch : c.text) {
            // Spaces are left out on both sides because a break between words may swallow one,
            // which would look like lost text.
            if (ch != ' ') plain += ch;
        }
        std::string shownPlain;
        for (char ch : shown) {
            if (ch != ' ') shownPlain += ch;
        }
        // If more was shown than the text holds, this comparison is unequal too, so repeated
        // characters are caught.
        EXPECT_EQ(plain.compare(0, shownPlain.size(), shownPlain), 0) << shown;
        // Skipped for text cut beforehand: there the mark appears although nothing of c.text is
        // missing.
        if (!c.cut) {
            EXPECT_EQ(shownPlain.size() < plain.size(), c.ellipsis) << "the mark stands for what is left out";
        }
    }
}

}  // namespace
}  // namespace mj
