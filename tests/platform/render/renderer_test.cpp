// Off-screen drawing: where widgets land on the picture, their looks, the caches and the captures.
#include "platform/render/renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "platform/core/files.h"
#include "platform/render/fonts.h"
#include "platform/render/resample.h"
#include "platform/render/text_layout.h"
#include "platform/data/resources.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "support/gradient.h"
#include "support/harness.h"
#include "support/screen_shot.h"

namespace mj {
namespace {

using test::Gradient;

// Fixed sample points in the tests are worked out from this size: a point at height y from the
// bottom is picture row 240 - y, and the middle of the screen is (160, 120). Changing either
// number moves those expectations.
constexpr int kW = 320, kH = 240;
// Black, so a point where nothing was drawn reads 0,0,0. The blending sums and CountInk both count
// on that.
const Color kClear = Color::Rgb(0x000000);

// Channels of 0 to 255 held as signed ints, so that Near can subtract them and get a negative
// difference before taking its size.
struct Rgba {
    int r, g, b, a;
};

// Unpacks a pixel stored as 0xRRGGBBAA. x and y count from the picture's top left, unlike the
// positions widgets are given, which count up from the bottom.
Rgba At(const Texture& t, int x, int y) {
    std::uint32_t p = t.GetPixel(x, y);
    return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
            static_cast<int>(p & 0xFF)};
}

// Compares the three colour channels, each within the tolerance inclusive: with the default 6, a
// red of 249 passes for 255 and 248 does not. Alpha is left out, so a test that cares about it
// must check p.a itself.
bool Near(Rgba p, int r, int g, int b, int tolerance = 6) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

// Text for failure messages. It leaves alpha out, as Near does.
std::string Describe(Rgba p) {
    return "(" + std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + ")";
}

// Gives each test its own harness and off-screen view. A test builds its objects with Put, draws
// with Frame, then samples the picture with At or reads renderer->stats().
class RendererTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test draws through a view that
    // could not be made.
    void SetUp() override { ASSERT_TRUE(view.ok()) << view.error(); }

    // A frame, then the picture it drew, through PNG and back as a caller would see it.
    std::shared_ptr<Texture> Frame() {
        // Exactly one frame runs per call, so the stats a test reads afterwards are those of the
        // picture it was handed.
        h.Frames(1);
        auto pixels = renderer->ReadPixels();
        // EXPECT and not ASSERT: gtest's ASSERT macros return without a value, which a function
        // returning a texture cannot do.
        EXPECT_TRUE(pixels) << pixels.error();
        auto png = pixels.value()->EncodeToPNG();
        EXPECT_TRUE(png) << png.error();
        auto decoded = Texture::Decode(png.value());
        EXPECT_TRUE(decoded) << decoded.error();
        return decoded.value();
    }

    // A root object at a screen position (y up from the bottom), with a graphic.
    template <class G>
    G* Put(const std::string& name, Vec2 centre, Vec2 size, GameObject* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent);
        // The centre is a screen position either way. A child is given a world position, so its
        // parent's own place does not shift it; a root has no parent, so its local position is
        // already its world position.
        if (parent) {
            o->SetPosition({centre.x, centre.y, 0});
        } else {
            o->SetLocalPosition({centre.x, centre.y, 0});
        }
        o->SetSize(size);
        return o->AddComponent<G>();
    }

    // These three members are built in the order written: the view takes the harness, and the
    // renderer pointer is taken from the view. They are torn down in reverse, so the harness
    // outlives the view. Reordering them would use a member before it exists.
    test::Harness h;
    test::OffscreenView view{h, {.width = kW, .height = kH, .clearColor = kClear}};
    Renderer* renderer = view.renderer();
};

TEST_F(RendererTest, SolidImageLandsWhereItsTransformSaysWithYUp) {
    auto* img = Put<Image>("red", {60, 40}, {40, 20});
    img->SetColor(Color::Rgb(0xFF0000));
    auto frame = Frame();
    ASSERT_EQ(frame->width(), kW);
    ASSERT_EQ(frame->height(), kH);
    // world y 40 is row 240 - 40 = 200 from the top; the rectangle spans x 40..80, rows 190..210
    EXPECT_TRUE(Near(At(*frame, 60, 200), 255, 0, 0)) << Describe(At(*frame, 60, 200));
    // This point and the next sit one or two pixels inside opposite corners of the rectangle, so a
    // shift or a size short by a few pixels shows up here even when the centre is still red.
    EXPECT_TRUE(Near(At(*frame, 41, 191), 255, 0, 0));
    EXPECT_TRUE(Near(At(*frame, 78, 208), 255, 0, 0));
    // just outside, and where an unflipped drawing would have put it
    EXPECT_TRUE(Near(At(*frame, 60, 188), 0, 0, 0));
    EXPECT_TRUE(Near(At(*frame, 82, 200), 0, 0, 0));
    // Row 40 is where world y 40 would land if rows were counted from the top.
    EXPECT_TRUE(Near(At(*frame, 60, 40), 0, 0, 0));
}

