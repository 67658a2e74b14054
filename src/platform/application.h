// Application and Screen: data folders, platform, product name, quit, focus, frame pacing and screen size.
#pragma once

#include <functional>
#include <string>

namespace mj {

// The platform names the engine reports.
enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, OSXEditor, Android, IPhonePlayer };
const char* RuntimePlatformName(RuntimePlatform p);
RuntimePlatform ParseRuntimePlatform(const std::string& name, RuntimePlatform fallback);

class Application {
public:
    static std::string persistentDataPath();
    static void SetPersistentDataPath(std::string path);  // created when missing
    static std::string streamingAssetsPath();
    static void SetStreamingAssetsPath(std::string path);

    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform p);
    static std::string productName();
    static void SetProductName(std::string name);

    // Asks the frame loop to stop; the components get OnApplicationQuit first.
    static void Quit();
    static bool isFocused();

    // Opens a link in the system browser (the desktop host decides how).
    static void OpenURL(const std::string& url);
    static void SetOpenUrlHandler(std::function<void(const std::string&)> handler);

    // The frame rate the window loop should pace to; -1 (the default): as fast as it runs.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

// When the window loop starts its next frame, for Application::targetFrameRate().
// Each frame has a deadline 1/target after the last one; a frame that ends
// early waits for it, a late one starts the next at once and the deadlines
// start again from there. Where presenting waits for vsync and vsync is the
// slower of the two, the loop does not wait at all. Main thread only.
class FramePacer {
public:
    // `now`: a monotonic clock in seconds (injected so tests run on a virtual clock).
    explicit FramePacer(std::function<double()> now);

    // Called as a frame begins.
    void FrameStarted();
    // Seconds to wait, after the frame begun last, before the next begins;
    // 0 without a target. `vsyncSeconds`: the display's frame time when
    // presenting waits for vsync, else 0.
    double WaitSeconds(double vsyncSeconds = 0) const;

private:
    std::function<double()> now_;
    double deadline_ = -1;  // when the next frame is due; < 0: not paced yet
    int paced_ = 0;         // the target the deadline was set for
};

class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int width, int height);
};

}  // namespace mj
