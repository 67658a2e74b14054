// SceneScreenshot: the snapshot generator's pictures: the full screen (F9, and each table) and an off-screen render (F10).
#pragma once

#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/result.h"
#include "platform/core/task.h"

namespace mj {

class SceneScreenshot : public Component {
public:
    int screenshotWidth = 2436;
    int screenshotHeight = 1125;
    bool includeUI = true;  // every scene of this client is made of widgets: the render always includes them
    std::string savePath = "Screenshots/";

    void Start() override;
    void Update() override;

    // Writes the frame being drawn to savePath/<number>.png at the end of the frame; `done` hears how it went.
    void CaptureFullScreen(std::function<void(const Status&)> done = nullptr);
    // Renders the scene off screen at screenshotWidth x screenshotHeight into a time-stamped PNG.
    Status CaptureByCamera();

private:
    Task Capture(std::string path, std::function<void(const Status&)> done);
};

}  // namespace mj
