// The start scene as a player sees it: the sign-in panel over the lobby from the first frame, the greyed sign-in
// buttons, opaque boxes, and every control a 44 px target on screen at 1280x720 and 1024x768; screenshots of each panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "connection/popups/popup_message.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/render/renderer.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shared/online_game_info.h"
#include "support/scene_driver.h"
#include "support/screen_shot.h"
#include "support/start_scene_fixture.h"

namespace mj::test {
namespace {

// Boots the start scene at a chosen window size and judges it as drawn and as touched: hit tests
// tell what covers a control, pixel reads tell whether a box is opaque, and world rectangles tell
// where controls lie. Most tests let the scene settle, switch panels on and off directly, and step
// a frame so the change takes effect before they measure. Panels are shown one at a time, since
// one left open would cover the next. Several tests also save screenshots named after the panel
// and size.
class StartScene : public StartSceneLookTest {
protected:
    void SignIn() { SignInWithAccount(); }
};

TEST_F(StartScene, TheSignInPanelCoversTheLobbyFromTheFirstFrameUntilSignedIn) {
    Boot(kShotSizes[0]);
    // One frame with a zero time step draws the scene without letting any time pass.
    h.engine().StepFrames(1, 0.0f);
    EXPECT_TRUE(Shown("Canvas/weChatLoginPanel")) << "no version answer yet, and the sign-in already shows";
    for (const char* lobby : {"Canvas/mainPanel_active/btnCreateRoom", "Canvas/topBar/playerUid",
                              "Canvas/bottomBar/btnServer"}) {
        // The hit at the lobby control's place must land on the sign-in panel or something inside
        // it, so a press there cannot reach the lobby.
        EXPECT_TRUE(Under(HitAt(lobby), "Canvas/weChatLoginPanel")) << lobby << " is not covered";
    }
    Shot("start_first_frame_" + kShotSizes[0].Name() + ".png");

    SignIn();
    EXPECT_FALSE(Shown("Canvas/weChatLoginPanel"));

    // Back from a table: a signed-in player sees the lobby from the first frame.
    h.engine().scenes().LoadSceneNow("roomMenu");
    // A single frame again: a sign-in panel that showed briefly and then closed would be caught
    // here.
    h.engine().StepFrames(1, 0.0f);
    EXPECT_FALSE(Shown("Canvas/weChatLoginPanel"));
    EXPECT_FALSE(Shown("Canvas/loginPanel"));
    // The hit may land on a child of the button, such as its label, so it is enough that it lies
    // under the button.
    EXPECT_TRUE(Under(HitAt("Canvas/mainPanel_active/btnCreateRoom"), "Canvas/mainPanel_active/btnCreateRoom"));
    EXPECT_EQ(Obj("Canvas/topBar/playerUid")->GetComponent<Text>()->text(), "10086");
}

TEST_F(StartScene, SignInButtonsAreGreyedAndTakeNoPressWhileTheAgreementIsNotTicked) {
    struct Case {
        const char* panel;
        const char* agreement;
        const char* button;
    };
    const Case cases[] = {
        {"Canvas/weChatLoginPanel", "Canvas/weChatLoginPanel/agreeToggle", "Canvas/weChatLoginPanel/btnWeChat"},
        {"Canvas/loginPanel", "Canvas/loginPanel/box/m_toggle", "Canvas/loginPanel/box/btnLogin"},
    };
    Boot(kShotSizes[1]);
    Settle();
    // A failed ASSERT inside a helper returns only from that helper, so the test has to stop
    // itself here.
    if (HasFatalFailure()) return;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        // Off first, then the case's panel on. In the first case both are the same panel, so the
        // reverse order would leave it hidden.
        Obj("Canvas/weChatLoginPanel")->SetActive(false);
        Obj(c.panel)->SetActive(true);
        h.Frames(1);
        auto* button = Obj(c.button)->GetComponent<Button>();
        auto* face = Obj(c.button)->GetComponent<Image>();
        auto* label = Obj(std::string(c.button) + "/Text")->GetComponent<Text>();
        ASSERT_TRUE(button && face && label);
        // Kept so the end of the case can check that ticking again restores this very sprite,
        // whatever its name is.
        const std::string normalSprite = face->sprite()->name;
        EXPECT_TRUE(button->IsInteractable());

        // The agreement starts ticked, as the interactable button above shows, so this first tap
        // unticks it and the later one ticks it again.
        TapPath(h, c.agreement);
        EXPECT_FALSE(button->IsInteractable());
        EXPECT_EQ(face->sprite()->name, "ui/button_grey");
        EXPECT_LT(label->EffectiveColor().a, 0.75f);
        Shot("start_sign_in_unticked_" + std::string(Obj(c.panel)->name()) + "_" + kShotSizes[1].Name() + ".png");
        // A press does nothing, not even the WeChat button's sign-in mask.
        TapPath(h, c.button);
        EXPECT_FALSE(Shown("Canvas/maskPanel"));

        TapPath(h, c.agreement);
        EXPECT_TRUE(button->IsInteractable());
        EXPECT_EQ(face->sprite()->name, normalSprite);
        EXPECT_FLOAT_EQ(label->EffectiveColor().a, 1.0f);
        // Hidden again so this panel does not lie over the next case's.
        Obj(c.panel)->SetActive(false);
    }
}

TEST_F(StartScene, BoxesAreOpaqueOnlyTheShadeDims) {
    Boot(kShotSizes[0]);
    Settle();
    if (HasFatalFailure()) return;
    Obj("Canvas/weChatLoginPanel")->SetActive(false);
    auto* bg = Obj("Canvas/bg")->GetComponent<Image>();
    const char* panels[] = {"Canvas/personalPanel", "Canvas/panelAlert", "Canvas/creatRoomPanel_deactive"};
    for (const char* path : panels) {
        SCOPED_TRACE(path);
        GameObject* panel = Obj(path);
        panel->SetActive(true);
        // The panels name their box either "box" or "window"; the first one found is taken.
        GameObject* box = panel->Find("box") ? panel->Find("box") : panel->Find("window");
        ASSERT_NE(box, nullptr);
        // The bounds count y from the bottom and the pixel rows count from the top, hence the flip
        // against the height of 720. With r.y at 100 the sample lies at 118 from the bottom, which
        // is row 602.
        Rect r = WorldBounds(box);
        // Inside the box, clear of its edge, its title bar and its content.
        const int x = static_cast<int>(r.x + 18), yFromTop = static_cast<int>(720 - (r.y + 18));
        std::uint32_t seen[2] = {};
        // White and black are as far apart as backgrounds can be, so even a slightly transparent
        // box gives two different pixels.
        const Color backs[2] = {{1, 1, 1, 1}, {0, 0, 0, 1}};
        for (int k = 0; k < 2; ++k) {
            // The colour shows only in a newly drawn frame, so the step must come between setting
            // it and reading the pixels.
            bg->SetColor(backs[k]);
            h.engine().StepFrames(1, 0.0f);
            auto pixels = renderer->ReadPixels();
            ASSERT_TRUE(pixels);
            seen[k] = pixels.value()->GetPixel(x, yFromTop);
        }
        EXPECT_EQ(seen[0], seen[1]) << "the lobby behind shows through the box";
        // At the screen's left edge only the shade lies over the felt: it changes with it.
        auto dark = renderer->ReadPixels();
        // The loop ended on black, so the picture just read is the dark one, and only the white
        // background needs a new frame.
        bg->SetColor(backs[0]);
        h.engine().StepFrames(1, 0.0f);
        auto lit = renderer->ReadPixels();
        ASSERT_TRUE(dark && lit);
        // Column 5 of row 360 is at the left edge, halfway down. If these two were equal, the
        // background change would not reach the screen and the equality above would prove nothing.
        EXPECT_NE(dark.value()->GetPixel(5, 360), lit.value()->GetPixel(5, 360));
        panel->SetActive(false);
    }
}

// A control's rectangle on the screen (pixels, origin bottom left).
struct ScreenBox {
    float left, right, bottom, top;
    float midY() const { return (bottom + top) / 2; }
};
// Starts inside out, with left at 1e9 and right at -1e9, so the first corner replaces all four
// sides and the rest only widen the box. Corners at x 10, 110, 110 and 10 give left 10 and right
// 110.
ScreenBox BoxOf(GameObject* o) {
    ScreenBox b{1e9f, -1e9f, 1e9f, -1e9f};
    for (Vec2 c : WorldCorners(o)) {
        b.left = std::min(b.left, c.x);
        b.right = std::max(b.right, c.x);
        b.bottom = std::min(b.bottom, c.y);
        b.top = std::max(b.top, c.y);
    }
    return b;
}

TEST_F(StartScene, SignInAndPhoneRegistrationShareOneRowInsideTheAccountBox) {
    for (const ShotSize& s : kShotSizes) {
        SCOPED_TRACE(s.Name());
        Boot(s);
        Settle();
        if (HasFatalFailure()) return;
        // The scene opens with this panel over everything, so it is hidden before the account box
        // is measured.
        Obj("Canvas/weChatLoginPanel")->SetActive(false);
        Obj("Canvas/loginPanel")->SetActive(true);
        h.engine().StepFrames(1, 0.0f);
        GameObject* go = Obj("Canvas/loginPanel/box/btnLogin");
        GameObject* reg = Obj("Canvas/loginPanel/box/btnPhoneReg");
        ASSERT_NE(go, nullptr);
        ASSERT_NE(reg, nullptr);
        ASSERT_TRUE(reg->activeInHierarchy());
        const ScreenBox box = BoxOf(Obj("Canvas/loginPanel/box")), a = BoxOf(go), b = BoxOf(reg);
        // one row: the same middle and height, side by side without touching
        EXPECT_NEAR(a.midY(), b.midY(), 1.0f);
        EXPECT_NEAR(a.top - a.bottom, b.top - b.bottom, 1.0f);
        EXPECT_LT(a.right, b.left);
        // Both buttons keep more than 8 pixels from the left, right and bottom edges; at the top
        // they only have to stay below the box's edge.
        for (const ScreenBox& k : {a, b}) {
            EXPECT_GT(k.left, box.left + 8);
            EXPECT_LT(k.right, box.right - 8);
            EXPECT_GT(k.bottom, box.bottom + 8);
            EXPECT_LT(k.top, box.top);
        }
        // the pair is centred in the box
        EXPECT_NEAR(a.left - box.left, box.right - b.right, 2.0f);
        ExpectReachable(reg, s);
        Shot("start_sign_in_row_" + s.Name() + ".png");
    }
}

TEST_F(StartScene, EveryControlIsA44PixelTargetOnScreenAtBothSizes) {
    // Shown one at a time, over the lobby; "" is the bare lobby.
    const char* panels[] = {"Canvas/weChatLoginPanel", "Canvas/loginPanel",    "",
                            "Canvas/personalPanel",    "Canvas/serverPanel",   "Canvas/GuidPanel",
                            "Canvas/updatePanel",      "Canvas/panelAlert",
                            "Canvas/creatRoomPanel_deactive", "Canvas/joinRoomPanel",
                            "PopupMessage/serverPanel",       "PopupMessage/messagePanel"};
    // Set once before the loop, so it holds for the boots at both sizes.
    OnlineGameInfo::agentid = 9;  // the agents' switch shows too
    for (const ShotSize& s : kShotSizes) {
        SCOPED_TRACE(s.Name());
        Boot(s);
        Settle();
        if (HasFatalFailure()) return;
        for (const char* path : panels) {
            SCOPED_TRACE(path);
            // Hides every listed panel, the one about to be tested included, so nothing from the
            // previous round stays on top. The empty entry is no object path and is skipped.
            for (const char* other : panels) {
                if (GameObject* o = *other ? Obj(other) : nullptr) o->SetActive(false);
            }
            std::string name = *path ? Obj(path)->name() : "lobby";
            if (*path) Obj(path)->SetActive(true);
            // A plain message shows its close button only.
            if (std::string(path) == "PopupMessage/messagePanel") PopupMessage::_instance->ShowMessage("网络连接失败，请稍后重试");
            // Draws the panel just switched on, with no time passing, before its targets are
            // measured and the picture is taken.
            h.engine().StepFrames(1, 0.0f);
            // The bare lobby has no panel of its own, so its main panel stands in here and the
            // bottom bar is checked separately below.
            ExpectTargets(*path ? path : "Canvas/mainPanel_active", s);
            if (!*path) ExpectTargets("Canvas/bottomBar", s);
            Shot("start_" + name + "_" + s.Name() + ".png");
        }
    }
}

}  // namespace
}  // namespace mj::test
