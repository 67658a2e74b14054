// WeChat sign-in: the button, the OAuth exchange against a loopback HTTPS server, the profile sent to the game server, the SDK callbacks and log redaction.
#include <optional>

#include "device/bridge/we_chat_component.h"
#include "device/bridge/we_chat_fuc.h"
#include "device/device_fixture.h"
#include "platform/ui/selectable.h"
#include "support/http_server.h"
#include "support/test_ca.h"

namespace mj::test {
namespace {

const TestCa& Ca() {
    static TestCa* ca = new TestCa();
    return *ca;
}

constexpr const char* kAppId = "wx0123456789abcdef";
constexpr const char* kSecret = "5ec2e7a1b3c4d5e6f708192a3b4c5d6e";
constexpr const char* kCode = "061AbcDefCodeXyz";
constexpr const char* kAccessToken = "ACCESS_tok_9f8e7d";
constexpr const char* kOpenid = "oPENID_5566";
constexpr const char* kUnionid = "uNIONID_7788";

std::string TokenAnswer() {
    return std::string(R"({"access_token":")") + kAccessToken +
           R"(","expires_in":7200,"refresh_token":"REFRESH_1","openid":")" + kOpenid +
           R"(","scope":"snsapi_userinfo","unionid":")" + kUnionid + R"("})";
}

std::string ProfileAnswer() {
    return std::string(R"({"openid":")") + kOpenid +
           R"(","nickname":"张三","sex":2,"language":"zh_CN","city":"Handan","province":"Hebei","country":"CN",)"
           R"("headimgurl":"https://thirdwx.example/h/1","privilege":[],"unionid":")" +
           kUnionid + R"("})";
}

class SignIn : public DeviceTest {
protected:
    SignIn() {
        api = TestHttpServer::Https(Ca());
        HttpClient::SetDefaultCaFile(Ca().caFile());
        Settings::Set("wechat.apiHost", api->Url(""));
        Settings::Set("wechat.appId", kAppId);
        Settings::Set("wechat.appSecret", kSecret);
        GameObject* o = GameObject::Create(WeChatComponent::kObjectName);
        wc = o->AddComponent<WeChatComponent>();
        wc->weChatLogonCallback.AddListener([this](const std::optional<WeChatUserData>& user) {
            ++logons;
            lastUser = user;
        });
        h.Frames(1);
    }

    // Sends the code as the activity does and waits until the exchange has ended.
    void Exchange(const std::string& code = kCode) {
        Callback(WeChatComponent::kObjectName, "LogonCallback", code);
        ASSERT_TRUE(Await([&] {
            return logons > 0 || h.log().Contains("失败:") || h.log().Contains("异常:") || h.log().Contains("异常,");
        }));
        h.Frames(1);
    }

    // None of the sign-in's secrets is in any log line.
    void ExpectNoSecretsLogged() {
        const std::string all = h.log().Joined();
        for (const char* secret : {kSecret, kCode, kAccessToken, kOpenid, kUnionid}) {
            EXPECT_EQ(all.find(secret), std::string::npos) << secret << " is in the log:\n" << all;
        }
    }

    std::unique_ptr<TestHttpServer> api;
    WeChatComponent* wc = nullptr;
    int logons = 0;
    std::optional<WeChatUserData> lastUser;
};

TEST_F(SignIn, TheCodeIsExchangedForATokenAndTheProfile) {
    api->ServeText("/sns/oauth2/access_token", TokenAnswer());
    api->ServeText("/sns/userinfo", ProfileAnswer());
    Exchange();
    ASSERT_EQ(logons, 1);
    ASSERT_TRUE(lastUser);
    EXPECT_EQ(lastUser->openid, kOpenid);
    EXPECT_EQ(lastUser->nickname, "张三");
    EXPECT_EQ(lastUser->sex, 2);
    EXPECT_EQ(lastUser->unionid, kUnionid);

    auto token = api->RequestsTo("/sns/oauth2/access_token");
    ASSERT_EQ(token.size(), 1u);
    EXPECT_EQ(token[0].Param("appid"), kAppId);
    EXPECT_EQ(token[0].Param("secret"), kSecret);
    EXPECT_EQ(token[0].Param("code"), kCode);
    EXPECT_EQ(token[0].Param("grant_type"), "authorization_code");
    auto user = api->RequestsTo("/sns/userinfo");
    ASSERT_EQ(user.size(), 1u);
    EXPECT_EQ(user[0].query, std::string("access_token=") + kAccessToken + "&openid=" + kOpenid);

    EXPECT_TRUE(InOrder(h.log().Lines(), {"微信登录,用户已授权", "微信登录请求令牌成功", "openid:***;nickname:张三"}));
    EXPECT_TRUE(h.log().Contains("用户信息获取成功:"));
    ExpectNoSecretsLogged();
}

