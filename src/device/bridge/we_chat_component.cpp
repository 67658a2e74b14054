#include "device/bridge/we_chat_component.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "connection/socket/test_loom.h"
#include "platform/core/game_object.h"
#include "platform/net/http_client.h"
#include "platform/core/log.h"
#include "platform/data/settings.h"
#include "platform/net/url.h"

namespace mj {

namespace {

bool StartsWithNoCase(const std::string& s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    }
    return true;
}

// `text` with every occurrence of each value (plain and percent-encoded) replaced by "***".
std::string Scrub(std::string text, std::initializer_list<const std::string*> values) {
    for (const std::string* v : values) {
        if (!v || v->empty()) continue;
        for (const std::string& form : {*v, PercentEncode(*v)}) {
            for (std::size_t at = text.find(form); at != std::string::npos; at = text.find(form, at + 3)) {
                text.replace(at, form.size(), "***");
            }
        }
    }
    return text;
}

// The answer's "errcode" as an error text when it signals a failure.
std::optional<std::string> ErrorCode(const nlohmann::json& tree) {
    auto it = tree.find("errcode");
    if (it == tree.end()) return std::nullopt;
    if (it->is_number_integer()) {
        if (it->get<long long>() == 0) return std::nullopt;
        return "errcode " + std::to_string(it->get<long long>());
    }
    return std::string("errcode");
}

Result<nlohmann::json> ReadObject(const std::string& body) {
    auto tree = wire::ParseTree(body);
    if (!tree) return Error{"the answer is not JSON"};
    if (!tree.value().is_object()) return Error{"the answer is not a JSON object"};
    return std::move(tree).value();
}

// A member that is a text, or a number written as decimal text; empty otherwise.
std::string TextMember(const nlohmann::json& tree, const char* name) {
    auto it = tree.find(name);
    if (it == tree.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<long long>());
    if (it->is_number_unsigned()) return std::to_string(it->get<unsigned long long>());
    return {};
}

std::string ApiHost() {
    std::string host = Settings::GetString("wechat.apiHost");
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host;
}

}  // namespace

Result<WeChatData> ReadWeChatToken(const std::string& body) {
    auto tree = ReadObject(body);
    if (!tree) return Error{tree.error()};
    if (auto code = ErrorCode(tree.value())) return Error{*code};
    WeChatData data;
    data.access_token = TextMember(tree.value(), "access_token");
    data.expires_in = TextMember(tree.value(), "expires_in");
    data.refresh_token = TextMember(tree.value(), "refresh_token");
    data.openid = TextMember(tree.value(), "openid");
    data.scope = TextMember(tree.value(), "scope");
    if (data.access_token.empty()) return Error{"no access_token in the answer"};
    if (data.openid.empty()) return Error{"no openid in the answer"};
    return data;
}

Result<WeChatUserData> ReadWeChatUser(const std::string& body) {
    auto tree = ReadObject(body);
    if (!tree) return Error{tree.error()};
    if (auto code = ErrorCode(tree.value())) return Error{*code};
    auto user = wire::ParseLenient<WeChatUserData>(tree.value());
    if (!user) return Error{"a member has the wrong type"};
    if (user.value().openid.empty()) return Error{"no openid in the answer"};
    return std::move(user).value();
}

// ---- component ----

void WeChatComponent::Awake() {
    WXAppID = Settings::GetString("wechat.appId");
    WXAppSecret = Settings::GetString("wechat.appSecret");
    RegisterMethod("LogonCallback", [this](const std::string& s) { LogonCallback(s); });
    RegisterMethod("WechatPayCallback", [this](const std::string& s) { WechatPayCallback(s); });
    RegisterMethod("ShareWebPage_Callback", [this](const std::string& s) { ShareWebPage_Callback(s); });
    RegisterMethod("ShareImage_Callback", [this](const std::string& s) { ShareImage_Callback(s); });
}

void WeChatComponent::Start() {
    if (gameObject() && !gameObject()->parent()) gameObject()->DontDestroyOnLoad();
    javaActive = HostActivity::Current();
    isRegisterToWechat = javaActive != nullptr;
}

Result<HostValue> WeChatComponent::Call(const std::string& method, std::vector<HostArg> args) {
    if (!javaActive) {
        Log::Error(method + " failed: no host activity");
        return Error{"no host activity"};
    }
    auto result = javaActive->Call(method, std::move(args));
    if (!result) Log::Error(method + " failed: " + result.error());
    return result;
}

Result<bool> WeChatComponent::IsWechatInstalled() {
    auto result = Call("IsWechatInstalled", {});
    if (!result) return Error{result.error()};
    const bool* installed = std::get_if<bool>(&result.value());
    if (!installed) return Error{"IsWechatInstalled returned no flag"};
    return *installed;
}

Status WeChatComponent::WeChatLogon(const std::string& state) {
    auto r = Call("LoginWechat", {WXAppID, state, WeChatCallObjName, std::string("LogonCallback")});
    if (!r) return Error{r.error()};
    return {};
}

Status WeChatComponent::WeChatPay(const std::string& appid, const std::string& mchid, const std::string& prepayid,
                                  const std::string& noncestr, const std::string& timestamp, const std::string& sign) {
    auto r = Call("WeChatPayReq", {appid, mchid, prepayid, noncestr, timestamp, sign, WeChatCallObjName,
                                   std::string("WechatPayCallback")});
    if (!r) return Error{r.error()};
    return {};
}

Status WeChatComponent::WeChatShare_WebPage(int scene, const std::string& url, const std::string& title,
                                            const std::string& content, const Bytes& thumb) {
    auto r = Call("WXShareWebPage", {static_cast<std::int32_t>(scene), url, title, content, thumb, WeChatCallObjName,
                                     std::string("ShareWebPage_Callback")});
    if (!r) return Error{r.error()};
    return {};
}

