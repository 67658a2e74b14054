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

    // The frame rate the window loop should pace to; -1 (the default): the display's.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

// When the window loop starts its next frame. Each frame has a deadline one
// frame time after the last one: 1/Application::targetFrameRate(), or without
// a target the display's frame time (60 fps when it is not known). A frame
// that ends early waits for its deadline whether it presented or not (a
// skipped frame, or a present that did not wait for vsync, must not spin); a
// late one starts the next at once, and one more than a frame behind starts
// the deadlines again. Main thread only.
class FramePacer {
public:
    static constexpr double kDefaultFrameSeconds = 1.0 / 60;

    // `now`: a monotonic clock in seconds (injected so tests run on a virtual
    // clock). `displaySeconds`: the display's frame time; <= 0: not known.
    explicit FramePacer(std::function<double()> now, double displaySeconds = 0);

    // Called as a frame begins.
    void FrameStarted();
    // Seconds to wait, after the frame begun last, before the next begins.
    double WaitSeconds() const;
    // The frame time the deadlines are set by now.
    double FrameSeconds() const;

private:
    std::function<double()> now_;
    double display_;        // the frame time without a target
    double deadline_ = -1;  // when the next frame is due; < 0: not paced yet
    double interval_ = 0;   // the frame time the deadline was set for
};

class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int width, int height);
};

}  // namespace mj