TEST_F(RendererTest, RotationTurnsTheRectangleAboutItsCentre) {
    // Before the turn the bar spans x 120..200 and rows 115..125. Turned by 90 degrees about its
    // centre it spans x 155..165 and rows 80..160, so rows 85 and 155 become green while x 130 and
    // 190, green without the turn, go dark.
    auto* img = Put<Image>("bar", {160, 120}, {80, 10});
    img->SetColor(Color::Rgb(0x00FF00));
    img->gameObject()->SetLocalEulerAngles({0, 0, 90});
    auto frame = Frame();
    EXPECT_TRUE(Near(At(*frame, 160, 120 - 35), 0, 255, 0));
    EXPECT_TRUE(Near(At(*frame, 160, 120 + 35), 0, 255, 0));
    EXPECT_TRUE(Near(At(*frame, 160 - 30, 120), 0, 0, 0));
    EXPECT_TRUE(Near(At(*frame, 160 + 30, 120), 0, 0, 0));
}

TEST_F(RendererTest, TurnedAndMirroredSpritesKeepTheirOrientation) {
    // left half red, right half blue
    auto tex = std::make_shared<Texture>(8, 4);
    // Columns 0 to 3 are red and 4 to 7 blue. Drawn 80 wide, each half covers 40, which puts its
    // middle 20 from the centre: the offset used in the cases below.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) tex->SetPixel(x, y, x < 4 ? 0xFF0000FFu : 0x0000FFFFu);
    auto sprite = Sprite::FromTexture("halves", tex);
    struct Case {
        float degrees;
        float scaleX;
        Vec2 red, blue;  // screen points (y up) around the centre (160, 120)
    };
    // The mirroring applies before the turn. In the last case the mirror moves red to the right,
    // then the quarter turn anticlockwise carries the right side up, so red ends at (160, 140).
    // Turning first and mirroring after would leave it at (160, 100).
    const Case cases[] = {
        {0, 1, {140, 120}, {180, 120}},
        {90, 1, {160, 100}, {160, 140}},    // a quarter turn anticlockwise: the left side goes down
        {-90, 1, {160, 140}, {160, 100}},
        {180, 1, {180, 120}, {140, 120}},
        {0, -1, {180, 120}, {140, 120}},    // mirrored
        {90, -1, {160, 140}, {160, 100}},
    };
    auto* img = Put<Image>("halves", {160, 120}, {80, 40});
    img->SetSprite(sprite);
    for (const Case& c : cases) {
        // One object serves every case, so both angle and scale are set each time; otherwise a
        // case would inherit the mirroring or the turn of the one before.
        img->gameObject()->SetLocalEulerAngles({0, 0, c.degrees});
        img->gameObject()->SetLocalScale(Vec3{c.scaleX, 1, 1});
        auto frame = Frame();
        // The cases are written with y up; rows count down, hence kH minus y. A red point at y 100
        // is read from row 140.
        auto at = [&](Vec2 p) { return At(*frame, static_cast<int>(p.x), kH - static_cast<int>(p.y)); };
        EXPECT_TRUE(Near(at(c.red), 255, 0, 0)) << c.degrees << " " << c.scaleX << " " << Describe(at(c.red));
        EXPECT_TRUE(Near(at(c.blue), 0, 0, 255)) << c.degrees << " " << c.scaleX << " " << Describe(at(c.blue));
    }
    // any other angle still draws, turned about the centre
    img->gameObject()->SetLocalScale(Vec3{1, 1, 1});
    img->gameObject()->SetLocalEulerAngles({0, 0, 45});
    auto frame = Frame();
    // the left half's middle (-20, 0) turns to (-14, -14): down and left, row 120 + 14
    EXPECT_TRUE(Near(At(*frame, 160 - 14, 120 + 14), 255, 0, 0)) << Describe(At(*frame, 146, 134));
    EXPECT_TRUE(Near(At(*frame, 160 + 14, 120 - 14), 0, 0, 255)) << Describe(At(*frame, 174, 106));
}

