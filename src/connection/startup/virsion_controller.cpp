#include "connection/startup/virsion_controller.h"

#include <sys/utsname.h>

#include <charconv>
#include <functional>
#include <memory>

#include "connection/socket/hooks.h"
#include "connection/startup/init_singleton.h"
#include "connection/startup/menu_ui_manager.h"
#include "connection/startup/server_list.h"
#include "connection/socket/test_loom.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/host/host_activity.h"
#include "platform/net/http_client.h"
#include "platform/core/log.h"
#include "platform/data/settings.h"
#include "shared/const_info.h"

namespace mj {

namespace {

// The whole text as a decimal integer (a sign allowed), or nothing.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;
    auto [p, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || p != end || begin == end) return std::nullopt;
    return value;
}

// Pieces of `text` cut at `sep`, empty pieces dropped.
std::vector<std::string_view> Cut(std::string_view text, std::string_view sep) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(sep, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) out.push_back(text.substr(start, end - start));
        start = end + sep.size();
    }
    return out;
}

// An object of the scene (inactive ones included) by name.
GameObject* FindAnywhere(std::string_view name) {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    for (GameObject* root : engine->Roots()) {
        if (root->IsDestroyed()) continue;
        if (root->name() == name) return root;
        if (GameObject* hit = root->FindDeep(name)) return hit;
    }
    return nullptr;
}

InitSingleton* FindInitSingleton() {
    if (GameObject* o = FindAnywhere("singleton")) {
        if (auto* s = o->GetComponent<InitSingleton>()) return s;
    }
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    for (GameObject* root : engine->Roots()) {
        if (root->IsDestroyed()) continue;
        if (auto* s = root->GetComponentInChildren<InitSingleton>(true)) return s;
    }
    return nullptr;
}

// The version answer's second entry is the iPhone client's; every other
// platform reads the first.
bool IsIPhone() { return Application::platform() == RuntimePlatform::IPhonePlayer; }

}  // namespace

std::vector<ServerIP> VirsionController::serverIpList;
bool VirsionController::ischecked = false;
bool VirsionController::failed_ = false;
int VirsionController::androidVersion = 0;

void VirsionController::ResetForTests() {
    serverIpList.clear();
    ischecked = false;
    failed_ = false;
    androidVersion = 0;
}

VersionAnswer ParseVersionAnswer(std::string_view text) {
    VersionAnswer answer;
    std::vector<std::string_view> pieces = Cut(text, ":");
    if (pieces.empty()) return answer;
    std::vector<std::string_view> versions = Cut(pieces[0], "=");
    if (versions.size() > 0) answer.android = ParseInt(TrimText(versions[0]));
    if (versions.size() > 1) answer.iphone = ParseInt(TrimText(versions[1]));
    return answer;
}

// ---- engine events ----

void VirsionController::Awake() {
    Log::SetEnabled(true);
    ConstInfo::weixinLogin = !IsTianmuInstalled();
    if (!singleton) singleton = Handle<InitSingleton>(FindInitSingleton());
    if (!updatePanel) updatePanel = Handle<GameObject>(FindAnywhere("updatePanel"));
    if (!LoadPanel) LoadPanel = Handle<GameObject>(FindAnywhere("LoadPanel"));
    if (!panelAlert) panelAlert = Handle<GameObject>(FindAnywhere("panelAlert"));
    RegisterMethod("TimeOut", [this] { TimeOut(); });
    RegisterMethod("GetAndroidVersion", [this] { GetAndroidVersion(); });
}

void VirsionController::Start() {
    if (failed_) {  // failed in an earlier instance of the start scene
        ShowAlert(true);
        InstallRerunHook();
    }
    StartCoroutine(CheckVersion());
}

void VirsionController::OnDestroy() {
    if (hookInstalled_) ConnectionHooks::rerunVersionCheck.Clear();
    hookInstalled_ = false;
}

// ---- helpers ----

bool VirsionController::IsTianmuInstalled() {
    const std::string package = Settings::GetString("appstore.package");
    if (package.empty()) return false;
    auto activity = HostActivity::Current();
    if (!activity) return false;
    // The package manager's application info, flags 0: it fails when the package is absent.
    return static_cast<bool>(activity->Call("getApplicationInfo", {package, std::int32_t{0}}));
}

void VirsionController::HTTPSGet(const std::string& url) {
    auto answer = HttpClient::Get(url, AddressFileOptions());
    if (!answer) {
        OnAddressFile(answer.error(), {});
        return;
    }
    OnAddressFile({}, answer.value().text());
}

void VirsionController::OnAddressFile(const std::string& error, const std::string& text) {
    if (!error.empty()) {
        Log::Error("server address file: " + error);
        return;
    }
    _timeIsOut = true;
    if (AcceptServerAddress(text, "server address file")) Log::Info("配置ip：" + ConstInfo::ip.get());
}

void VirsionController::TimeOut() { ShowAlert(!_timeIsOut); }