TEST_F(SignIn, ABadTokenAnswerStopsTheExchangeAndSendsNothing) {
    struct Case {
        std::string what;
        int status;
        std::string body;
        std::string log;
    };
    const std::vector<Case> cases = {
        {"expired code", 200, R"({"errcode":40029,"errmsg":"invalid code"})", "微信登录请求令牌失败:errcode 40029"},
        {"no openid", 200, std::string(R"({"access_token":")") + kAccessToken + R"(","expires_in":7200})",
         "微信登录请求令牌失败:no openid in the answer"},
        {"no access token", 200, std::string(R"({"openid":")") + kOpenid + R"("})",
         "微信登录请求令牌失败:no access_token in the answer"},
        {"errcode beside a token", 200,
         std::string(R"({"errcode":"x","access_token":"a","openid":")") + kOpenid + R"("})",
         "微信登录请求令牌失败:errcode"},
        {"not JSON", 200, "<html>busy</html>", "微信登录请求令牌失败:the answer is not JSON"},
        {"server error", 500, "oops", "微信登录请求令牌失败:HTTP error 500"},
    };
    AddLoom();
    auto* fuc = GameObject::Create("WeChatBtn")->AddComponent<WeChatFuc>();
    h.Frames(1);
    ASSERT_TRUE(fuc->weChatComponent);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.log().Clear();
        api->Serve("/sns/oauth2/access_token", HttpRoute{c.status, c.body});
        api->ServeText("/sns/userinfo", ProfileAnswer());
        Exchange();
        EXPECT_TRUE(h.log().Contains(c.log)) << h.log().Joined();
        EXPECT_FALSE(h.log().Contains("微信登录请求令牌成功"));
        EXPECT_EQ(logons, 0);
        ExpectNoSecretsLogged();
    }
    EXPECT_TRUE(api->RequestsTo("/sns/userinfo").empty());
    h.Frames(3);
    EXPECT_EQ(server.connectionCount(), 0);
}

TEST_F(SignIn, ABadProfileAnswerStopsBeforeTheHandOver) {
    api->ServeText("/sns/oauth2/access_token", TokenAnswer());
    struct Case {
        std::string body;
        std::string log;
    };
    for (const Case& c : std::vector<Case>{
             {R"({"errcode":40003,"errmsg":"invalid openid"})", "error:用户信息反序列化异常:errcode 40003"},
             {R"({"nickname":"x"})", "error:用户信息反序列化异常:no openid in the answer"},
             {R"({"openid":"o","sex":"2"})", "error:用户信息反序列化异常:a member has the wrong type"},
             {"[]", "error:用户信息反序列化异常:the answer is not a JSON object"}}) {
        SCOPED_TRACE(c.body);
        h.log().Clear();
        api->ServeText("/sns/userinfo", c.body);
        Exchange();
        EXPECT_TRUE(h.log().Contains(c.log)) << h.log().Joined();
        EXPECT_EQ(logons, 0);
        ExpectNoSecretsLogged();
    }
}

TEST_F(SignIn, AnUnreachableApiHostIsLoggedWithoutTheQuery) {
    Settings::Set("wechat.apiHost", "https://127.0.0.1:1");
    Exchange();
    EXPECT_TRUE(h.log().Contains("微信登录请求令牌失败:"));
    EXPECT_EQ(logons, 0);
    ExpectNoSecretsLogged();
}

TEST_F(SignIn, TheSecretNeverGoesOverPlainHttp) {
    TestHttpServer plain;
    plain.ServeText("/sns/oauth2/access_token", TokenAnswer());
    Settings::Set("wechat.apiHost", plain.Url(""));
    Exchange();
    EXPECT_TRUE(h.log().Contains("微信登录请求令牌失败:wechat.apiHost is not an https address"));
    EXPECT_TRUE(plain.Requests().empty());
}

TEST_F(SignIn, RefusalRaisesTheListenersWithNoUserAndStartsNoRequest) {
    auto* fuc = GameObject::Create("WeChatBtn")->AddComponent<WeChatFuc>();
    h.Frames(1);
    for (const char* text : {"用户拒绝授权", "用户取消授权"}) {
        SCOPED_TRACE(text);
        h.log().Clear();
        Callback(WeChatComponent::kObjectName, "LogonCallback", text);
        EXPECT_TRUE(h.log().Contains(std::string("微信登录,") + text));
        EXPECT_TRUE(h.log().Contains("取消登录!"));
    }
    EXPECT_EQ(logons, 2);
    EXPECT_FALSE(lastUser);
    Callback(WeChatComponent::kObjectName, "LogonCallback", "");
    EXPECT_EQ(logons, 2);
    h.Frames(3);
    EXPECT_TRUE(api->Requests().empty());
    (void)fuc;
}

TEST_F(SignIn, WithoutTheAppSettingsNoRequestIsMade) {
    DestroyImmediate(wc->gameObject());
    Settings::Set("wechat.appSecret", "");
    wc = GameObject::Create(WeChatComponent::kObjectName)->AddComponent<WeChatComponent>();
    h.Frames(1);
    Callback(WeChatComponent::kObjectName, "LogonCallback", kCode);
    h.Frames(3);
    EXPECT_TRUE(api->Requests().empty());
    EXPECT_TRUE(h.log().Contains("wechat.appSecret is not set"));
}

TEST_F(SignIn, TheButtonSignsInOnlyWithTheAgreementAndWeChat) {
    auto* fuc = GameObject::Create("WeChatBtn")->AddComponent<WeChatFuc>();
    auto* agree = GameObject::Create("Agree")->AddComponent<Toggle>();
    fuc->agreeToggle = agree;
    h.Frames(1);

    fuc->Login();  // agreement off: not even the installed check
    EXPECT_TRUE(host->Journal().empty());

    agree->SetIsOn(true);
    fuc->Login();
    EXPECT_EQ(host->JournalText(), std::vector<std::string>{"IsWechatInstalled()"});
    EXPECT_TRUE(h.log().Contains("未安装微信!"));

    host->ClearJournal();
    host->SetWeChatInstalled(true);
    fuc->Login();
    EXPECT_EQ(host->JournalText(),
              (std::vector<std::string>{"IsWechatInstalled()",
                                        R"(LoginWechat("wx0123456789abcdef", "mq", "WeChatComponent", "LogonCallback"))"}));
}

TEST_F(SignIn, TheComponentKeepsTheActivityItReadAtStart) {
    auto first = host;
    HostActivity::ResetForTests();
    EXPECT_EQ(wc->javaActive, first);
    EXPECT_TRUE(wc->isRegisterToWechat);
    (void)wc->IsWechatInstalled();
    EXPECT_EQ(first->JournalText(), std::vector<std::string>{"IsWechatInstalled()"});
    EXPECT_TRUE(HostActivity::Current()->Journal().empty());
}

// The whole way: button, code, HTTPS exchange, profile, "responseWeixinLogin" on the socket.
TEST_F(SignIn, TheSignInEndsAsAProfileLineOnTheGameServer) {
    api->ServeText("/sns/oauth2/access_token", TokenAnswer());
    api->ServeText("/sns/userinfo", ProfileAnswer());
    AddLoom();
    auto* fuc = GameObject::Create("WeChatBtn")->AddComponent<WeChatFuc>();
    auto* agree = GameObject::Create("Agree")->AddComponent<Toggle>();
    agree->SetIsOn(true);
    fuc->agreeToggle = agree;
    host->SetWeChatInstalled(true);
    h.Frames(1);

    fuc->Login();
    host->InjectCallback(WeChatComponent::kObjectName, "LogonCallback", kCode);
    ASSERT_TRUE(Await([&] { return server.Lines().size() == 1; }));
    EXPECT_EQ(server.Lines()[0],
              std::string(R"({"method":"responseWeixinLogin","directTo":"main","weixin":{"openid":")") + kOpenid +
                  R"(","nickname":"\u5F20\u4E09","sex":2,"language":null,"city":"Handan","province":"Hebei",)"
                  R"("country":"CN","headimgurl":"https://thirdwx.example/h/1","privilege":[],"unionid":")" +
                  kUnionid + R"("}})");
    ExpectNoSecretsLogged();
}

