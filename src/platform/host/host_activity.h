// HostActivity: the app's host activity as the game sees it (calls by method name, string callbacks), run on the desktop, with a journal of every call.
//
// On the phone the activity holds the WeChat SDK, the clipboard, the battery
// reading and the location service. The desktop activity offers the same
// methods with the same argument lists: it keeps the clipboard (SDL's when a
// video subsystem is up, else its own), reads the battery from
// /sys/class/power_supply, copies saved pictures to a folder and opens links;
// everything else fails as an absent feature does on a phone ("WeChat is not
// installed", "location service is not available"). Unknown methods and
// argument lists that do not match fail like a missing method.
//
// Callbacks are string messages to a named scene object and method, delivered
// on the main thread in the next frame (MainThread::Post + GameObject::SendMessage).
// Tests read the journal and inject callbacks and focus changes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/files.h"
#include "platform/host/desktop_services.h"
#include "platform/core/result.h"

namespace mj {

// The activity object itself, as passed to a static method of its class.
struct HostActivityRef {
    const void* activity = nullptr;
    bool operator==(const HostActivityRef&) const = default;
};

// One argument: a text, a 32-bit integer, a byte array or the activity.
using HostArg = std::variant<std::string, std::int32_t, Bytes, HostActivityRef>;
enum class HostArgKind { Text, Int, Bytes, Activity };
HostArgKind KindOf(const HostArg& arg);

// What a call returns: nothing, a flag, an integer or a text.
using HostValue = std::variant<std::monostate, bool, std::int32_t, std::string>;

// One journal entry.
struct HostCall {
    std::string className;  // the class of a static call; empty for a call on the activity
    std::string method;
    std::vector<HostArg> args;
    std::string error;  // empty when the call succeeded

    // `Method("text", 2, <12 bytes>)`, or `Class.Method(activity)` for a static call.
    std::string Describe() const;
};

// A string callback addressed to a scene object's method.
struct HostCallback {
    std::string object;
    std::string method;
    std::string text;
    bool operator==(const HostCallback&) const = default;
};

class HostActivity {
public:
    // The activity's own class; its static "GetBatteryLevel" is the one static call it serves.
    static constexpr const char* kActivityClass = "com.fernvale.lzmj.wxapi.MainActivity";
    // Objects the activity addresses its fixed callbacks to.
    static constexpr const char* kPluginsObject = "manager";
    static constexpr const char* kLocationObject = "TestLocation";
    static constexpr const char* kOtherShareObject = "OtherShare";

    // Failure texts of absent features.
    static constexpr const char* kNoWeChat = "WeChat is not installed";
    static constexpr const char* kNoXianliao = "Xianliao is not installed";
    static constexpr const char* kNoLocation = "location service is not available";
    static constexpr const char* kNoShareSheet = "share sheet is not available";

    HostActivity();
    ~HostActivity();
    HostActivity(const HostActivity&) = delete;
    HostActivity& operator=(const HostActivity&) = delete;

    // The current activity (the engine's "currentActivity"): a desktop activity
    // made on first use, another one a test set, or null after SetCurrent(nullptr).
    static std::shared_ptr<HostActivity> Current();
    static void SetCurrent(std::shared_ptr<HostActivity> activity);
    // A fresh desktop activity (tests).
    static void ResetForTests();

    // A call of one of the activity's methods; main thread.
    Result<HostValue> Call(const std::string& method, std::vector<HostArg> args = {});
    // A static call of a class's method; main thread.
    Result<HostValue> CallStatic(const std::string& className, const std::string& method,
                                 std::vector<HostArg> args = {});
    HostActivityRef ref() const { return HostActivityRef{this}; }

    // Every call made, in order, failed ones included.
    std::vector<HostCall> Journal() const;
    std::vector<std::string> JournalText() const;  // Describe() of each entry
    void ClearJournal();  // and the callbacks
    // Every callback this activity sent or a test injected, in order.
    std::vector<HostCallback> Callbacks() const;

    // Delivers `text` to `method` of the active scene object named `object`
    // on the main thread in the next frame; any thread.
    void SendCallback(std::string object, std::string method, std::string text);
    // Tests: a callback as the phone sends it (same path as SendCallback).
    void InjectCallback(std::string object, std::string method, std::string text) {
        SendCallback(std::move(object), std::move(method), std::move(text));
    }
    // Tests: the app loses or regains focus, in the next frame.
    static void InjectFocus(bool focused);

    // Desktop facilities.
    DesktopClipboard& clipboard() { return clipboard_; }
    DesktopBattery& battery() { return battery_; }
    // The WeChat SDK: absent on the desktop. A test may declare it present:
    // then its calls succeed and do nothing, and the test sends the answers.
    void SetWeChatInstalled(bool installed);
    bool weChatInstalled() const;
    // The system's share sheet: absent on the desktop. A test may declare it
    // present: then "startActivity" succeeds and does nothing, and the test
    // takes the focus away and gives it back as the sheet would.
    void SetShareSheetPresent(bool present);
    bool shareSheetPresent() const;
    // Where "SaveImage" copies pictures (default: the data folder + "/Pictures").
    void SetPicturesFolder(std::string folder);
    // How links are opened (default: xdg-open, started without a shell).
    void SetUrlLauncher(std::function<Status(const std::string&)> launcher);
    // Opens an http or https link; other schemes are refused. Journaled as "OpenURL".
    Status OpenUrl(const std::string& url);
    // Routes Application::OpenURL to the current activity's OpenUrl.
    static void InstallAsUrlOpener();

private:
    struct Method;
    static const std::vector<Method>& Methods();
    Result<HostValue> Run(const std::string& method, const std::vector<HostArg>& args);
    Result<HostValue> RunStatic(const std::string& className, const std::string& method,
                                const std::vector<HostArg>& args);
    Result<HostValue> Record(HostCall call, Result<HostValue> outcome);
    std::string PicturesFolder() const;
    Status SaveImage(const std::string& path);

    mutable std::mutex mutex_;
    std::vector<HostCall> journal_;
    std::vector<HostCallback> callbacks_;
    bool weChatInstalled_ = false;
    bool shareSheet_ = false;
    std::string picturesFolder_;
    std::function<Status(const std::string&)> urlLauncher_;
    DesktopClipboard clipboard_;
    DesktopBattery battery_;
};

}  // namespace mj