// Two rules in one picture: canvases stack by sortingOrder whatever order they were created in,
// and within a canvas the later child is on top.
TEST_F(RendererTest, LaterSiblingsAndHigherCanvasOrdersDrawOnTop) {
    // two canvases: the one created first has the higher order and must win
    GameObject* top = GameObject::Create("top");
    auto* topCanvas = top->AddComponent<Canvas>();
    // Neither canvas is fitted to the screen, so the positions and sizes given to Put hold as
    // pixels.
    topCanvas->fitToScreen = false;
    topCanvas->sortingOrder = 5;
    GameObject* bottom = GameObject::Create("bottom");
    auto* bottomCanvas = bottom->AddComponent<Canvas>();
    bottomCanvas->fitToScreen = false;
    // The blue square is also created before the red one at the same place, so creation order
    // alone would put red on top. Only the higher sortingOrder explains blue.
    Put<Image>("blue", {100, 100}, {40, 40}, top)->SetColor(Color::Rgb(0x0000FF));
    Put<Image>("red", {100, 100}, {40, 40}, bottom)->SetColor(Color::Rgb(0xFF0000));
    // within one layer the later sibling covers the earlier one
    Put<Image>("first", {220, 100}, {40, 40}, bottom)->SetColor(Color::Rgb(0xFF0000));
    Put<Image>("second", {220, 100}, {40, 40}, bottom)->SetColor(Color::Rgb(0x00FF00));
    auto frame = Frame();
    EXPECT_TRUE(Near(At(*frame, 100, 140), 0, 0, 255)) << Describe(At(*frame, 100, 140));
    EXPECT_TRUE(Near(At(*frame, 220, 140), 0, 255, 0)) << Describe(At(*frame, 220, 140));
}

TEST_F(RendererTest, TintAndGroupAlphaMultiply) {
    GameObject* group = GameObject::Create("group");
    group->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* img = Put<Image>("white", {100, 100}, {40, 40}, group);
    // White times this tint is pure red; the group's alpha then halves it over black, 255 * 0.5 =
    // 127.5, hence the expected 128,0,0.
    img->SetTint(Color{1, 0, 0, 1});  // a pressed/disabled look multiplies in
    auto frame = Frame();
    EXPECT_TRUE(Near(At(*frame, 100, 140), 128, 0, 0, 8)) << Describe(At(*frame, 100, 140));
}

TEST_F(RendererTest, SlicedSpriteKeepsItsBordersUnscaled) {
    // 12x12: a 3-pixel red frame around blue
    auto tex = std::make_shared<Texture>(12, 12);
    tex->Fill(0xFF0000FFu);
    for (int y = 3; y < 9; ++y)
        for (int x = 3; x < 9; ++x) tex->SetPixel(x, y, 0x0000FFFFu);
    auto sprite = Sprite::FromTexture("frame", tex);
    // Borders are counted in source pixels. They must match the red frame's width of 3, or the
    // slices would cut through the blue middle.
    sprite->borderLeft = sprite->borderRight = sprite->borderTop = sprite->borderBottom = 3;
    auto* img = Put<Image>("panel", {160, 120}, {120, 60});
    img->SetSprite(sprite);
    img->SetType(Image::Type::Sliced);
    auto frame = Frame();
    // rectangle: x 100..220, rows 90..150
    EXPECT_TRUE(Near(At(*frame, 101, 120), 255, 0, 0)) << Describe(At(*frame, 101, 120));
    EXPECT_TRUE(Near(At(*frame, 160, 91), 255, 0, 0));
    // The picture grows tenfold across and fivefold down. A plain stretch would make the red frame
    // 30 pixels wide and 15 high, covering both x 106 and row 96. Kept at 3 pixels, it ends at x
    // 103 and row 93, so both points are blue.
    EXPECT_TRUE(Near(At(*frame, 106, 120), 0, 0, 255)) << "the border was stretched: " << Describe(At(*frame, 106, 120));
    EXPECT_TRUE(Near(At(*frame, 160, 96), 0, 0, 255));
    EXPECT_TRUE(Near(At(*frame, 160, 120), 0, 0, 255));
}

TEST_F(RendererTest, FilledImagesShowOnlyTheirAmount) {
    struct Case {
        Image::FillMethod method;
        int origin;
        Vec2 shown, hidden;  // screen points (y up) inside the 100x100 rectangle at (160, 120)
    };
    // In each case the two points lie on opposite sides of the half-way line, so a fill from the
    // other origin swaps them and fails both checks. Horizontal runs from the left for origin 0
    // and from the right for 1; vertical from the bottom for 0 and from the top for 1.
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, {120, 120}, {200, 120}},
        {Image::FillMethod::Horizontal, 1, {200, 120}, {120, 120}},
        {Image::FillMethod::Vertical, 0, {160, 80}, {160, 160}},
        {Image::FillMethod::Vertical, 1, {160, 160}, {160, 80}},
        {Image::FillMethod::Radial360, 0, {190, 150}, {130, 150}},  // clockwise from the top: the right half
    };
    auto* img = Put<Image>("fill", {160, 120}, {100, 100});
    img->SetSprite(Resources::LoadSprite("ui/white"));
    img->SetType(Image::Type::Filled);
    // Stays at one half for every case; only the method and the origin change in the loop.
    img->SetFillAmount(0.5f);
    for (const Case& c : cases) {
        img->SetFillMethod(c.method);
        img->SetFillOrigin(c.origin);
        auto frame = Frame();
        auto row = [](Vec2 p) { return kH - static_cast<int>(p.y); };
        EXPECT_TRUE(Near(At(*frame, static_cast<int>(c.shown.x), row(c.shown)), 255, 255, 255))
            << static_cast<int>(c.method) << "/" << c.origin;
        EXPECT_TRUE(Near(At(*frame, static_cast<int>(c.hidden.x), row(c.hidden)), 0, 0, 0))
            << static_cast<int>(c.method) << "/" << c.origin;
    }
}