TEST_F(SignIn, TheListenerIsRemovedWhenTheButtonGoes) {
    api->ServeText("/sns/oauth2/access_token", TokenAnswer());
    api->ServeText("/sns/userinfo", ProfileAnswer());
    auto* fuc = GameObject::Create("WeChatBtn")->AddComponent<WeChatFuc>();
    h.Frames(1);
    EXPECT_EQ(wc->weChatLogonCallback.listenerCount(), 2);
    DestroyImmediate(fuc->gameObject());
    EXPECT_EQ(wc->weChatLogonCallback.listenerCount(), 1);
    Exchange();
    EXPECT_EQ(logons, 1);
}

// ---- SDK result callbacks ----

TEST_F(SignIn, ShareResultsAreLoggedByCodeAndAlwaysRaised) {
    std::vector<std::string> webPage, image;
    wc->weChatShareWebPageCallback.AddListener([&](const std::string& c) { webPage.push_back(c); });
    wc->weChatShareImageCallback.AddListener([&](const std::string& c) { image.push_back(c); });
    struct Case {
        std::string code, webLog, imageLog;
    };
    const std::vector<Case> cases = {
        {"ERR_OK", "wx:网页分享成功", "分享成功"},
        {"ERR_AUTH_DENIED", "wx:用户取消分享网页", "用户取消分享"},
        {"ERR_USER_CANCEL", "wx:用户取消分享网页", "用户取消分享"},
        {"ERR_SENT_FAILED", "", ""},
    };
    std::vector<std::string> codes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        codes.push_back(c.code);
        h.log().Clear();
        Callback(WeChatComponent::kObjectName, "ShareWebPage_Callback", c.code);
        EXPECT_EQ(h.log().Lines(), c.webLog.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.webLog});
        h.log().Clear();
        Callback(WeChatComponent::kObjectName, "ShareImage_Callback", c.code);
        EXPECT_EQ(h.log().Lines(),
                  c.imageLog.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.imageLog});
    }
    EXPECT_EQ(webPage, codes);
    EXPECT_EQ(image, codes);
}

