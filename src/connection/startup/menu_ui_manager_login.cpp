// The sign-in paths of the lobby controller: account, WeChat, automatic re-login from the saved login.
#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>

#include "connection/signin/cookie_helper.h"
#include "connection/socket/hooks.h"
#include "connection/records/login_records.h"
#include "connection/startup/menu_ui_manager.h"
#include "connection/popups/popup_message.h"
#include "connection/startup/scene_loader.h"
#include "connection/socket/test_loom.h"
#include "platform/core/application.h"
#include "platform/data/crypto.h"
#include "platform/core/log.h"
#include "platform/net/network.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/data/wire.h"
#include "shared/online_game_info.h"

namespace mj {

namespace {

constexpr const char* kNoNetwork = "当前网络不可用，请检查网络";

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

bool NetworkReachable() { return Network::Reachability() != NetworkReachability::NotReachable; }

// The socket client for sign-in path `path`. Without one (the start-up has not
// made the network root, e.g. after a failed version check) the attempt is
// logged, nothing is sent, and a due version check runs again with `retry` to
// follow once the network root is up.
TestLoom* SocketClientFor(const char* path, std::function<void()> retry) {
    if (TestLoom* loom = TestLoom::_instance) return loom;
    if (ConnectionHooks::rerunVersionCheck.CallIfSet(std::move(retry))) {
        Log::Warning(std::string(path) + ": no connection yet; checking the version again first");
    } else {
        Log::Warning(std::string(path) + ": no connection yet; nothing sent");
    }
    return nullptr;
}

void ShowConnectPopup() {
    if (PopupMessage* popup = PopupMessage::_instance) popup->ShowConnectPopPanel();
}

void ShowMask() {
    if (MenuUIManager* menu = MenuUIManager::_instance) menu->ShowMaskPanel();
}

bool OnPhone() {
    RuntimePlatform p = Application::platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

}  // namespace

// ---- time text and hash ----

std::string MenuUIManager::TimeStampOf(const std::tm& wall, double fraction) {
    std::int64_t days = DaysFromCivil(static_cast<std::int64_t>(wall.tm_year) + 1900,
                                      static_cast<unsigned>(wall.tm_mon + 1), static_cast<unsigned>(wall.tm_mday));
    // Both ends are wall-clock values: 1970-01-01 08:00:00 is 28800 s into day 0.
    std::int64_t seconds = days * 86400 + wall.tm_hour * 3600 + wall.tm_min * 60 + wall.tm_sec - 8 * 3600;
    if (fraction > 0.5 || (fraction == 0.5 && (seconds % 2 != 0))) ++seconds;
    return std::to_string(seconds);
}

std::string MenuUIManager::TimeStamp() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    auto whole = std::chrono::system_clock::from_time_t(t);
    if (whole > now) {  // to_time_t may round up
        --t;
        whole = std::chrono::system_clock::from_time_t(t);
    }
    double fraction = std::chrono::duration<double>(now - whole).count();
    std::tm local{};
    localtime_r(&t, &local);
    return TimeStampOf(local, fraction);
}

std::string MenuUIManager::LoginHash(const std::string& user, const std::string& time, const std::string& password) {
    return Md5HexUpper(user + time + password);
}

std::string MenuUIManager::TypedUserName() const {
    if (InputField* field = usernameField.get()) return field->text();
    if (Text* text = username.get()) return text->text();
    return {};
}

std::string MenuUIManager::TypedPassword() const {
    if (InputField* field = passsword.get()) return field->text();
    return {};
}

// ---- sign-in paths ----

void MenuUIManager::ClickLogin() {
    Log::Info("点击登陆");
    TestLoom* loom = SocketClientFor("ClickLogin", [] { ClickLogin(); });
    if (!loom) return;
    loom->CloseConnect();
    if (!NetworkReachable()) {
        Log::Error(kNoNetwork);
        return;
    }
    loom->ConnectToServer();
    MenuUIManager* menu = _instance;
    std::string user = menu ? menu->TypedUserName() : std::string();
    if (user.empty()) {
        Log::Error("username为空！！！");
        return;
    }
    Log::Info("DeleteCookie");
    CookieHelper::DeleteCookie();
    std::string t = TimeStamp();
    std::string hash = LoginHash(user, t, menu->TypedPassword());
    ShowConnectPopup();
    loom->Login(user, hash, t);
    Log::Info("uid:" + user);
    Log::Info("timeStamp:" + t);
    ShowMask();
    OnlineGameInfo::finalstr = hash;
    OnlineGameInfo::timestamp = t;
    CookieHelper::SaveCookie(user);
}

void MenuUIManager::WeixinLogin(const std::string& uid, const std::string& pass) {
    Log::Info("微信登陆");
    TestLoom* loom = SocketClientFor("WeixinLogin", [uid, pass] { WeixinLogin(uid, pass); });
    if (!loom) return;
    loom->CloseConnect();
    if (!NetworkReachable()) {
        Log::Error(kNoNetwork);
        return;
    }
    Log::Info("执行微信login");
    loom->ConnectToServer();
    Log::Info(std::string("cookie:") + (CookieHelper::HasCookie() ? "True" : "False"));
    std::string t = TimeStamp();
    std::string hash = LoginHash(uid, t, pass);
    ShowConnectPopup();
    loom->Login(uid, hash, t);
    ShowMask();
    OnlineGameInfo::finalstr = hash;
    OnlineGameInfo::timestamp = t;
    CookieHelper::SaveCookie(uid);
}

void MenuUIManager::AutoLogin() {
    if (!NetworkReachable()) return;
    TestLoom* loom = SocketClientFor("AutoLogin", [] { AutoLogin(); });
    if (!loom) return;
    loom->CloseConnect();
    std::optional<SavedLogin> saved = CookieHelper::Saved();
    if (!saved) {
        Log::Info("no finalStr and TimeStamp: cant auto login!!!!!!!!!");
        SceneLoader::LoadLobby();
        return;
    }
    ShowConnectPopup();
    loom->ConnectToServer();
    if (OnPhone()) {
        OnlineGameInfo::finalstr = saved->finalStr;
        OnlineGameInfo::timestamp = saved->timeStamp;
    }
    loom->Login(saved->username, saved->finalStr, saved->timeStamp);
}

void MenuUIManager::Reconnect() {
    TestLoom* loom = SocketClientFor("Reconnect", [] { Reconnect(); });
    if (!loom) return;
    ShowConnectPopup();
    loom->ConnectToServer();
    loom->Login(std::to_string(OnlineGameInfo::uid.load()), OnlineGameInfo::finalstr.get(),
                OnlineGameInfo::timestamp.get());
}

void MenuUIManager::WindowsAutoLogin() {
    if (Application::platform() != RuntimePlatform::WindowsPlayer) return;
    TestLoom* loom = SocketClientFor("WindowsAutoLogin", [] { WindowsAutoLogin(); });
    if (!loom) return;
    loom->ConnectToServer();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16] = {};
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    responseWeixinLogin request;
    request.weixin.openid = std::string(text);
    loom->SocketSendMessage(wire::Line(request));
    Log::Info("WindowsAutoLogin: responseWeixinLogin sent");
}

}  // namespace mj
