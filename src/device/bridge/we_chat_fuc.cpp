#include "device/bridge/we_chat_fuc.h"

#include <charconv>

#include "connection/startup/virsion_controller.h"
#include "device/bridge/we_chat_plugins.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/net/http_client.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/data/settings.h"
#include "platform/net/url.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"

namespace mj {

namespace {

// A button's integer argument; 0 when it is not one.
int IntArg(const std::string& text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return 0;
    return value;
}

WeChatPlugins* Bridge() {
    WeChatPlugins* plugins = WeChatPlugins::_instance;
    if (!plugins) Log::Warning("WeChatFuc: no sharing bridge");
    return plugins;
}

std::string UidText() { return std::to_string(OnlineGameInfo::uid.load()); }

}  // namespace

void WeChatFuc::Awake() {
    RegisterMethod("Login", [this] { Login(); });
    RegisterMethod("Click0", [this] { Click0(); });
    RegisterMethod("Click1", [this] { Click1(); });
    RegisterMethod("ShareRoomID", [this] { ShareRoomID(); });
    RegisterMethod("CopyRoomID", [this] { CopyRoomID(); });
    RegisterMethod("ShareRoomIDForXL", [this] { ShareRoomIDForXL(); });
    RegisterMethod("CopyShareToCircle", [this] { CopyShareToCircle(); });
    RegisterMethod("ShareToXianliao", [this] { ShareToXianliao(); });
    RegisterMethod("ShareToCircle", [this](const std::string& way) { ShareToCircle(IntArg(way)); });
    RegisterMethod("SaveEndImage", [this] { SaveEndImage(); });
    RegisterMethod("sendWxImageToFriends", [this] { sendWxImageToFriends(); });
    RegisterMethod("ShareToBuyTicket", [this](const std::string& way) { ShareToBuyTicket(IntArg(way)); });
    RegisterMethod("GoToVerifyTicket", [this] { GoToVerifyTicket(); });
    RegisterMethod("BuyTicketUrl", [this] { BuyTicketUrl(); });
    RegisterMethod("GoToETHCreditHistory", [this] { GoToETHCreditHistory(); });
}

void WeChatFuc::Start() {
    if (!signInButton) return;
    if (GameObject* o = GameObject::FindInScene(WeChatComponent::kObjectName)) {
        weChatComponent = o->GetComponent<WeChatComponent>();
    }
    WeChatComponent* wc = weChatComponent.get();
    if (!wc) {
        Log::Warning("WeChatFuc: no WeChatComponent in the scene");
        return;
    }
    Handle<WeChatFuc> self(this);
    logonListener_ = wc->weChatLogonCallback.AddListener([self](const std::optional<WeChatUserData>& user) {
        if (WeChatFuc* f = self.get()) f->WeChatLogonCallback(user);
    });
    wc->weChatShareWebPageCallback.AddListener([self](const std::string& text) {
        if (WeChatFuc* f = self.get()) f->WeChatShareWebPageCallback(text);
    });
    wc->weChatShareImageCallback.AddListener([self](const std::string& text) {
        if (WeChatFuc* f = self.get()) f->WeChatShareImageCallback(text);
    });
}

void WeChatFuc::OnDestroy() {
    if (WeChatComponent* wc = weChatComponent.get(); wc && logonListener_) {
        wc->weChatLogonCallback.RemoveListener(logonListener_);
    }
    logonListener_ = 0;
}

void WeChatFuc::Login() {
    Toggle* agree = agreeToggle.get();
    if (!agree || !agree->isOn()) return;
    WeChatComponent* wc = weChatComponent.get();
    if (!wc) {
        Log::Warning("WeChatFuc: no WeChatComponent; no sign-in");
        return;
    }
    auto installed = wc->IsWechatInstalled();
    if (!installed) return;  // the failed call is logged by the component
    if (!installed.value()) {
        Log::Info("未安装微信!");
        return;
    }
    (void)wc->WeChatLogon("mq");
}

void WeChatFuc::WeChatLogonCallback(const std::optional<WeChatUserData>& user) {
    if (!user) {
        Log::Info("取消登录!");
        return;
    }
    WeChatPlugins* plugins = WeChatPlugins::_instance;
    if (!plugins) {
        Log::Warning("WeChatFuc: no sharing bridge; the profile is not sent");
        return;
    }
    plugins->sendLoginMessage(wire::Write(*user));
}

void WeChatFuc::WeChatShareWebPageCallback(const std::string& /*text*/) {}
void WeChatFuc::WeChatShareImageCallback(const std::string& /*text*/) {}

void WeChatFuc::Click0() { Log::Info(WeChatComponent::ISHarmony() ? "True" : "False"); }
void WeChatFuc::Click1() { Log::Info(WeChatComponent::GetHarmonyVersion()); }

}  // namespace mj

