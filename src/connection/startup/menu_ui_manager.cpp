/*
 * Drives the lobby: finds its panels and widgets by object name, fills them from OnlineGameInfo
 * and switches them in answer to buttons, timed calls and hooks. Awake resolves the objects and
 * registers the callable names before Start launches the bundle check and first fills the player's
 * texts. The check reports back through LoadBundleComplete, which shows a guide picture, while
 * Update waits for a sign-in to open a follow-up view. The picture methods and the click on a
 * guide are tied together by curGuideIndex, which the former set and SendClickToShop reads.
 */
#include "connection/startup/menu_ui_manager.h"

#include <cstdlib>
#include <type_traits>

#include "connection/signin/cookie_helper.h"
#include "connection/startup/head_picture.h"
#include "connection/socket/hooks.h"
#include "connection/records/login_records.h"
#include "connection/socket/test_loom.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/core/game_object.h"
#include "platform/net/http_client.h"
#include "platform/core/log.h"
#include "platform/data/texture.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/data/wire.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"

namespace mj {

MenuUIManager* MenuUIManager::_instance = nullptr;
// Shared by all lobby instances: once Update has cleared it, a newly loaded lobby does not open
// the follow-up view again unless it is set back to true.
bool MenuUIManager::isShow = true;

namespace {

// The position is the guide index used throughout: 1 is "fxyl" and 4 is "dqds", the two that
// SendClickToShop acts on. kPicFiles and picUrls follow the same order, so a change here has to be
// made there too.
constexpr const char* kGuideNames[MenuUIManager::kGuideCount] = {"sm", "fxyl", "jzdb", "fwgsm", "dqds"};

// An object of the open scene by name, inactive ones included; objects kept
// across loads (popup, network root) are searched last.
GameObject* FindNamed(const char* name) {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    std::vector<GameObject*> roots = engine->Roots();
    // This order lets a lobby object win over a namesake under a kept root.
    for (bool kept : {false, true}) {
        for (GameObject* root : roots) {
            if (root->IsDestroyed() || root->keptAcrossLoads() != kept) continue;
            if (root->name() == name) return root;
            if (GameObject* found = root->FindDeep(name)) return found;
        }
    }
    return nullptr;
}

template <class T>
void FindOnce(Handle<T>& field, const char* name) {
    // A handle that is already set is kept, so a search can be repeated without undoing an
    // assignment. A name that is not found leaves the handle empty, which the helpers below
    // tolerate.
    if (field) return;
    GameObject* o = FindNamed(name);
    if (!o) return;
    if constexpr (std::is_same_v<T, GameObject>) {
        field = o;
    } else {
        field = o->GetComponent<T>();
    }
}

void SetActive(const Handle<GameObject>& panel, bool active) {
    // A handle that yields no object is skipped, so a scene that lacks one panel still runs the
    // rest.
    if (GameObject* o = panel.get()) o->SetActive(active);
}

void SetText(const Handle<Text>& text, const std::string& value) {
    if (Text* t = text.get()) t->SetText(value);
}

}  // namespace

std::string MenuUIManager::GuideName(int index) {
    // An index out of range gives an empty name, on which SwitchPic and SwitchPic2 stop before
    // they touch a picture.
    if (index < 0 || index >= kGuideCount) return {};
    return kGuideNames[index];
}

// ---- lifecycle ----

void MenuUIManager::Awake() {
    // The first lobby to wake becomes the shared one; a later one still finds its objects and
    // registers its methods but installs no hooks.
    if (!_instance) _instance = this;
    FindSceneObjects();
    static constexpr const char* kPicFiles[kGuideCount] = {"actimg/sm.jpg", "actimg/fxyl.jpg", "actimg/jzdb.jpg",
                                                           "actimg/fwgsm.jpg", "actimg/dqds.jpg"};
    for (int i = 0; i < kGuideCount; ++i) {
        // Addresses that were set beforehand are kept; only empty slots get the default.
        if (picUrls[i].empty()) picUrls[i] = ConstInfo::getPicUrl(kPicFiles[i]);
    }

    // Methods the scene's buttons and the timed calls reach by name.
    RegisterMethod("Login", [this] { Login(); });
    RegisterMethod("ShowLoginPanel", [this] { ShowLoginPanel(); });
    RegisterMethod("HideLoginPanel", [this] { HideLoginPanel(); });
    RegisterMethod("ShowPersonalPanel", [this] { ShowPersonalPanel(); });
    RegisterMethod("HidePersonalPanel", [this] { HidePersonalPanel(); });
    RegisterMethod("ShowTgyuan", [this] { ShowTgyuan(); });
    RegisterMethod("HideTrueNamePanel", [this] { HideTrueNamePanel(); });
    // Update passes this name and "ShowRegView" to Invoke as strings, so renaming either means
    // changing both places.
    RegisterMethod("ShowActiveView", [this] { ShowActiveView(); });
    RegisterMethod("ShowRegView", [this] { ShowRegView(); });
    RegisterMethod("OpenUrl", [this](const std::string& url) { OpenUrl(url); });
    RegisterMethod("OpenFeedBackUrl", [this] { OpenFeedBackUrl(); });
    RegisterMethod("CopyClipborad", [this] { CopyClipborad(); });
    RegisterMethod("SendPicToFrend", [this] { SendPicToFrend(); });
    RegisterMethod("SwitchImgSprite", [this] { SwitchImgSprite(); });
    RegisterMethod("ShowHistoryDetail", [this] { ShowHistoryDetail(); });
    RegisterMethod("ShowMaskPanel", [this] { ShowMaskPanel(); });
    RegisterMethod("ShowWXMaskPanel", [this] { ShowWXMaskPanel(); });
    RegisterMethod("HideMaskPanel", [this] { HideMaskPanel(); });
    RegisterMethod("HideWXMaskPanel", [this] { HideWXMaskPanel(); });
    // The argument arrives as text; atoi turns text that is no number into 0, which selects "sm".
    RegisterMethod("SwitchPic", [this](const std::string& i) { SwitchPic(std::atoi(i.c_str())); });
    RegisterMethod("SwitchPic2", [this](const std::string& i) { SwitchPic2(std::atoi(i.c_str())); });
    RegisterMethod("GetPicture", [this] { GetPicture(); });
    RegisterMethod("SendClickToShop", [this] { SendClickToShop(); });
    RegisterMethod("ClickLogin", [] { ClickLogin(); });
    RegisterMethod("AutoLogin", [] { AutoLogin(); });

    if (_instance == this) InstallHooks();
}

void MenuUIManager::FindSceneObjects() {
    FindOnce(loginPanel, "loginPanel");
    FindOnce(weChatLoginPanel, "weChatLoginPanel");
    FindOnce(maskPanel, "maskPanel");
    FindOnce(personalPanel, "personalPanel");
    FindOnce(tgyuanPanel, "tgyuanPanel");
    FindOnce(trueNamePanel, "trueNamePanel");
    FindOnce(GuidPanel, "GuidPanel");
    FindOnce(RegPanel, "RegPanel");
    FindOnce(mainPanel_active, "mainPanel_active");
    FindOnce(BlackBg, "BlackBg");
    FindOnce(RoomMessage, "RoomMessage");
    FindOnce(showIP, "showIP");
    FindOnce(playerName, "playerName");
    FindOnce(playerGold, "playerGold");
    FindOnce(playerUid, "playerUid");
    FindOnce(reportID, "reportID");
    FindOnce(nameTxt, "nameTxt");
    FindOnce(idTxt, "idTxt");
    FindOnce(ipTxt, "ipTxt");
    FindOnce(playerHead, "playerHead");
    FindOnce(headIcon, "headIcon");
    FindOnce(Active, "Active");
    FindOnce(ActiveImg, "ActiveImg");
    FindOnce(usernameField, "username");
    // Both handles look for the same object name; the second is tried only when the first got
    // nothing.
    if (!usernameField) FindOnce(username, "username");
    FindOnce(passsword, "passsword");
    FindOnce(show, "show");
}

void MenuUIManager::InstallHooks() {
    // The sign-in paths are static, so these two stay valid after the lobby is gone.
    ConnectionHooks::autoLogin.Set([] { AutoLogin(); });
    CookieHelper::InstallHooks();
    // These reach the lobby's objects and are cleared with it.
    ConnectionHooks::showLoginPanel.Set([] {
        if (_instance) _instance->ShowLoginPanel();
    });
    ConnectionHooks::hidePersonalPanel.Set([] {
        if (_instance) _instance->HidePersonalPanel();
    });
    ConnectionHooks::updateCard.Set([] {
        if (_instance) _instance->UpdateCard();
    });
}

void MenuUIManager::Start() {
    // This comes before the bundle check, which stores its files below this folder. A failure is
    // logged and the lobby still starts.
    if (Status s = Files::MakeOwnerOnlyDirectories(Application::persistentDataPath()); !s) {
        Log::Error("data folder: " + s.error());
    }
    Handle<MenuUIManager> self(this);
    // Set before Begin, because the callback can run at once when nothing is to be downloaded. It
    // may also run after a long download, so it holds a handle and does nothing once the lobby is
    // gone.
    bundleUpdate.LoadBundleComplete = [self] {
        if (MenuUIManager* m = self.get()) m->LoadBundleComplete();
    };
    bundleUpdate.Begin(*this);
    InitPlayerUI();
}

void MenuUIManager::Update() {
    SetText(showIP, ConstInfo::ip.get());
    GameObject* main = mainPanel_active.get();
    // The flag is cleared before the delayed call is scheduled, so the following frames do not
    // schedule it again. An empty idcard leads to RegPanel, a filled one to GuidPanel.
    if (isShow && main && main->activeInHierarchy() && OnlineGameInfo::logined.load()) {
        isShow = false;
        if (OnlineGameInfo::idcard.empty()) {
            Invoke("ShowRegView", kRegViewDelay);
        } else {
            Invoke("ShowActiveView", kGuideViewDelay);
        }
    }
}

void MenuUIManager::OnDestroy() {
    // A lobby that is not the registered one must leave the hooks alone, since they serve the
    // other. The autoLogin hook stays set in either case, as its target is static.
    if (_instance != this) return;
    _instance = nullptr;
    ConnectionHooks::showLoginPanel.Clear();
    ConnectionHooks::hidePersonalPanel.Clear();
    ConnectionHooks::updateCard.Clear();
}

// ---- start-up and panels ----

void MenuUIManager::Login() {
    Application::SetTargetFrameRate(ConstInfo::targetFrame);
    if (OnlineGameInfo::isConnectServe.load()) {
        HideLoginPanel();
    } else {
        ShowLoginPanel();
    }
    InitPlayerUI();
    // Sent whether or not the server is connected, provided a socket client exists. Nothing waits
    // for an answer here: the gold text keeps the value just filled in until UpdateCard or another
    // InitPlayerUI refreshes it.
    if (TestLoom* loom = TestLoom::_instance) loom->SocketSendMessage(wire::Line(regetCard{}));
}

void MenuUIManager::ShowLoginPanel() {
    // Read once, so that a change of the flag between the two calls cannot show both panels or
    // neither.
    bool weixin = ConstInfo::weixinLogin.load();
    SetActive(weChatLoginPanel, weixin);
    SetActive(loginPanel, !weixin);
}

void MenuUIManager::HideLoginPanel() {
    SetActive(weChatLoginPanel, false);
    SetActive(loginPanel, false);
}

void MenuUIManager::LoginSuccess() {
    HideLoginPanel();
    HideMaskPanel();
    InitPlayerUI();
}

void MenuUIManager::InitPlayerUI() {
    SetText(playerName, OnlineGameInfo::name.get());
    SetText(playerGold, OnlineGameInfo::card.get());
    SetText(playerUid, std::to_string(OnlineGameInfo::uid.load()));
    SetText(nameTxt, OnlineGameInfo::name.get());
    SetText(idTxt, std::to_string(OnlineGameInfo::uid.load()));
    SetText(ipTxt, OnlineGameInfo::ip.get());
    SetText(reportID, OnlineGameInfo::reportTo.get());
    std::string head = OnlineGameInfo::head.get();
    // The texts are filled at once and the picture follows when its download ends. Start, Login
    // and LoginSuccess each come through here, so each begins a download of its own when an
    // address is known.
    if (!head.empty()) StartCoroutine(DownloadHead(std::move(head)));
}

Task MenuUIManager::DownloadHead(std::string url) {
    Result<std::shared_ptr<Texture>> texture = Error{};
    // No side limit is passed, so the picture keeps its decoded size; both images then share the
    // one texture.
    co_await FetchHeadPicture(std::move(url), &texture);
    if (!texture) {
        Log::Warning("头像问题：fail to download head image");
        co_return;
    }
    // The handles are looked up only after the wait, since either image may have gone while the
    // download ran.
    if (RawImage* image = playerHead.get()) image->SetTexture(texture.value());
    if (RawImage* image = headIcon.get()) image->SetTexture(texture.value());
}

void MenuUIManager::UpdateCard() { SetText(playerGold, OnlineGameInfo::card.get()); }

void MenuUIManager::ShowPersonalPanel() { SetActive(personalPanel, true); }
void MenuUIManager::HidePersonalPanel() { SetActive(personalPanel, false); }
void MenuUIManager::ShowTgyuan() { SetActive(tgyuanPanel, true); }
void MenuUIManager::HideTrueNamePanel() { SetActive(trueNamePanel, false); }
void MenuUIManager::ShowActiveView() { SetActive(GuidPanel, true); }
void MenuUIManager::ShowRegView() { SetActive(RegPanel, true); }

void MenuUIManager::AgentRoomList() {
    if (GameObject* create = GameObject::FindInScene("creatRoomPanel_deactive")) create->SetActive(false);
    SetActive(RoomMessage, true);
}

void MenuUIManager::OpenUrl(const std::string& url) { Application::OpenURL(url); }
void MenuUIManager::OpenFeedBackUrl() { Application::OpenURL(ConstInfo::feedBackUrlStr.get()); }

namespace {
// Asks the sharing bridge (the object "manager") to run `method`.
void AskSharingBridge(const char* method) {
    GameObject* bridge = GameObject::FindInScene("manager");
    // A missing bridge and a SendMessage that returns false end the same way, in a warning without
    // a retry. InitSingleton gives the bridge this name.
    if (!bridge || !bridge->SendMessage(method)) Log::Warning(std::string("sharing bridge missing: ") + method);
}
}  // namespace

void MenuUIManager::CopyClipborad() {
    Log::Info("CopyClipborad");
    AskSharingBridge("CopytoClipboard");
}

void MenuUIManager::SendPicToFrend() {
    Log::Info("点击分享图片！！！！！！！！！！！");
    AskSharingBridge("sendPriceWxImageToFriends");
}

void MenuUIManager::SwitchImgSprite() {
    if (Image* image = show.get()) image->SetSprite(sm);
}

void MenuUIManager::ShowHistoryDetail() {}

// ---- masks ----

void MenuUIManager::ShowMaskPanel() {
    if (!maskPanel) return;
    SetActive(maskPanel, true);
    StartCoroutine(HideMaskAfter(kMaskSeconds));
}

// Uses the same maskPanel as ShowMaskPanel; only the time before it closes differs.
void MenuUIManager::ShowWXMaskPanel() {
    if (!maskPanel) return;
    SetActive(maskPanel, true);
    StartCoroutine(HideMaskAfter(kWXMaskSeconds));
}

void MenuUIManager::HideMaskPanel() { SetActive(maskPanel, false); }
void MenuUIManager::HideWXMaskPanel() { SetActive(maskPanel, false); }

bool MenuUIManager::maskShown() const {
    GameObject* mask = maskPanel.get();
    return mask && mask->activeSelf();
}

Task MenuUIManager::HideMaskAfter(float seconds) {
    co_await WaitForSeconds(seconds);
    // LoginSuccess or a button may have closed the mask during the wait, and then nothing is left
    // to hide.
    if (maskShown()) HideMaskPanel();
}

// ---- guide pictures ----

void MenuUIManager::SwitchPic(int index) {
    // Stored before the picture is looked up, so SendClickToShop follows the chosen guide even
    // when its picture cannot be loaded and the previous one stays on screen.
    curGuideIndex = index;
    std::string name = GuideName(index);
    if (name.empty()) return;
    // Cached when found; a missing bundle or picture caches nothing.
    std::shared_ptr<Sprite> sprite = LoadBundleSprite(name);
    if (!sprite) return;
    if (Image* image = ActiveImg.get()) image->SetSprite(sprite);
}

// Unlike SwitchPic, this reads a plain picture from the streaming files, "sm.jpg" for index 0, and
// puts it on the raw image Active instead of ActiveImg. The file is read again on each call.
void MenuUIManager::SwitchPic2(int index) {
    curGuideIndex = index;
    std::string name = GuideName(index);
    if (name.empty()) return;
    std::shared_ptr<Texture> texture = LoadTexture2DByIO(Files::StreamingPath(name + ".jpg"));
    if (!texture) return;
    if (RawImage* image = Active.get()) image->SetTexture(texture);
}

void MenuUIManager::GetPicture() {
    // The downloads run side by side and may end in any order, so each carries its index to find
    // its slot.
    for (int i = 0; i < kGuideCount; ++i) StartCoroutine(DownloadPicture(i, picUrls[i]));
}

Task MenuUIManager::DownloadPicture(int index, std::string url) {
    auto request = HttpClient::GetAsync(url);
    co_await request->Wait();
    if (!request->ok()) {
        Log::Warning("下载图片错误信息：" + request->error());
        co_return;
    }
    auto texture = Texture::Decode(request->bytes(), PictureBounds::SharePicture());
    if (!texture) {
        Log::Warning("下载图片错误信息：" + texture.error());
        co_return;
    }
    ActivePictures[index] = texture.value();
    // The other pictures are only kept in their slots; index 4, "dqds", goes on screen as soon as
    // it arrives.
    if (index == 4) {
        if (RawImage* image = Active.get()) image->SetTexture(texture.value());
    }
}

void MenuUIManager::SendClickToShop() {
    // Index 1, "fxyl", is shared through the bridge and index 4, "dqds", opens an address; a click
    // on another guide does nothing.
    if (curGuideIndex == 1) {
        AskSharingBridge("ShareToCircle");
    } else if (curGuideIndex == 4) {
        Application::OpenURL(ConstInfo::newGameAppUrlStr.get());
    }
}

void MenuUIManager::LoadBundleComplete() {
    // Index 4 is "dqds", the bundle whose handling triggers this call, so its new or kept file can
    // be read by now. BlackBg goes only after the switch, and stays while isShowBlackBg is set.
    SwitchPic(4);
    curGuideIndex = 4;
    if (!OnlineGameInfo::isShowBlackBg.load()) SetActive(BlackBg, false);
}

// Reads and decodes within the call, so the caller waits for both. Failures are logged here and
// come back as null, which leaves callers only the pointer to test.
std::shared_ptr<Texture> MenuUIManager::LoadTexture2DByIO(const std::string& path) {
    auto bytes = Files::ReadBytes(path);
    if (!bytes) {
        Log::Warning("picture not read: " + bytes.error());
        return nullptr;
    }
    auto texture = Texture::Decode(bytes.value());
    if (!texture) {
        Log::Warning("picture not decoded: " + path + ": " + texture.error());
        return nullptr;
    }
    return texture.value();
}

std::shared_ptr<Sprite> MenuUIManager::LoadSpriteByIO(const std::string& path) {
    std::shared_ptr<Texture> texture = LoadTexture2DByIO(path);
    if (!texture) return nullptr;
    // The sprite is named after the file: "a/b/sm.jpg" gives "sm.jpg". Without a slash,
    // find_last_of returns npos and adding 1 wraps to 0, so the whole path becomes the name.
    std::string name = path.substr(path.find_last_of('/') + 1);
    return Sprite::FromTexture(std::move(name), std::move(texture));
}

}  // namespace mj
