// OffscreenView: an off-screen renderer attached to a test harness, for screenshots of the screens tests build.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/render/renderer.h"
#include "platform/ui/selectable.h"
#include "support/harness.h"

namespace mj::test {

// A screen size a look test draws at; Name() is "1280x720".
struct ShotSize {
    int width, height;
    std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};
// The sizes every screen is checked at: wide, then 4:3.
inline constexpr ShotSize kShotSizes[] = {{1280, 720}, {1024, 768}};

// The buttons and toggles under `root`.
std::vector<Selectable*> ControlsUnder(GameObject* root);
// The control lies inside a screen of size `s`, is at least 44 px high there and takes a tap at its centre.
void ExpectReachable(GameObject* control, const ShotSize& s);

class OffscreenView {
public:
    explicit OffscreenView(Harness& h, int width = 1280, int height = 720);
    // Off screen whatever `options.window` says.
    OffscreenView(Harness& h, RendererOptions options);
    bool ok() const { return renderer_ != nullptr; }
    // Why the renderer could not be made (empty when ok()).
    const std::string& error() const { return error_; }
    Renderer* renderer() const { return renderer_.get(); }
    // Changes the screen size and draws two frames.
    void Resize(int width, int height);
    // Draws a frame and writes it to ShotDir()/file; false when it could not.
    bool Shoot(const std::string& file);

private:
    Harness& h_;
    std::unique_ptr<Renderer> renderer_;
    std::string error_;
};

}  // namespace mj::test
