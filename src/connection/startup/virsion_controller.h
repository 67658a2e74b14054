// VirsionController: the start scene's version check: finds the game server, asks for the current client version, then starts up or asks for an update.
//
// Named objects it looks up in Awake (each may be missing): "updatePanel",
// "LoadPanel", "panelAlert", and the InitSingleton on the object "singleton"
// (else the first InitSingleton of the scene). The scene builder may set them
// instead.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/task.h"

namespace mj {

class GameObject;
class InitSingleton;

// A server of the picker's probe run that answered.
struct ServerIP {
    std::string ip;
    bool status = false;
};

// The versions of the version answer: its text cut at ":" and its first piece
// at "=" (empty pieces dropped): Android first, iPhone second.
struct VersionAnswer {
    std::optional<int> android;
    std::optional<int> iphone;
};
VersionAnswer ParseVersionAnswer(std::string_view text);

// States: not checked → version answer awaited (ischecked) → update panel shown,
// start-up enabled, or alert shown (a failed answer; the next sign-in runs the
// check again). All on the main thread.
class VirsionController : public Component {
public:
    static std::vector<ServerIP> serverIpList;  // servers that answered the last probe run
    static bool ischecked;                      // a version answer was awaited in this process
    static int androidVersion;                  // 0 until GetAndroidVersion ran

    Handle<InitSingleton> singleton;
    Handle<GameObject> updatePanel;
    Handle<GameObject> LoadPanel;
    Handle<GameObject> panelAlert;

    bool _timeIsOut = false;  // the address file was read
    bool _continue = true;    // false after a successful probe of the picked server

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Whether the outside app store (setting "appstore.package") is installed.
    static bool IsTianmuInstalled();
    // Blocking GET of the address file, with the connect's time-out; a numeric
    // IPv4 body becomes ConstInfo::ip.
    void HTTPSGet(const std::string& url);
    // Shows panelAlert while the address file was not read, hides it otherwise.
    void TimeOut();
    // On Android, the major version from the operating-system text.
    void GetAndroidVersion();
    static std::optional<int> ParseAndroidVersion(std::string_view osText);
    // The operating-system text on this machine.
    static std::string OperatingSystem();

    // The start routine: the picked server, else the address file and the version answer.
    Task CheckVersion();
    // Whether the version check is running now.
    bool checking() const { return checking_; }
    // Whether the last version answer failed (then the next sign-in runs the check again).
    static bool failed() { return failed_; }
    // Forgets the process state (tests).
    static void ResetForTests();

private:
    void EnableStartUp();
    void ShowAlert(bool shown);
    void InstallRerunHook();
    Task Rerun(std::function<void()> then);
    // The address file's answer: an error text, else its body.
    void OnAddressFile(const std::string& error, const std::string& text);
    void OnVersionAnswer(const std::string& text);
    void OnVersionFailure(const std::string& why);

    static bool failed_;
    bool checking_ = false;
    bool hookInstalled_ = false;
};

}  // namespace mj
