// Application and Screen: data folders, platform, product name, quit, focus and screen size.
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

class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int width, int height);
};

}  // namespace mj
