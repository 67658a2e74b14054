// WeChatComponent: the WeChat SDK through the host activity (sign-in, pay, shares) and the OAuth exchange for the player's public profile.
//
// Sign-in: LoginWechat → the activity answers LogonCallback with the one-time
// code → an HTTPS GET of the access token, then of the profile, at the API
// host (setting "wechat.apiHost") → the logon listeners get the profile.
// Neither the application secret, the code, the access token, the openid nor
// the unionid is ever logged. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/files.h"
#include "platform/host/host_activity.h"
#include "platform/core/result.h"
#include "platform/core/task.h"
#include "platform/ui/ui_event.h"
#include "platform/data/wire.h"

namespace mj {

// The OAuth token answer.
struct WeChatData {
    std::string access_token;
    std::string expires_in;
    std::string refresh_token;
    std::string openid;
    std::string scope;
};

// The player's public WeChat profile, written back to JSON in this member order.
struct WeChatUserData {
    std::string openid;
    std::string nickname;
    int sex = 0;
    std::string province;
    std::string city;
    std::string country;
    std::string headimgurl;
    std::vector<std::string> privilege;
    std::string unionid;
    MJ_WIRE(WeChatUserData, openid, nickname, sex, province, city, country, headimgurl, privilege, unionid)
};

// Reads a token answer: texts or numbers by member name. An answer with an
// "errcode", or without an access token or an openid, is an error whose text
// carries the errcode at most.
Result<WeChatData> ReadWeChatToken(const std::string& body);
// Reads a profile answer; an "errcode" or a missing openid is an error.
Result<WeChatUserData> ReadWeChatUser(const std::string& body);

class WeChatComponent : public Component {
public:
    static constexpr const char* kObjectName = "WeChatComponent";
    static constexpr const char* kRefused = "用户拒绝授权";
    static constexpr const char* kCancelled = "用户取消授权";

    std::string WXAppID;      // setting "wechat.appId"
    std::string WXAppSecret;  // setting "wechat.appSecret" (secret)
    bool isRegisterToWechat = false;
    std::shared_ptr<HostActivity> javaActive;  // the activity, read once at start
    std::string javaClassStr = "mj.host.HostPlayer";
    std::string javaActiveStr = "currentActivity";
    std::string WeChatCallObjName = kObjectName;

    // Listeners: the profile (none when the player refused), share results, pay results.
    UiEvent<const std::optional<WeChatUserData>&> weChatLogonCallback;
    UiEvent<const std::string&> weChatShareTextCallback;
    UiEvent<const std::string&> weChatShareImageCallback;
    UiEvent<const std::string&> weChatShareWebPageCallback;
    UiEvent<int> weChatPayCallback;

    void Awake() override;
    void Start() override;

    // Host activity calls; a failing call is returned (and logged) to the caller.
    Result<bool> IsWechatInstalled();
    Status WeChatLogon(const std::string& state);
    Status WeChatPay(const std::string& appid, const std::string& mchid, const std::string& prepayid,
                     const std::string& noncestr, const std::string& timestamp, const std::string& sign);
    Status WeChatShare_WebPage(int scene, const std::string& url, const std::string& title, const std::string& content,
                               const Bytes& thumb);
    Status WeChatShare_Image(int scene, const Bytes& imgData, const Bytes& thumbData);

    // Callbacks of the activity.
    void LogonCallback(const std::string& str);
    void WechatPayCallback(const std::string& retCode);
    void ShareWebPage_Callback(const std::string& code);
    void ShareImage_Callback(const std::string& code);

    // The token exchange and profile fetch, stepped once per frame.
    Task GetWeChatUserData(std::string appid, std::string secret, std::string code);

    // Phone-maker probes (debug buttons); false and "" where there is no such phone.
    static bool ISHarmony();
    static std::string GetHarmonyVersion();

private:
    Result<HostValue> Call(const std::string& method, std::vector<HostArg> args);
};

}  // namespace mj