namespace mj {

// ---- invitation texts ----

Result<std::string> WeChatFuc::RoomHead() {
    const int way = OnlineGameInfo::way;
    const int locway = OnlineGameInfo::locway;
    if (way < 0 || way >= static_cast<int>(wayStr.size())) {
        return Error{"rule index out of range: " + std::to_string(way)};
    }
    if (locway < 0 || locway >= static_cast<int>(locStr.size())) {
        return Error{"location index out of range: " + std::to_string(locway)};
    }
    return "房号：[" + std::to_string(OnlineGameInfo::roomcode.load()) + "]，" + wayStr[static_cast<std::size_t>(way)] +
           "，" + locStr[static_cast<std::size_t>(locway)] + "，" + WeChatPlugins::payStr();
}

Result<std::string> WeChatFuc::RoomInviteWithLink() {
    auto head = RoomHead();
    if (!head) return head;
    return head.value() + "，速来剋牌！ —— 远帆游戏。<a href=\"" + ConstInfo::downAppUrlStr.get() + "\">下载</a>";
}

Result<std::string> WeChatFuc::RoomInviteForXianliao() {
    auto head = RoomHead();
    if (!head) return head;
    return head.value() + "，速来剋牌！ —— 远帆游戏。下载地址为：" + ConstInfo::downAppUrlStr.get();
}

Result<std::string> WeChatFuc::RoomInviteForShareSheet() {
    auto head = RoomHead();
    if (!head) return head;
    return head.value() + "，速来剋牌！ —— 青峦遊在線遊戲。下载地址为：" + ConstInfo::downAppUrlStr.get();
}

std::string WeChatFuc::DownloadInviteWithLink() {
    return "歡迎下載岚石麻將。青峦遊是壹家專業的遊戲研發及營運的公司，<a href=\"" + ConstInfo::downAppUrlStr.get() +
           "\">下載</a>";
}

std::string WeChatFuc::DownloadInviteForXianliao() {
    return "歡迎下載岚石麻將。青峦遊是壹家專業的遊戲研發及營運的公司，下載地址為：" + ConstInfo::downAppUrlStr.get();
}

// ---- share buttons ----

void WeChatFuc::ShareRoomID() {
    if (WeChatPlugins* p = Bridge()) p->ShareRoomToFriends();
}

void WeChatFuc::CopyRoomID() {
    auto text = RoomInviteWithLink();
    if (!text) {
        Log::Warning("CopyRoomID: " + text.error());
        return;
    }
    if (WeChatPlugins* p = Bridge()) p->CopySharetoClipboard(text.value());
}

void WeChatFuc::ShareRoomIDForXL() {
    auto text = RoomInviteForXianliao();
    if (!text) {
        Log::Warning("ShareRoomIDForXL: " + text.error());
        return;
    }
    if (WeChatPlugins* p = Bridge()) p->ShareToXianliao(text.value());
}

void WeChatFuc::CopyShareToCircle() {
    if (WeChatPlugins* p = Bridge()) p->CopySharetoClipboard(DownloadInviteWithLink());
}

void WeChatFuc::ShareToXianliao() {
    if (WeChatPlugins* p = Bridge()) p->ShareToXianliao(DownloadInviteForXianliao());
}

void WeChatFuc::ShareToCircle(int way) {
    if (WeChatPlugins* p = Bridge()) p->ShareToCircle(way);
}

std::optional<std::string> WeChatFuc::Capture(const char* file) {
    const std::string path = Application::persistentDataPath() + "/" + file;
    Status saved = ScreenCapture::SaveScreenshot(path);
    if (!saved) {
        Log::Warning(std::string("screenshot ") + file + " not taken: " + saved.error());
        return std::nullopt;
    }
    return path;
}

void WeChatFuc::SaveEndImage() {
    Log::Info("SaveEndImage");
    auto path = Capture("a.png");
    if (!path) return;
    if (WeChatPlugins* p = Bridge()) p->SaveImage(*path);
}

void WeChatFuc::sendWxImageToFriends() {
    if (VirsionController::androidVersion > 10) {
        Log::Info("Postimg");
        auto path = Capture("a.jpg");
        if (!path) return;
        const std::string url = "http://" + Settings::GetString("share.uploadHost") + "/UploadImg";
        StartCoroutine(PostJsonData(url, *path, "jpg"));
    } else {
        Log::Info("DelayShare");
        if (!Capture("a.png")) return;
        if (WeChatPlugins* p = Bridge()) p->sendWxImageToFriends();
    }
}

bool WeChatFuc::IsPictureName(const std::string& body) {
    if (body.empty() || body.size() > 200 || body == "." || body == "..") return false;
    for (char c : body) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

Task WeChatFuc::PostJsonData(std::string url, std::string filepath, std::string filename,
                             std::function<void(const std::string&)> done) {
    auto finish = [&done](const std::string& name) {
        if (done) done(name);
    };
    auto bytes = Files::ReadBytes(filepath);
    if (!bytes) {
        Log::Warning("image upload: " + bytes.error());
        finish("");
        co_return;
    }
    HttpForm form;
    form.AddFile("file", filename, bytes.value(), "image/jpeg");
    auto request = HttpClient::PostFormAsync(url, form);
    co_await request->Wait();
    if (!request->ok()) {
        Log::Warning("image upload failed: " + request->error());
        finish("");
        co_return;
    }
    std::string body = request->text();
    while (!body.empty() && (body.back() == '\n' || body.back() == '\r' || body.back() == ' ')) body.pop_back();
    if (!IsPictureName(body)) {
        Log::Warning("image upload: the answer is not a picture name; nothing shared");
        finish("");
        co_return;
    }
    WeChatPlugins* p = WeChatPlugins::_instance;
    if (!p) {
        Log::Warning("image upload: no sharing bridge");
        finish("");
        co_return;
    }
    p->ShareImgUrl("https://" + Settings::GetString("share.imageHost") + ":8433/photo/mjShareImg/" + body);
    finish(body);
}

void WeChatFuc::ShareToBuyTicket(int way) {
    if (OnlineGameInfo::idcard.get().empty()) {
        Application::OpenURL(ConstInfo::needTruenameUrlStr.get());
        return;
    }
    if (way == 1) {
        Application::OpenURL(ConstInfo::buyTicketUrlStr.get() + UidText());
        return;
    }
    if (WeChatPlugins* p = Bridge()) p->ShareToBuyTicket(2);
}

void WeChatFuc::GoToVerifyTicket() { Application::OpenURL(ConstInfo::verifyTicketUrlStr.get() + UidText()); }

void WeChatFuc::BuyTicketUrl() {
    Application::OpenURL(ConstInfo::wxTicketUrlStr.get() + UidText() + "&tk=" + PercentEncode(OnlineGameInfo::token.get()));
}

void WeChatFuc::GoToETHCreditHistory() {
    Application::OpenURL(Settings::GetString("credit.pagesHost") + "/alipay/ETHCreditHistoryServlet?uid=" + UidText());
}

}  // namespace mj