std::optional<int> VirsionController::ParseAndroidVersion(std::string_view osText) {
    std::string compact;
    for (char c : TrimText(osText)) {
        if (c != ' ') compact.push_back(c);
    }
    std::vector<std::string_view> pieces = Cut(compact, "OS");
    if (pieces.size() < 2) return std::nullopt;
    std::vector<std::string_view> parts = Cut(pieces[1], "/");
    if (parts.empty()) return std::nullopt;
    return ParseInt(parts[0]);
}

std::string VirsionController::OperatingSystem() {
    struct utsname u {};
    if (uname(&u) != 0) return {};
    return std::string(u.sysname) + " " + u.release;
}

void VirsionController::GetAndroidVersion() {
    if (Application::platform() != RuntimePlatform::Android) return;
    std::string os = OperatingSystem();
    if (auto v = ParseAndroidVersion(os)) {
        androidVersion = *v;
    } else {
        Log::Warning("no Android version in \"" + os + "\"");
    }
}

void VirsionController::EnableStartUp() {
    if (InitSingleton* s = singleton.get()) {
        s->SetEnabled(true);
    } else {
        Log::Warning("no start-up component in this scene");
    }
}

void VirsionController::ShowAlert(bool shown) {
    if (GameObject* alert = panelAlert.get()) alert->SetActive(shown);
}

// ---- the check ----

Task VirsionController::CheckVersion() {
    checking_ = true;
    std::string picked = ConstInfo::selip.get();
    if (!picked.empty()) {
        HttpOptions options;
        options.timeoutMs = kProbeTimeoutMs;
        auto probe = HttpClient::GetAsync(VersionProbeUrl(picked), options);
        co_await probe->Wait();
        if (probe->ok()) {
            _continue = false;
            EnableStartUp();
            if (GameObject* load = LoadPanel.get()) load->SetActive(false);
            checking_ = false;
            co_return;
        }
        Log::Warning("picked server " + picked + " did not answer: " + probe->error());
        ConstInfo::selip = std::string();
        _continue = true;
    }
    if (!_continue || ischecked) {
        checking_ = false;
        co_return;
    }

    // The address file first, as before, but the frames go on while it comes.
    auto address = HttpClient::GetAsync(ConstInfo::ipUrl(), AddressFileOptions());
    co_await address->Wait();
    OnAddressFile(address->error(), address->ok() ? address->text() : std::string());
    const std::string url = ConstInfo::virsionUrl();
    Log::Info("未检查更新，需要联网" + url);
    auto answer = HttpClient::GetAsync(url, CloudFileOptions(kVersionFileBytes));
    co_await answer->Wait();
    if (answer->ok()) {
        OnVersionAnswer(answer->text());
    } else {
        OnVersionFailure(answer->error());
    }
    ischecked = true;
    checking_ = false;
}

void VirsionController::OnVersionAnswer(const std::string& text) {
    Log::Info("virson:" + LogQuote(text));
    VersionAnswer versions = ParseVersionAnswer(text);
    if (MenuUIManager* menu = MenuUIManager::_instance) {
        menu->Login();
        menu->ShowLoginPanel();
    }
    std::optional<int> remote = IsIPhone() ? versions.iphone : versions.android;
    if (!remote) {
        OnVersionFailure("no version of this platform in \"" + LogQuote(text) + "\"");
        return;
    }
    const std::string local = std::to_string(ConstInfo::currentVirsion);
    Log::Info("本机版本：" + local + "最新版本" + std::to_string(*remote));
    failed_ = false;
    ShowAlert(false);
    if (*remote > ConstInfo::currentVirsion) {
        Log::Info("需要更新，打开下载面板");
        if (GameObject* update = updatePanel.get()) update->SetActive(true);
        return;
    }
    Log::Info("不需要更新，开始初始化");
    EnableStartUp();
}

void VirsionController::OnVersionFailure(const std::string& why) {
    Log::Info("版本信息下载失败");
    Log::Warning("version answer: " + why);
    failed_ = true;
    ShowAlert(true);
    InstallRerunHook();
    // The sign-in panel stays reachable: the next sign-in checks again.
    if (MenuUIManager* menu = MenuUIManager::_instance) menu->ShowLoginPanel();
}

Task VirsionController::Rerun(std::function<void()> then) {
    co_await CheckVersion();
    InitSingleton* startUp = singleton.get();
    if (failed_ || !startUp || !startUp->enabled()) co_return;  // failed again, or an update is due
    // The start-up component makes the network root in its first frame.
    co_await WaitUntil([] { return TestLoom::_instance != nullptr; });
    if (then) then();
}

void VirsionController::InstallRerunHook() {
    if (hookInstalled_) return;
    hookInstalled_ = true;
    Handle<VirsionController> self(this);
    ConnectionHooks::rerunVersionCheck.Set([self](std::function<void()> then) -> bool {
        VirsionController* vc = self.get();
        if (!vc || !failed_) return false;
        if (vc->checking_) return true;  // already running again
        Log::Info("version check failed before; checking again");
        failed_ = false;
        vc->ShowAlert(false);
        ischecked = false;
        vc->_continue = true;
        vc->StartCoroutine(vc->Rerun(std::move(then)));
        return true;
    });
}

}  // namespace mj
