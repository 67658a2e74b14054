/*
 * Keeps process-wide application settings and paces the frame loop. The settings sit in one shared
 * state object: strings and the link handler are guarded by its mutex, while the platform and
 * screen size are atomics read without it. Quit and focus are passed to the current Engine.
 * FramePacer reads the target frame rate anew for each frame; its caller reports a frame with
 * FrameStarted, then asks WaitSeconds how long to hold back the next.
 */
#include "platform/core/application.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>

#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/core/log.h"

namespace mj {
namespace {

struct AppState {
    std::mutex mutex;
    std::string dataPath = "data";
    std::string streamingPath = "assets";
    std::string productName = "mahjong-client";
    std::atomic<RuntimePlatform> platform{RuntimePlatform::LinuxPlayer};
    std::function<void(const std::string&)> openUrl;
    std::atomic<int> width{1280};
    std::atomic<int> height{720};
};

// The state is created on first use and never deleted, so code running during static destruction
// can still use it.
AppState& S() {
    static AppState* s = new AppState();
    return *s;
}

}  // namespace

const char* RuntimePlatformName(RuntimePlatform p) {
    switch (p) {
        case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
        case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
        case RuntimePlatform::OSXPlayer: return "OSXPlayer";
        case RuntimePlatform::OSXEditor: return "OSXEditor";
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
    }
    return "LinuxPlayer";
}

// The match is exact and case-sensitive: "Android" is found, "android" gives the fallback.
RuntimePlatform ParseRuntimePlatform(const std::string& name, RuntimePlatform fallback) {
    for (auto p : {RuntimePlatform::LinuxPlayer, RuntimePlatform::WindowsPlayer, RuntimePlatform::OSXPlayer,
                   RuntimePlatform::OSXEditor, RuntimePlatform::Android, RuntimePlatform::IPhonePlayer}) {
        if (name == RuntimePlatformName(p)) return p;
    }
    return fallback;
}

std::string Application::persistentDataPath() {
    std::lock_guard lock(S().mutex);
    return S().dataPath;
}

// The folder is made before the lock is taken, so disk work does not hold up readers. A failure is
// logged and the path is stored all the same.
void Application::SetPersistentDataPath(std::string path) {
    // The saved login lives here: the folder is the owner's alone.
    if (Status made = Files::MakeOwnerOnlyDirectories(path); !made) Log::Error("data folder: " + made.error());
    std::lock_guard lock(S().mutex);
    S().dataPath = std::move(path);
}

std::string Application::streamingAssetsPath() {
    std::lock_guard lock(S().mutex);
    return S().streamingPath;
}

void Application::SetStreamingAssetsPath(std::string path) {
    std::lock_guard lock(S().mutex);
    S().streamingPath = std::move(path);
}

RuntimePlatform Application::platform() { return S().platform; }
void Application::SetPlatform(RuntimePlatform p) { S().platform = p; }

std::string Application::productName() {
    std::lock_guard lock(S().mutex);
    return S().productName;
}

void Application::SetProductName(std::string name) {
    std::lock_guard lock(S().mutex);
    S().productName = std::move(name);
}

void Application::Quit() {
    if (Engine* e = Engine::Current()) e->RequestQuit();
}

bool Application::isFocused() {
    Engine* e = Engine::Current();
    // Without an engine the application counts as focused.
    return !e || e->focused();
}

void Application::OpenURL(const std::string& url) {
    // The query may carry a token: log only where the link goes.
    Log::Info("OpenURL " + url.substr(0, url.find('?')));
    // The handler is copied out and called after the lock is released. The mutex is not recursive,
    // so a handler that called back into a locking getter such as productName would otherwise
    // deadlock.
    std::function<void(const std::string&)> open;
    {
        std::lock_guard lock(S().mutex);
        open = S().openUrl;
    }
    if (open) open(url);
}

void Application::SetOpenUrlHandler(std::function<void(const std::string&)> handler) {
    std::lock_guard lock(S().mutex);
    S().openUrl = std::move(handler);
}

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
void Screen::SetSize(int width, int height) {
    S().width = width;
    S().height = height;
}

namespace {
std::atomic<int> g_targetFrameRate{-1};
}  // namespace

int Application::targetFrameRate() { return g_targetFrameRate.load(); }
void Application::SetTargetFrameRate(int fps) { g_targetFrameRate = fps; }

// A display time of zero or less becomes 1/60 s, so the frame time stays positive.
FramePacer::FramePacer(std::function<double()> now, double displaySeconds)
    : now_(std::move(now)), display_(displaySeconds > 0 ? displaySeconds : kDefaultFrameSeconds) {}

double FramePacer::FrameSeconds() const {
    int fps = Application::targetFrameRate();
    return fps > 0 ? 1.0 / fps : display_;
}

// With a 0.020 s frame time, a first frame at 1.000 sets the deadline to 1.020. A frame starting
// late at 1.023 moves it to 1.040, leaving a wait of only 0.017. One starting at 1.070 is past
// 1.060, so the deadline restarts at 1.090 instead of letting a run of frames rush to catch up.
void FramePacer::FrameStarted() {
    double interval = FrameSeconds();
    double t = now_();
    if (deadline_ < 0 || interval != interval_ || t < deadline_ || t > deadline_ + interval) {
        // the first frame, a new frame time, a frame that did not wait, or one far behind: start again
        deadline_ = t + interval;
    } else {
        deadline_ += interval;  // from the deadline, so a late wake-up is made up by the next wait
    }
    interval_ = interval;
}

double FramePacer::WaitSeconds() const {
    // Before the first FrameStarted no interval is set either, so the display's frame time is
    // returned.
    if (deadline_ < 0) return interval_ > 0 ? interval_ : display_;
    return std::max(0.0, deadline_ - now_());
}

}  // namespace mj
