/*
 * Renders a harness's scene without a window and saves it as images, and checks that controls can
 * be touched. An OffscreenView that fails to set up keeps the error and no renderer, and its
 * methods then do nothing or return false.
 */
#include "support/screen_shot.h"

#include <gtest/gtest.h>

#include "platform/core/application.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/type_scale.h"

namespace mj::test {

std::vector<Selectable*> ControlsUnder(GameObject* root) {
    std::vector<Selectable*> controls;
    if (!root) return controls;
    for (auto* b : root->GetComponentsInChildren<Button>()) controls.push_back(b);
    for (auto* t : root->GetComponentsInChildren<Toggle>()) controls.push_back(t);
    return controls;
}

// EXPECT checks carry on after a failure, so one call reports all that is wrong with the object.
void ExpectReachable(GameObject* o, const ShotSize& s) {
    Rect r = WorldBounds(o);
    EXPECT_GE(r.x, 0) << o->Path();
    EXPECT_GE(r.y, 0) << o->Path();
    EXPECT_LE(r.xMax(), static_cast<float>(s.width)) << o->Path();
    EXPECT_LE(r.yMax(), static_cast<float>(s.height)) << o->Path();
    EXPECT_GE(r.height, ui::kMinHitHeight) << o->Path();
    GameObject* hit = EventSystem::Get().Raycast(r.center());
    // A hit on a descendant counts too, as a button's label may lie over its centre.
    EXPECT_TRUE(hit && (hit == o || hit->IsChildOf(o))) << o->Path() << " is covered by "
                                                        << (hit ? hit->Path() : "nothing");
}

OffscreenView::OffscreenView(Harness& h, int width, int height)
    : OffscreenView(h, RendererOptions{.width = width, .height = height}) {}

OffscreenView::OffscreenView(Harness& h, RendererOptions options) : h_(h) {
    // Overrides whatever the caller's options say.
    options.window = false;
    auto r = Renderer::Create(options);
    if (!r) {
        error_ = r.error();
        return;
    }
    renderer_ = std::move(r).value();
    renderer_->Attach(h_.engine());
}

void OffscreenView::Resize(int width, int height) {
    if (!renderer_) return;
    renderer_->Resize(width, height);
    h_.Frames(2);
}

bool OffscreenView::Shoot(const std::string& file) {
    if (!renderer_) return false;
    // Steps a frame first, so the pixels include changes made since the last one.
    h_.Frames(1);
    auto pixels = renderer_->ReadPixels();
    if (!pixels) return false;
    return static_cast<bool>(ScreenCapture::WriteImage(*pixels.value(), ShotDir() + "/" + file));
}

}  // namespace mj::test
