#include "devtools/samples/plugin_test.h"

#include <cmath>

#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/host/host_activity.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/data/settings.h"
#include "shared/const_info.h"

namespace mj {
namespace {

Result<HostValue> Plugin(const std::string& method, std::vector<HostArg> args = {}) {
    auto activity = HostActivity::Current();
    if (!activity) return Error{"no host activity"};
    return activity->CallStatic(PluginTest::pluginName(), method, std::move(args));
}

}  // namespace

std::string PluginTest::pluginName() { return Settings::GetString("devtools.pluginName"); }

bool PluginTest::OnAndroid() { return Application::platform() == RuntimePlatform::Android; }

double PluginTest::getElapsedTime() {
    if (!OnAndroid()) {
        Log::Warning("Wrong platform");
        return 0;
    }
    auto r = Plugin("getElapsedTime");
    if (!r) {
        Log::Warning(r.error());
        return 0;
    }
    const auto* n = std::get_if<std::int32_t>(&r.value());
    return n ? *n : 0;
}

void PluginTest::AlertButtonTapped(int index, const std::function<void(int)>& handler) {
    Log::Info("Button tapped: " + std::to_string(index));
    if (handler) handler(index);
}

void PluginTest::showAlertDialog(const std::vector<std::string>& strings, std::function<void(int)> handler) {
    if (strings.size() < 3) {
        Log::Error("AlertView requires at least 3 strings");
        return;
    }
    if (!OnAndroid()) {
        Log::Warning("AlertView not supported on this platform");
        return;
    }
    std::vector<HostArg> args(strings.begin(), strings.end());
    // A plugin that is there answers through AlertButtonTapped with the handler; a missing one never answers.
    if (auto r = Plugin("showAlertView", std::move(args)); !r) {
        Log::Warning(r.error());
        return;
    }
    pendingAlert_ = std::move(handler);
}

void PluginTest::ShareButtonTapped() {
    Handle<PluginTest> self(this);
    ShareScreenShot(Application::productName() + " screenshot", [self](int result) {
        if (PluginTest* p = self.get()) {
            p->showAlertDialog({"分享成功", "分享结果为: " + std::to_string(result), "关闭"}, nullptr);
        }
    });
}

void PluginTest::ShareComplete(int result, const std::function<void(int)>& handler) {
    Log::Info("ShareComplete:" + std::to_string(result));
    isSharingScreenShot = false;
    if (handler) handler(result);
}

void PluginTest::ShareScreenShot(const std::string& caption, std::function<void(int)> shareComplete) {
    if (isSharingScreenShot) {
        Log::Info("已经是true");
        Log::Error("Already sharing screenshot - aborting");
        return;
    }
    Log::Info("设置成true");
    isSharingScreenShot = true;
    StartCoroutine(Share(caption, std::move(shareComplete)));
}

Task PluginTest::Share(std::string caption, std::function<void(int)> shareComplete) {
    co_await EndOfFrame();
    auto texture = ScreenCapture::CaptureScreenshotAsTexture();
    if (!texture) {
        Log::Warning("screenshot not taken: " + texture.error());
        isSharingScreenShot = false;
        co_return;
    }
    Log::Info("Image size: " + std::to_string(texture.value()->width()) + " x " +
              std::to_string(texture.value()->height()));
    auto png = texture.value()->EncodeToPNG();
    if (!png) {
        isSharingScreenShot = false;
        co_return;
    }
    Log::Info("PNG size: " + std::to_string(png.value().size()));
    if (OnAndroid()) {
        auto r = Plugin("shareImage", {png.value(), caption});
        // The desktop host has no plugin: the share ends at once with its failure.
        if (!r) ShareComplete(-1, shareComplete);
    }
}

void PluginTest::OpenWebViewTapped() {
    if (GameObject* panel = webPanel.get()) panel->SetActive(true);
    if (!OnAndroid()) return;
    int shift = 0;
    if (GameObject* strip = buttonStrip.get()) shift = static_cast<int>(std::lround(strip->size().y * strip->lossyScale().y));
    if (auto r = Plugin("showWebView", {ConstInfo::downAppUrlStr.get(), shift}); !r) Log::Warning(r.error());
}

void PluginTest::CloseWebViewTapped() {
    if (OnAndroid()) {
        if (auto r = Plugin("closeWebView"); !r) Log::Warning(r.error());
    }
    if (GameObject* panel = webPanel.get()) panel->SetActive(false);
}

}  // namespace mj