// The mask covers x 80..120 and rows 120..160; its child covers x 0..200 and rows 130..150. (150,
// 140) is inside the child but outside the mask, and (100, 125) inside the mask but above the
// child, so each point tests one thing.
TEST_F(RendererTest, MaskClipsItsDescendants) {
    auto* maskImage = Put<Image>("mask", {100, 100}, {40, 40});
    maskImage->gameObject()->AddComponent<RectMask>()->showMaskGraphic = false;
    Put<Image>("wide", {100, 100}, {200, 20}, maskImage->gameObject())->SetColor(Color::Rgb(0x00FF00));
    auto frame = Frame();
    EXPECT_TRUE(Near(At(*frame, 100, 140), 0, 255, 0));
    EXPECT_TRUE(Near(At(*frame, 150, 140), 0, 0, 0)) << Describe(At(*frame, 150, 140));
    // the hidden mask graphic is not drawn
    EXPECT_TRUE(Near(At(*frame, 100, 125), 0, 0, 0));
}

TEST_F(RendererTest, RawImageFollowsItsTexturesChangesAndUvRect) {
    auto tex = std::make_shared<Texture>(2, 2);
    tex->Fill(0xFF0000FFu);
    auto* raw = Put<RawImage>("raw", {160, 120}, {40, 40});
    raw->SetTexture(tex);
    auto frame = Frame();
    EXPECT_TRUE(Near(At(*frame, 160, 120), 255, 0, 0));
    // Neither the pointer nor the size changes, so a copy cached by the renderer has to be
    // refreshed on account of the changed pixels alone.
    tex->Fill(0x00FF00FFu);  // same object, new pixels
    frame = Frame();
    EXPECT_TRUE(Near(At(*frame, 160, 120), 0, 255, 0)) << "a stale copy of the texture was drawn";
    // uv (0,0)-(0.5,0.5) is the bottom-left texel, which is row 1 of the texture
    tex->SetPixel(0, 1, 0x0000FFFFu);
    // Half of a 2x2 texture each way is a single texel, which then fills the whole rectangle. The
    // other three texels are still green, so picking the wrong quarter, for example by taking v
    // from the top, shows green at the centre.
    raw->SetUvRect({0, 0, 0.5f, 0.5f});
    frame = Frame();
    EXPECT_TRUE(Near(At(*frame, 160, 120), 0, 0, 255)) << Describe(At(*frame, 160, 120));
}

// Counts pixels with a channel more than 30 away from black, so the faintest edges of glyphs are
// ignored. x1 and y1 are excluded, which lets regions that share an edge be added up without
// counting a pixel twice.
int CountInk(const Texture& t, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (!Near(At(t, x, y), 0, 0, 0, 30)) ++n;
    return n;
}

TEST_F(RendererTest, TextDrawsInkInsideItsRectangle) {
    auto* text = Put<Text>("label", {160, 120}, {200, 40});
    text->SetText("麻将 Mahjong");
    text->SetFontSize(24);
    text->SetAlignment(TextAnchor::MiddleCenter);
    auto frame = Frame();
    // The label's own rectangle: 200x40 about (160, 120) is x 60..260 and rows 100..140.
    int inside = CountInk(*frame, 60, 100, 260, 140);
    EXPECT_GT(inside, 150);
    // The strips above and below start 5 pixels away from the rectangle, leaving room for slight
    // overhang. They span the full width; ink to the left or right of the label between rows 95
    // and 145 is not checked.
    EXPECT_EQ(CountInk(*frame, 0, 0, kW, 95) + CountInk(*frame, 0, 145, kW, kH), 0);
}

TEST_F(RendererTest, RichTextColourRunsKeepTheirColours) {
    auto* text = Put<Text>("label", {160, 120}, {300, 60});
    text->SetText("<color=#FF0000>红红红</color><color=#00FF00>绿绿绿</color>");
    text->SetFontSize(40);
    text->SetAlignment(TextAnchor::MiddleLeft);
    auto frame = Frame();
    int red = 0, green = 0, redRight = 0;
    for (int y = 90; y < 150; ++y) {
        for (int x = 10; x < 310; ++x) {
            Rgba p = At(*frame, x, y);
            // Strict limits count nearly full colour only: glyph edges mixed with the black
            // background are dimmer and fall in neither group.
            bool isRed = p.r > 200 && p.g < 60, isGreen = p.g > 200 && p.r < 60;
            red += isRed;
            green += isGreen;
            if (isRed && x > 160) ++redRight;
        }
    }
    EXPECT_GT(red, 100);
    EXPECT_GT(green, 100);
    // The text starts at x 10, and three full-width characters at size 40 take about 120 pixels,
    // so red should end near x 130. Red beyond 160 would mean a run got its neighbour's colour or
    // place.
    EXPECT_EQ(redRight, 0) << "the red run should stay on the left";
}

