/*
 * Saves pictures in two ways: a screen capture that waits in a coroutine for the end of the frame,
 * and a camera render written at once. Start must run first, since it turns savePath into the full
 * folder both ways write to.
 */
#include "devtools/snapshot/scene_screenshot.h"

#include <ctime>
#include <filesystem>

#include "devtools/snapshot/mahjong_table_manager.h"
#include "platform/core/application.h"
#include "platform/core/files.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"

namespace mj {

void SceneScreenshot::Start() {
    // Only a path starting with "/" is kept as given; any other is placed under the data folder.
    if (savePath.empty() || savePath.front() != '/') savePath = Application::persistentDataPath() + "/" + savePath;
    Log::Info(savePath);
    std::error_code ec;
    std::filesystem::create_directories(savePath, ec);
}

void SceneScreenshot::Update() {
    if (Input::GetKeyDown(KeyCode::F9)) CaptureFullScreen();
    if (Input::GetKeyDown(KeyCode::F10)) {
        if (Status s = CaptureByCamera(); !s) Log::Warning(s.error());
    }
}

void SceneScreenshot::CaptureFullScreen(std::function<void(const Status&)> done) {
    // The name is fixed now, not after the wait, because the table manager advances totalNum
    // before the frame ends.
    std::string path = Files::Join(savePath, std::to_string(MahjongTableManager::totalNum) + ".png");
    StartCoroutine(Capture(std::move(path), std::move(done)));
}

// Both parameters are taken by value so that the coroutine owns them across the wait; references
// could outlive the caller's objects.
Task SceneScreenshot::Capture(std::string path, std::function<void(const Status&)> done) {
    co_await EndOfFrame();  // the frame with the new layout has been drawn
    Status s = ScreenCapture::SaveScreenshot(path);
    if (s) Log::Info("全屏截图已保存：" + path);
    // The callback is optional, and it receives success as well as failure.
    if (done) done(s);
}

Status SceneScreenshot::CaptureByCamera() {
    Renderer* r = Renderer::Current();
    if (!r) return Error{"no renderer"};
    auto texture = r->RenderToTexture(screenshotWidth, screenshotHeight);
    if (!texture) return Error{texture.error()};
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // The stamp needs 14 digits and a terminator, so 32 bytes are enough.
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &tm);
    std::string path = Files::Join(savePath, std::string("CameraRender_") + stamp + "_" + std::to_string(screenshotWidth) +
                                                 "x" + std::to_string(screenshotHeight) + ".png");
    Status s = ScreenCapture::WriteImage(*texture.value(), path);
    if (s) Log::Info("相机渲染截图已保存：" + path);
    return s;
}

}  // namespace mj
