// Pictures whose size settled after an animation: re-made a band a frame, the last resize standing in meanwhile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/render/renderer.h"
#include "platform/render/resample.h"
#include "platform/data/resources.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "support/gradient.h"
#include "support/harness.h"
#include "support/screen_shot.h"

namespace mj {
namespace {

using test::Gradient;

constexpr int kW = 1280, kH = 720;
// Pixels a frame may re-make (the renderer's allowance, with room for a band's source rows).
constexpr long kFrameAllowance = 200'000;

std::uint32_t Rgb(std::uint32_t rgba) { return rgba >> 8; }

bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift : {24, 16, 8}) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance) return false;
    }
    return true;
}

class RemakeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(view.ok()) << view.error(); }

    std::shared_ptr<Texture> Frame() {
        h.Frames(1);
        auto pixels = renderer->ReadPixels();
        EXPECT_TRUE(pixels) << pixels.error();
        return pixels.value();
    }

    test::Harness h;
    test::OffscreenView view{h, {.width = kW, .height = kH, .clearColor = Color::Rgb(0x000000)}};
    Renderer* renderer = view.renderer();
};

// A panel of two pictures (a sliced box and a plain one) grows to its size
// as an opening animation does, then holds it.
TEST_F(RemakeTest, AGrownPanelIsRemadeOverSeveralFramesWithinTheAllowanceAndEndsExact) {
    struct Part {
        const char* name;
        Vec2 centre, size;
        int border;
        std::shared_ptr<Texture> tex;
    };
    const Part parts[] = {{"box", {640, 360}, {1100, 640}, 16, Gradient(48, 48)},
                          {"page", {640, 360}, {760, 380}, 0, Gradient(800, 420)}};
    struct Case {
        const char* what;
        std::vector<float> scales;  // the panel's scale frame by frame until it holds 1
    };
    const Case cases[] = {
        {"grows and holds", {0.2f, 0.4f, 0.6f, 0.8f, 1.0f}},
        {"holds a while, grows again, holds", {0.2f, 0.6f, 0.6f, 0.7f, 0.9f, 1.0f}},
    };
    for (const Case& c : cases) {
        GameObject* panel = GameObject::Create(std::string("panel ") + c.what);
        panel->SetLocalPosition({0, 0, 0});
        std::vector<Image*> images;
        for (const Part& p : parts) {
            GameObject* o = GameObject::Create(p.name, panel);
            o->SetLocalPosition({p.centre.x, p.centre.y, 0});
            o->SetSize(p.size);
            auto* img = o->AddComponent<Image>();
            auto sprite = Sprite::FromTexture(p.name, p.tex);
            sprite->borderLeft = sprite->borderRight = sprite->borderTop = sprite->borderBottom = p.border;
            img->SetSprite(sprite);
            img->SetType(p.border ? Image::Type::Sliced : Image::Type::Simple);
            images.push_back(img);
        }
        renderer->ClearCaches();
        for (float s : c.scales) {
            // panel at the screen's centre, scaled about it
            panel->SetLocalScale(Vec3{s, s, 1});
            panel->SetLocalPosition({640 * (1 - s), 360 * (1 - s), 0});
            Frame();
        }
        // the size holds: re-made a band a frame; the stretched last resize fills the box meanwhile
        int frames = 0;
        long remadeRows = 0;
        for (; frames < 60; ++frames) {
            auto frame = Frame();
            const RenderStats& st = renderer->stats();
            remadeRows += st.remadeRows;
            EXPECT_LE(static_cast<long>(st.remadeRows) * 1100, kFrameAllowance) << c.what << " frame " << frames;
            for (auto [x, y] : {std::pair{92, 42}, {1187, 677}, {262, 172}, {1017, 547}}) {
                EXPECT_NE(Rgb(frame->GetPixel(x, y)), 0u) << c.what << " frame " << frames << " at " << x << "," << y;
            }
            if (st.remadeRows == 0) break;
        }
        EXPECT_GE(frames, 3) << c.what << ": re-made at once";
        EXPECT_EQ(remadeRows, 640 + 380) << c.what << ": each row re-made once";
        // exact: the pixels of each picture resized whole at its size; kept
        auto frame = Frame();
        EXPECT_EQ(renderer->stats().bakes, 0) << c.what;
        EXPECT_EQ(renderer->stats().remadeRows, 0) << c.what;
        auto box = ResampleSliced(*parts[0].tex, {0, 0, 48, 48}, 16, 16, 16, 16, 1100, 640);
        auto page = Resample(*parts[1].tex, {0, 0, 800, 420}, 760, 380);
        auto at = [](const std::vector<std::uint8_t>& px, int w, int x, int y) {
            const std::uint8_t* q = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            return static_cast<std::uint32_t>(q[0]) << 24 | static_cast<std::uint32_t>(q[1]) << 16 |
                   static_cast<std::uint32_t>(q[2]) << 8 | 0xFFu;
        };
        for (auto [x, y] : {std::pair{95, 45}, {1180, 670}, {200, 600}, {1150, 100}}) {  // the box around the page
            EXPECT_TRUE(Near(frame->GetPixel(x, y), at(box, 1100, x - 90, y - 40), 2)) << c.what << " box at " << x << "," << y;
        }
        for (auto [x, y] : {std::pair{261, 171}, {1018, 548}, {640, 360}, {300, 500}}) {
            EXPECT_TRUE(Near(frame->GetPixel(x, y), at(page, 760, x - 260, y - 170), 2))
                << c.what << " page at " << x << "," << y;
        }
        Destroy(panel);
        h.Frames(1);
    }
}

