#include "support/screen_shot.h"

#include "platform/application.h"

namespace mj::test {

OffscreenView::OffscreenView(Harness& h, int width, int height) : h_(h) {
    RendererOptions o;
    o.width = width;
    o.height = height;
    auto r = Renderer::Create(o);
    if (!r) return;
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
    h_.Frames(1);
    auto pixels = renderer_->ReadPixels();
    if (!pixels) return false;
    return static_cast<bool>(ScreenCapture::WriteImage(*pixels.value(), ShotDir() + "/" + file));
}

}  // namespace mj::test