TEST_F(RendererTest, UnchangedTextIsNotRenderedAgain) {
    std::vector<Text*> texts;
    for (int i = 0; i < 5; ++i) {
        // Lines are 40 apart and 30 high, so no two texts overlap.
        auto* t = Put<Text>("t" + std::to_string(i), {160, 30.0f + i * 40}, {300, 30});
        t->SetText("分数 " + std::to_string(i * 100));
        texts.push_back(t);
    }
    h.Frames(1);
    EXPECT_EQ(renderer->stats().textRenders, 5);
    h.Frames(1);
    // The stats cover one frame, not a running total: with nothing changed, the five texts count
    // as hits and none as a render.
    EXPECT_EQ(renderer->stats().textRenders, 0);
    EXPECT_EQ(renderer->stats().textHits, 5);
    texts[2]->SetText("分数 999");
    texts[3]->SetAlpha(0.5f);  // a fade changes no pixels of the text itself
    h.Frames(1);
    // Only texts[2] is drawn anew. The faded texts[3] must keep its cached picture, with the alpha
    // applied when that picture is put on the screen; baking alpha into it would make this 2 and
    // every fade costly.
    EXPECT_EQ(renderer->stats().textRenders, 1);
}

// A long chat line in a one-line bubble: drawn as its start and "…", parsed once for all frames.
TEST_F(RendererTest, ACutTextShowsAnEllipsisAndIsNotParsedAgainEachFrame) {
    auto* bubble = Put<Text>("bubble", {160, 120}, {200, 30});
    bubble->SetFontSize(20);
    std::string words;
    // Each character carries its own colour tag, so the text makes thousands of pieces to parse
    // while the bubble has room for about ten characters.
    for (int i = 0; i < 2000; ++i) words += "<color=#FFFFFF>碰</color>";
    bubble->SetText(words);
    auto cut = Frame();
    // Read after the first frame, which has already parsed the text, so any parse in the three
    // frames that follow raises the counter.
    const std::size_t parsed = RichTextPiecesParsed();
    h.Frames(3);
    EXPECT_EQ(RichTextPiecesParsed(), parsed) << "parsed again while nothing changed";
    // the same bubble given what it showed, the mark included, draws the same pixels
    TextBlock shown;
    // Lays out the bubble's own runs under the bubble's own limits, 200 wide and 30 high, with the
    // cut mark asked for. The resulting line is what the bubble should be showing; the limits must
    // follow the size given to Put.
    shown.runs = bubble->Runs();
    shown.cut = true;
    shown.wrapWidth = 200;
    shown.maxHeight = 30;
    std::vector<std::string> lines = LaidOutLines(shown);
    ASSERT_EQ(lines.size(), 1u);
    // Stops the test before the next line: on a shorter string size() - 3 would wrap round to a
    // huge unsigned number and substr would throw. The three bytes are the ellipsis in UTF-8.
    ASSERT_GE(lines[0].size(), 3u);
    EXPECT_EQ(lines[0].substr(lines[0].size() - 3), TextBlock::kEllipsis);
    bubble->SetText(lines[0]);
    auto whole = Frame();
    // The shortened line, mark included, fits the bubble whole. If it were cut again, the
    // comparison below would be of two cut texts and prove nothing.
    EXPECT_FALSE(bubble->Cut());
    int differ = 0;
    for (int y = 0; y < kH; ++y) {
        // Compared exactly, without Near's tolerance: both pictures come from the same drawing
        // path, so even a one-step difference counts.
        for (int x = 0; x < kW; ++x) differ += cut->GetPixel(x, y) != whole->GetPixel(x, y);
    }
    EXPECT_EQ(differ, 0);
}