Status WeChatComponent::WeChatShare_Image(int scene, const Bytes& imgData, const Bytes& thumbData) {
    auto r = Call("WXShareImage", {static_cast<std::int32_t>(scene), imgData, thumbData, WeChatCallObjName,
                                   std::string("ShareImage_Callback")});
    if (!r) return Error{r.error()};
    return {};
}

// ---- callbacks ----

void WeChatComponent::LogonCallback(const std::string& str) {
    if (str == kRefused || str == kCancelled) {
        Log::Info("微信登录," + str);
        weChatLogonCallback.Invoke(std::nullopt);
        return;
    }
    // Any other text is the one-time code: it is never logged.
    if (str.empty()) {
        Log::Warning("微信登录,授权码为空");
        return;
    }
    Log::Info("微信登录,用户已授权");
    if (WXAppID.empty() || WXAppSecret.empty()) {
        Log::Error("微信登录请求令牌失败:wechat.appId or wechat.appSecret is not set");
        return;
    }
    StartCoroutine(GetWeChatUserData(WXAppID, WXAppSecret, str));
}

Task WeChatComponent::GetWeChatUserData(std::string appid, std::string secret, std::string code) {
    const std::string host = ApiHost();
    // The secret and the code travel in the query: never over plain HTTP.
    if (!StartsWithNoCase(host, "https://")) {
        Log::Error("微信登录请求令牌失败:wechat.apiHost is not an https address");
        co_return;
    }
    auto tokenRequest = HttpClient::GetAsync(host + "/sns/oauth2/access_token?appid=" + PercentEncode(appid) +
                                             "&secret=" + PercentEncode(secret) + "&code=" + PercentEncode(code) +
                                             "&grant_type=authorization_code");
    co_await tokenRequest->Wait();
    if (!tokenRequest->ok()) {
        Log::Error("微信登录请求令牌失败:" + Scrub(tokenRequest->error(), {&secret, &code}));
        co_return;
    }
    auto token = ReadWeChatToken(tokenRequest->text());
    if (!token) {
        Log::Error("微信登录请求令牌失败:" + token.error());
        co_return;
    }
    Log::Info("微信登录请求令牌成功");

    const std::string& accessToken = token.value().access_token;
    const std::string& openid = token.value().openid;
    auto userRequest = HttpClient::GetAsync(host + "/sns/userinfo?access_token=" + PercentEncode(accessToken) +
                                            "&openid=" + PercentEncode(openid));
    co_await userRequest->Wait();
    if (!userRequest->ok()) {
        Log::Error("向微信请求用户公开的信息,出现异常:" +
                   Scrub(userRequest->error(), {&accessToken, &openid, &secret, &code}));
        co_return;
    }
    const std::string body = userRequest->text();
    auto user = ReadWeChatUser(body);
    if (!user) {
        Log::Error("error:用户信息反序列化异常:" + user.error());
        co_return;
    }
    Log::Info("用户信息获取成功:" + RedactForLog(body));
    Log::Info("openid:***;nickname:" + user.value().nickname);
    weChatLogonCallback.Invoke(std::optional<WeChatUserData>(std::move(user).value()));
}

void WeChatComponent::WechatPayCallback(const std::string& retCode) {
    int code = 0;
    auto [end, err] = std::from_chars(retCode.data(), retCode.data() + retCode.size(), code);
    if (retCode.empty() || err != std::errc{} || end != retCode.data() + retCode.size()) return;
    if (code == 0) {
        Log::Info("支付成功");
    } else if (code == -1) {
        Log::Info("支付失败");
    } else if (code == -2) {
        Log::Info("支付取消");
    }
    weChatPayCallback.Invoke(code);
}

void WeChatComponent::ShareWebPage_Callback(const std::string& code) {
    if (code == "ERR_OK") {
        Log::Info("wx:网页分享成功");
    } else if (code == "ERR_AUTH_DENIED" || code == "ERR_USER_CANCEL") {
        Log::Info("wx:用户取消分享网页");
    }
    weChatShareWebPageCallback.Invoke(code);
}

void WeChatComponent::ShareImage_Callback(const std::string& code) {
    if (code == "ERR_OK") {
        Log::Info("分享成功");
    } else if (code == "ERR_AUTH_DENIED" || code == "ERR_USER_CANCEL") {
        Log::Info("用户取消分享");
    }
    weChatShareImageCallback.Invoke(code);
}

// ---- phone-maker probes ----

bool WeChatComponent::ISHarmony() {
    Log::Info("111");
    auto activity = HostActivity::Current();
    auto brand = activity ? activity->CallStatic("com.huawei.system.BuildEx", "getOsBrand")
                          : Result<HostValue>(Error{"no host activity"});
    const std::string* text = brand ? std::get_if<std::string>(&brand.value()) : nullptr;
    if (!text) {
        Log::Info("GetSys catch");
        return false;
    }
    Log::Info("osBrand" + *text);
    std::string lower = *text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower == "harmony";
}

std::string WeChatComponent::GetHarmonyVersion() {
    Log::Info("222");
    auto activity = HostActivity::Current();
    if (!activity) return {};
    auto value = activity->CallStatic("android.os.SystemProperties", "get",
                                      {std::string("hw_sc.build.platform.version"), std::string()});
    const std::string* text = value ? std::get_if<std::string>(&value.value()) : nullptr;
    if (!text) return {};
    Log::Info("version" + *text);
    return *text;
}

}  // namespace mj