TEST_F(SignIn, PayResultsAreReadAsNumbers) {
    std::vector<int> results;
    wc->weChatPayCallback.AddListener([&](int r) { results.push_back(r); });
    struct Case {
        std::string text, log;
    };
    for (const Case& c : std::vector<Case>{{"0", "支付成功"}, {"-1", "支付失败"}, {"-2", "支付取消"}, {"5", ""}}) {
        SCOPED_TRACE(c.text);
        h.log().Clear();
        Callback(WeChatComponent::kObjectName, "WechatPayCallback", c.text);
        EXPECT_EQ(h.log().Lines(), c.log.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.log});
    }
    for (const char* junk : {"", "ok", "1x", " 0"}) Callback(WeChatComponent::kObjectName, "WechatPayCallback", junk);
    EXPECT_EQ(results, (std::vector<int>{0, -1, -2, 5}));
}

TEST_F(SignIn, TheProbesFindNoHarmonyPhoneOnTheDesktop) {
    auto* fuc = GameObject::Create("WeChatBtn")->AddComponent<WeChatFuc>();
    h.Frames(1);
    fuc->Click0();
    fuc->Click1();
    EXPECT_TRUE(InOrder(h.log().Lines(), {"111", "GetSys catch", "False", "222", ""}));
}

TEST(WeChatAnswers, TheTokenAnswerTakesTextsAndNumbers) {
    auto data = ReadWeChatToken(TokenAnswer());
    ASSERT_TRUE(data) << data.error();
    EXPECT_EQ(data.value().access_token, kAccessToken);
    EXPECT_EQ(data.value().expires_in, "7200");
    EXPECT_EQ(data.value().refresh_token, "REFRESH_1");
    EXPECT_EQ(data.value().openid, kOpenid);
    EXPECT_EQ(data.value().scope, "snsapi_userinfo");
    EXPECT_TRUE(ReadWeChatToken(R"({"errcode":0,"access_token":"a","openid":"o"})"));
}

TEST(WeChatAnswers, TheProfileIsWrittenBackInItsMemberOrder) {
    auto user = ReadWeChatUser(ProfileAnswer());
    ASSERT_TRUE(user) << user.error();
    EXPECT_EQ(wire::Write(user.value()),
              std::string(R"({"openid":")") + kOpenid +
                  R"(","nickname":"\u5F20\u4E09","sex":2,"province":"Hebei","city":"Handan","country":"CN",)"
                  R"("headimgurl":"https://thirdwx.example/h/1","privilege":[],"unionid":")" +
                  kUnionid + R"("})");
}

}  // namespace
}  // namespace mj::test