TEST_F(RendererTest, RenderToTextureDrawsOnlyTheSubtreeAtTheGivenSize) {
    GameObject* canvasObject = GameObject::Create("Canvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->referenceResolution = {320, 240};
    auto* left = Put<Image>("left", {0, 0}, {20, 20}, canvasObject);
    // Put placed the square by world position; this replaces it with an offset from the canvas,
    // whose centre is the screen's. At -100 it shows at x 60, and its partner at +100 shows at x
    // 260.
    left->gameObject()->SetLocalPosition({-100, 0, 0});
    left->SetColor(Color::Rgb(0xFF0000));
    GameObject* panel = GameObject::Create("panel", canvasObject);
    auto* right = Put<Image>("right", {0, 0}, {20, 20}, panel);
    right->gameObject()->SetLocalPosition({100, 0, 0});
    right->SetColor(Color::Rgb(0x00FF00));
    // Lays the canvas out for the 320x240 screen first, so the checks at the end can tell whether
    // the capture at 640x480 left that layout as it was.
    h.Frames(1);

    // twice the size: the canvas scales by 2, the right square centres at x 320 + 200
    auto shot = renderer->RenderToTexture(640, 480, panel);
    ASSERT_TRUE(shot) << shot.error();
    ASSERT_EQ(shot.value()->width(), 640);
    ASSERT_EQ(shot.value()->height(), 480);
    EXPECT_TRUE(Near(At(*shot.value(), 520, 240), 0, 255, 0)) << Describe(At(*shot.value(), 520, 240));
    // The left square would be here at the doubled scale, 320 - 200 = 120. It belongs to the
    // canvas but not to the panel, so it must be absent.
    EXPECT_TRUE(Near(At(*shot.value(), 120, 240), 0, 0, 0)) << "outside the subtree";
    // the screen itself is laid out as before
    auto frame = Frame();
    EXPECT_TRUE(Near(At(*frame, 60, 120), 255, 0, 0));
    EXPECT_TRUE(Near(At(*frame, 260, 120), 0, 255, 0));
}

TEST_F(RendererTest, CaptureScreenshotWritesTheNextFrameByExtension) {
    Put<Image>("red", {160, 120}, {100, 100})->SetColor(Color::Rgb(0xFF0000));
    std::string png = h.dataDir().File("shots/a.png"), jpg = h.dataDir().File("b.jpg");
    ScreenCapture::CaptureScreenshot(png);
    ScreenCapture::CaptureScreenshot(jpg);
    // The call only files a request; the picture is written while the next frame is drawn. Two
    // requests before one frame are both served.
    EXPECT_FALSE(Files::Exists(png));
    h.Frames(1);
    auto pngBytes = Files::ReadBytes(png);
    auto jpgBytes = Files::ReadBytes(jpg);
    ASSERT_TRUE(pngBytes);
    ASSERT_TRUE(jpgBytes);
    // A PNG file has the letters PNG from its second byte, and a JPEG file opens with FF D8, so
    // these bytes show that the extension chose the format.
    EXPECT_EQ(pngBytes.value()[1], 'P');
    EXPECT_EQ(jpgBytes.value()[0], 0xFF);
    EXPECT_EQ(jpgBytes.value()[1], 0xD8);
    auto decoded = Texture::Decode(jpgBytes.value());
    ASSERT_TRUE(decoded);
    // JPEG is lossy, hence a tolerance of 12 where the PNG round trip in Frame needs none of its
    // own.
    EXPECT_TRUE(Near(At(*decoded.value(), 160, 120), 255, 0, 0, 12));
}

TEST_F(RendererTest, PicturesOfOneColourAreFilledWithoutResizing) {
    struct Case {
        const char* what;
        std::uint32_t pixel;  // RGBA of every pixel
        Color tint;
        Image::Type type;
        float degrees;
        Rgba expected;  // over the red screen
    };
    // Expected colours are the usual blend over red 255. For the green picture alpha 0x80 is
    // 128/255, about 0.502, which gives green 128 and leaves red 127.
    const Case cases[] = {
        {"half black shade", 0xFFFFFFFFu, Color{0, 0, 0, 0.5f}, Image::Type::Simple, 0, {128, 0, 0, 255}},
        {"half see-through green picture", 0x00FF0080u, Color{1, 1, 1, 1}, Image::Type::Sliced, 0, {127, 128, 0, 255}},
        {"tinted blue, turned", 0x0000FFFFu, Color{1, 1, 1, 0.5f}, Image::Type::Simple, 30, {128, 0, 128, 255}},
    };
    Put<Image>("red", {kW / 2.0f, kH / 2.0f}, {kW, kH})->SetColor(Color::Rgb(0xFF0000));
    // Created after the red picture, so it lies on top, and large enough to cover the screen even
    // when turned by 30 degrees.
    auto* img = Put<Image>("cover", {kW / 2.0f, kH / 2.0f}, {4000, 4000});
    for (const Case& c : cases) {
        // A fresh texture for each case, so zero bakes and uploads cannot be the work of a cache
        // filled by the case before.
        auto tex = std::make_shared<Texture>(4, 4);
        tex->Fill(c.pixel);
        auto sprite = Sprite::FromTexture("plain", tex);
        sprite->borderLeft = sprite->borderRight = sprite->borderTop = sprite->borderBottom = 1;
        img->SetSprite(sprite);
        img->SetType(c.type);
        img->SetColor(c.tint);
        img->gameObject()->SetLocalEulerAngles({0, 0, c.degrees});
        auto frame = Frame();
        Rgba p = At(*frame, 160, 120);
        EXPECT_TRUE(Near(p, c.expected.r, c.expected.g, c.expected.b, 3)) << c.what << " " << Describe(p);
        EXPECT_EQ(renderer->stats().bakes, 0) << c.what;
        EXPECT_EQ(renderer->stats().uploads, 0) << c.what << ": the picture itself was sent";
    }
}

TEST_F(RendererTest, OnlyWhatTheScreenShowsIsResized) {
    // 2000x2000 centred on the 320x240 screen: it shows the part from (840, 880)
    constexpr int kSide = 2000, kLeft = kSide / 2 - kW / 2, kTop = kSide / 2 - kH / 2;
    auto tex = Gradient(16, 16);
    struct Case {
        const char* what;
        Image::Type type;
        int border;
        float scaleX, degrees;
    };
    const Case cases[] = {
        {"simple", Image::Type::Simple, 0, 1, 0},
        {"sliced", Image::Type::Sliced, 4, 1, 0},
        {"mirrored", Image::Type::Simple, 0, -1, 0},
        {"a quarter turn", Image::Type::Simple, 0, 1, 90},
    };
    auto* img = Put<Image>("big", {kW / 2.0f, kH / 2.0f}, {kSide, kSide});
    for (const Case& c : cases) {
        auto sprite = Sprite::FromTexture("gradient", tex);
        sprite->borderLeft = sprite->borderRight = sprite->borderTop = sprite->borderBottom = c.border;
        img->SetSprite(sprite);
        img->SetType(c.type);
        img->gameObject()->SetLocalScale(Vec3{c.scaleX, 1, 1});
        img->gameObject()->SetLocalEulerAngles({0, 0, c.degrees});
        // Without this a resize kept from an earlier case could serve this one, and the count of
        // exactly one bake would fail.
        renderer->ClearCaches();
        auto frame = Frame();
        EXPECT_EQ(renderer->stats().bakes, 1) << c.what;
        // The screen holds 320 * 240 = 76,800 pixels, while the whole picture at its size would be
        // 4,000,000.
        EXPECT_LE(renderer->stats().bakedPixels, kW * kH) << c.what << ": resized more than the screen shows";
        // the same pixels as the whole picture resized and cut
        auto whole = c.border ? ResampleSliced(*tex, {0, 0, 16, 16}, 4, 4, 4, 4, kSide, kSide)
                              : Resample(*tex, {0, 0, 16, 16}, kSide, kSide);
        int wholeW = kSide, wholeH = kSide;
        // Brings the reference into the orientation on the screen. The turn of +90 degrees is
        // anticlockwise, which is three quarter turns the other way, hence the 3.
        if (c.degrees != 0 || c.scaleX < 0) whole = Orient(whole, wholeW, wholeH, c.degrees != 0 ? 3 : 0, c.scaleX < 0, false);
        for (auto [x, y] : {std::pair{0, 0}, {kW - 1, kH - 1}, {100, 37}, {kW / 2, kH / 2}}) {
            // Four bytes a pixel, row by row, offset to the part on the screen: screen pixel (0,
            // 0) is row 880, column 840, so byte (880 * 2000 + 840) * 4 = 7,043,360.
            const std::uint8_t* q = &whole[(static_cast<std::size_t>(y + kTop) * wholeW + x + kLeft) * 4];
            Rgba p = At(*frame, x, y);
            EXPECT_TRUE(Near(p, q[0], q[1], q[2], 2)) << c.what << " at " << x << "," << y << ": " << Describe(p)
                                                      << " against " << int(q[0]) << "," << int(q[1]) << "," << int(q[2]);
        }
    }
    // wholly off the screen: nothing is resized
    img->gameObject()->SetLocalEulerAngles({0, 0, 0});
    img->gameObject()->SetLocalScale(Vec3{1, 1, 1});
    // The centre goes to x 2320, which puts the left edge at 1320, well past the screen's right
    // edge at 320.
    img->gameObject()->SetLocalPosition({kW + kSide, 0, 0});
    Frame();
    EXPECT_EQ(renderer->stats().bakes, 0);
}

TEST_F(RendererTest, AResizeOverTheFrameBudgetIsMadeOnceAndKept) {
    // each resize reads 1500x1400 source pixels, more than one frame's budget (2 M pixels)
    auto first = Put<Image>("first", {80, 120}, {150, 200});
    auto second = Put<Image>("second", {240, 120}, {150, 200});
    first->SetSprite(Sprite::FromTexture("a", Gradient(1500, 1400)));
    second->SetSprite(Sprite::FromTexture("b", Gradient(1500, 1400)));
    std::vector<int> bakes;
    for (int i = 0; i < 3; ++i) {
        Frame();
        bakes.push_back(renderer->stats().bakes);
    }
    // Each resize alone exceeds the budget, yet one is still made per frame; if the budget were
    // strict, neither would ever be made. The second waits for the next frame, and by the third
    // both are kept.
    EXPECT_EQ(bakes, (std::vector<int>{1, 1, 0}));
    // kept: the picture is the resized one (its left edge red 0), not a stretch of the original
    auto frame = Frame();
    EXPECT_EQ(renderer->stats().bakes, 0);
    EXPECT_TRUE(Near(At(*frame, 6, 120), 0, 128, 128, 8)) << Describe(At(*frame, 6, 120));
}

TEST_F(RendererTest, APictureGrowingEveryFrameIsStretchedUntilItsSizeHolds) {
    auto* img = Put<Image>("growing", {160, 120}, {100, 60});
    img->SetSprite(Sprite::FromTexture("gradient", Gradient(32, 32)));
    std::vector<int> bakes;
    auto frameAt = [&](float scale) {
        img->gameObject()->SetLocalScale(scale);
        auto frame = Frame();
        bakes.push_back(renderer->stats().bakes);
        return frame;
    };
    frameAt(0.5f);
    for (float scale : {0.6f, 0.7f, 0.8f, 0.9f, 1.0f}) {
        // The frame at scale 1.0 is still a change from 0.9, so it is stretched too. Its sample
        // points are 48 and 28 from the centre, while the one resize made so far reaches only 25
        // and 15: drawn unstretched, it would leave them black.
        auto frame = frameAt(scale);
        // the stretched picture fills the new rectangle: its corners are the picture's, not the clear colour
        int halfW = static_cast<int>(50 * scale) - 2, halfH = static_cast<int>(30 * scale) - 2;
        for (auto [x, y] : {std::pair{160 - halfW, 120 - halfH}, {160 + halfW, 120 + halfH}}) {
            Rgba p = At(*frame, x, y);
            EXPECT_FALSE(Near(p, 0, 0, 0, 2)) << "scale " << scale << " at " << x << "," << y << ": " << Describe(p);
        }
    }
    frameAt(1.0f);  // the size held: resized once more, at its own size
    frameAt(1.0f);
    // One resize on appearing at 0.5, none in the five growing frames, one when 1.0 is seen a
    // second time, and none after that.
    EXPECT_EQ(bakes, (std::vector<int>{1, 0, 0, 0, 0, 0, 1, 0}));
}

TEST_F(RendererTest, SeeThroughPicturesBlendOverWhatIsBehind) {
    // 4x1: red at alpha 255, 128, 64 and 0, stretched to 80x20 (each pixel a 20-wide band)
    auto tex = std::make_shared<Texture>(4, 1);
    const int alphas[4] = {255, 128, 64, 0};
    for (int x = 0; x < 4; ++x) tex->SetPixel(x, 0, 0xFF000000u | static_cast<std::uint32_t>(alphas[x]));
    struct Case {
        const char* what;
        float fade;  // group alpha
        float degrees;
    };
    const Case cases[] = {{"unfaded", 1, 0}, {"faded to half", 0.5f, 0}, {"turned half a turn", 1, 180}};
    Put<Image>("blue", {kW / 2.0f, kH / 2.0f}, {kW, kH})->SetColor(Color::Rgb(0x0000FF));
    GameObject* group = GameObject::Create("group");
    auto* fade = group->AddComponent<CanvasGroup>();
    // 400 wide about x 160 runs from -40 to 360, so each of the four source pixels covers 100, and
    // the first one's centre is at x 10.
    auto* img = Put<Image>("bands", {160, 120}, {400, 20}, group);
    img->SetSprite(Sprite::FromTexture("bands", tex));
    for (const Case& c : cases) {
        fade->alpha = c.fade;
        img->gameObject()->SetLocalEulerAngles({0, 0, c.degrees});
        auto frame = Frame();
        for (int band = 0; band < 4; ++band) {
            // band centres at x = 10 + 100 * band (turned: counted from the right)
            int x = c.degrees != 0 ? 310 - 100 * band : 10 + 100 * band;
            // For the second band faded to half, a = 128 / 255 * 0.5, about 0.25, which gives red
            // 64 and blue 191. The last band has alpha 0, so its red must leave the blue
            // untouched.
            float a = alphas[band] / 255.0f * c.fade;
            Rgba p = At(*frame, x, 120);
            EXPECT_TRUE(Near(p, static_cast<int>(255 * a + 0.5f), 0, static_cast<int>(255 * (1 - a) + 0.5f), 3))
                << c.what << " band " << band << ": " << Describe(p);
            // Blending must leave the screen itself opaque. Near does not look at alpha, so a
            // picture that wrote its own alpha into the frame would be caught only here.
            EXPECT_EQ(p.a, 255) << c.what << " band " << band;
        }
    }
}

// A plain TEST without the fixture, so no view or renderer is made. Both kinds of capture must
// then come back without crashing: the one to a file logs a message, the one to a texture returns
// an empty or failed result.
TEST(ScreenCaptureTest, WithoutARendererTheRequestIsDropped) {
    test::LogCapture log;
    test::TempDir dir;
    ScreenCapture::CaptureScreenshot(dir.File("x.png"));
    EXPECT_TRUE(log.Contains("no renderer"));
    EXPECT_FALSE(ScreenCapture::CaptureScreenshotAsTexture());
}

}  // namespace
}  // namespace mj