// Texts of a panel growing, then holding its size: a few rendered anew a
// frame, and at the end each as it is drawn from scratch.
TEST_F(RemakeTest, AGrownPanelsTextsAreRenderedAnewAFewAFrameAndEndAsDrawnFromScratch) {
    GameObject* panel = GameObject::Create("panel");
    for (int i = 0; i < 12; ++i) {
        GameObject* o = GameObject::Create("t" + std::to_string(i), panel);
        o->SetLocalPosition({640, 100.0f + i * 45, 0});
        o->SetSize({900, 40});
        auto* t = o->AddComponent<Text>();
        t->SetText("第" + std::to_string(i + 1) + "名 麻将 Mahjong " + std::to_string(i * 1000));
        t->SetFontSize(30);
        t->SetAlignment(TextAnchor::MiddleCenter);
    }
    std::vector<int> renders;
    for (float s : {0.1f, 0.25f, 0.4f, 0.55f, 0.7f, 0.85f, 1.0f}) {
        panel->SetLocalScale(Vec3{s, s, 1});
        panel->SetLocalPosition({640 * (1 - s), 360 * (1 - s), 0});
        Frame();
        renders.push_back(renderer->stats().textRenders);
    }
    int settle = 0;
    for (; settle < 30; ++settle) {
        Frame();
        renders.push_back(renderer->stats().textRenders);
        if (renders.back() == 0) break;
    }
    EXPECT_EQ(renders.front(), 12) << "a text appearing is drawn in its first frame";
    for (std::size_t i = 1; i < renders.size(); ++i) EXPECT_LE(renders[i], 3) << "frame " << i;
    EXPECT_GE(settle, 2) << "all rendered anew at once";
    EXPECT_LT(settle, 30);
    auto settled = Frame();
    EXPECT_EQ(renderer->stats().textRenders, 0);
    renderer->ClearCaches();
    auto fresh = Frame();
    int differ = 0;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) differ += !Near(settled->GetPixel(x, y), fresh->GetPixel(x, y), 2);
    }
    EXPECT_EQ(differ, 0) << "pixels unlike the text drawn from scratch";
}

// In a window a frame that would draw what the window shows is skipped. A
// panel that stops growing leaves texts drawn from a stretched stand-in: the
// frames after it still draw until every text is rasterised at its own size.
TEST(WindowedRemakeTest, TextsLeftStretchedByAnOpeningAnimationEndAtTheirSize) {
    // Software drawing throughout: a GL renderer or a GL-backed window surface
    // would load EGL, whose leaks outlive its unloaded module.
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_RENDER_DRIVER", "software", 1);
    ::setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    test::Harness h;
    auto made = Renderer::Create({.width = kW, .height = kH, .window = true, .vsync = false});
    ::unsetenv("SDL_VIDEODRIVER");
    ::unsetenv("SDL_RENDER_DRIVER");
    ::unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
    if (!made) GTEST_SKIP() << "no off-screen window: " << made.error();
    std::unique_ptr<Renderer> renderer = std::move(made).value();
    renderer->Attach(h.engine());
    GameObject* panel = GameObject::Create("panel");
    std::vector<GameObject*> texts;
    for (int i = 0; i < 12; ++i) {
        GameObject* o = GameObject::Create("t" + std::to_string(i), panel);
        o->SetLocalPosition({640, 100.0f + i * 45, 0});
        o->SetSize({900, 40});
        auto* t = o->AddComponent<Text>();
        t->SetText("第" + std::to_string(i + 1) + "名 奖励于次日发放 " + std::to_string(i * 1000));
        t->SetFontSize(26 + i % 3);
        t->SetAlignment(TextAnchor::MiddleCenter);
        texts.push_back(o);
    }
    for (float s : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f, 1.0f}) {
        panel->SetLocalScale(Vec3{s, s, 1});
        panel->SetLocalPosition({640 * (1 - s), 360 * (1 - s), 0});
        h.Frames(1);
    }
    h.Advance(4.5);
    for (GameObject* o : texts) {
        Renderer::TextRaster r = renderer->LastTextRaster(o);
        EXPECT_GE(r.frame, 0) << o->name();
        EXPECT_EQ(r.fontSize, o->GetComponent<Text>()->fontSize()) << o->name();
        EXPECT_FLOAT_EQ(r.stretch, 1.0f) << o->name();
    }
    renderer.reset();
}

}  // namespace
}  // namespace mj
