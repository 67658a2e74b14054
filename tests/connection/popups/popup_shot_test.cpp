// The popup panels drawn off screen at 1280x720 and 1024x768: centred, dimming the scene behind them.
// Each picture is also written as a PNG into test::ShotDir().
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "connection/popups/popup_message.h"
#include "connection/popups/popup_view.h"
#include "connection/signin/re_connect_fuc.h"
#include "platform/render/renderer.h"
#include "platform/data/resources.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "support/harness.h"

namespace mj::test {
namespace {

// Draws each popup panel over a lit scene in an off-screen renderer and judges the picture by a
// few sampled pixels. The fixture builds the scene, the popup and the reconnect panels; the test
// then hides everything, shows one panel, takes a shot and compares brightness sums. A shot of the
// bare scene, taken first, gives the brightness that the later corners must stay below.
struct Rgb {
    int r, g, b;
    int sum() const { return r + g + b; }
};

// Unpacks a pixel whose top byte is red, then green, then blue; the lowest byte is dropped.
// 0xF7F1E1FF gives 247, 241, 225, with a sum of 713.
Rgb At(const Texture& t, int x, int yFromTop) {
    std::uint32_t p = t.GetPixel(x, yFromTop);
    return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF)};
}

class PopupShots : public ::testing::Test {
protected:
    void SetUp() override {
        RendererOptions o;
        o.width = 1280;
        o.height = 720;
        auto r = Renderer::Create(o);
        ASSERT_TRUE(r) << r.error();
        renderer = std::move(r).value();
        renderer->Attach(h.engine());

        // a lit scene behind the popups, so the dimming shows
        GameObject* scene = GameObject::Create("scene");
        scene->AddComponent<Canvas>();
        GameObject* felt = GameObject::Create("felt", scene);
        // Larger than both picture sizes, so the felt also lies under the corners and outside the
        // box edges, where the pixels are sampled.
        felt->SetSize({4000, 4000});
        felt->AddComponent<Image>()->SetSprite(Resources::LoadSprite("ui/felt"));
        GameObject* title = GameObject::Create("title", scene);
        title->SetLocalPosition({0, 280, 0});
        title->SetSize({800, 80});
        auto* t = title->AddComponent<Text>();
        t->SetText("大厅");
        t->SetFontSize(56);
        t->SetAlignment(TextAnchor::MiddleCenter);
        t->SetColor(Color::Rgb(0xF7F1E1));

        popup = CreatePopupObject()->GetComponent<PopupMessage>();
        GameObject* root = GameObject::Create("NetworkRoot");
        BuildReconnectPanels(root);
        reconnect = root->AddComponent<ReConnectFuc>();
        h.Frames(1);
    }

    // Resizes first and then steps one frame, so the pixels read belong to the new size. The frame
    // adds no game time, so the connecting popup cannot time out before its picture. A failed read
    // gives null, which the caller has to check.
    std::shared_ptr<Texture> Shot(const std::string& name, int w, int hgt) {
        renderer->Resize(w, hgt);
        h.engine().StepFrames(1, 0.0f);
        auto pixels = renderer->ReadPixels();
        EXPECT_TRUE(pixels) << pixels.error();
        if (!pixels) return nullptr;
        std::string path = test::ShotDir() + "/" + name + "_" + std::to_string(w) + "x" + std::to_string(hgt) + ".png";
        EXPECT_TRUE(ScreenCapture::WriteImage(*pixels.value(), path));
        return pixels.value();
    }

    // Run before each shot, so that no panel of an earlier round stays in the picture.
    void HideAll() {
        popup->HideMessagePanel();
        popup->HideConnectPopPanel();
        popup->HideOtherLoginPanel();
        popup->HideLoadingPanel();
        popup->HideServerPanel();
        reconnect->HideInspectPanel();
        reconnect->HideReConnectPanel();
    }

    Harness h;
    // Declared after the harness and so destroyed before it: the engine it is attached to is still
    // there at that moment.
    std::unique_ptr<Renderer> renderer;
    PopupMessage* popup = nullptr;
    ReConnectFuc* reconnect = nullptr;
};

TEST_F(PopupShots, EveryPanelIsCentredAndDimsTheSceneBehindIt) {
    struct Panel {
        const char* name;
        std::function<void()> show;
        float boxWidth;  // design pixels
    };
    const std::vector<Panel> panels = {
        {"message", [&] { popup->ShowMessage("房间已经满了，请换一个试试"); }, 620},
        {"message_quit", [&] { popup->ShowMessage("由于目标计算机积极拒绝，无法连接。"); }, 620},
        {"message_reconnecting", [&] { popup->ShowMessage("Connection reset by peer"); }, 620},
        {"connect", [&] { popup->ShowConnectPopPanel(); }, 400},
        {"other_login", [&] { popup->ShowOtherLoginPanel("10.0.0.1", "192.168.3.44"); }, 620},
        {"loading", [&] { popup->ShowLoadingPanel(); }, 360},
        {"server", [&] { popup->ShowServerPanel(); }, 620},
        {"no_network", [&] { reconnect->ShowInspectPanel(); }, 620},
        {"reconnect", [&] { reconnect->ShowReConnectPanel(); }, 620},
    };
    HideAll();
    auto plain = Shot("scene", 1280, 720);
    ASSERT_TRUE(plain);
    // Row 700 is 20 pixels above the bottom edge at 720, the same corner spot that is sampled in
    // each panel's picture.
    const Rgb lit = At(*plain, 20, 700);

    for (const auto& panel : panels) {
        for (auto [w, hgt] : {std::pair{1280, 720}, std::pair{1024, 768}}) {
            SCOPED_TRACE(std::string(panel.name) + " " + std::to_string(w) + "x" + std::to_string(hgt));
            HideAll();
            panel.show();
            auto shot = Shot(panel.name, w, hgt);
            ASSERT_TRUE(shot);
            // the scene behind is darker in the corners
            EXPECT_LT(At(*shot, 20, hgt - 20).sum(), lit.sum());
            // the box: same colour just inside both side edges, the dimmed scene just outside
            float scale = std::min(w / 1280.0f, hgt / 720.0f);
            // At 1024x768 a box 620 wide has half = 248, so its edges lie at 264 and 760. The
            // samples are then at 272 and 752 inside, 256 and 768 outside.
            int half = static_cast<int>(panel.boxWidth * scale / 2);
            int cx = w / 2, cy = hgt / 2;
            Rgb insideLeft = At(*shot, cx - half + 8, cy), insideRight = At(*shot, cx + half - 8, cy);
            Rgb outsideLeft = At(*shot, cx - half - 8, cy), outsideRight = At(*shot, cx + half + 8, cy);
            // The two pairs also test the centring: a box shifted sideways by more than 8 pixels
            // would put one sample of a pair on the wrong side of its edge.
            EXPECT_NEAR(insideLeft.sum(), insideRight.sum(), 12);
            EXPECT_NEAR(outsideLeft.sum(), outsideRight.sum(), 12);
            // The absolute difference lets a box be lighter or darker than its surroundings; it
            // only has to stand out.
            EXPECT_GT(std::abs(insideLeft.sum() - outsideLeft.sum()), 15);
        }
    }
}

}  // namespace
}  // namespace mj::test
