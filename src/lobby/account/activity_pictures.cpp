/*
 * Downloads activity and invitation pictures, puts one straight on screen and saves another to
 * disk, and also captures the screen and loads hot sprites. The download coroutines share one
 * shape: send a capped request, wait, end if it failed, then use the answer. SwitchActive works in
 * two stages: enabling it sends a request carrying the player's uid and token, and only if that
 * succeeds does a delayed second request fetch the picture saved as kQrFile. QRSetScript writes
 * its screenshot through the same atomic file call.
 */
#include "lobby/account/activity_pictures.h"

#include "connection/startup/menu_ui_manager.h"
#include "lobby/account/account_checks.h"
#include "lobby/widgets/lobby_widgets.h"
#include "platform/core/application.h"
#include "platform/net/http_client.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/data/texture.h"
#include "platform/net/url.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"

namespace mj {

namespace {

HttpOptions Capped(std::size_t maxBytes) {
    HttpOptions options;
    options.maxBodyBytes = maxBytes;
    return options;
}

}  // namespace

// The picture is encoded afresh instead of storing the received bytes, so the file's format
// follows the extension of `path` and not what the server sent: a PNG answer saved as "b.jpg"
// becomes a JPG.
Status SaveDownloadedPicture(const Bytes& bytes, const std::string& path) {
    auto texture = Texture::Decode(bytes, PictureBounds::SharePicture());
    if (!texture) return Error{"not a picture: " + texture.error()};
    // The length test comes first because path.size() - 4 would wrap around for a shorter path.
    // The match is case-sensitive: "b.jpg" gives JPG, "b.JPG" gives PNG.
    bool jpg = path.size() >= 4 && path.compare(path.size() - 4, 4, ".jpg") == 0;
    auto encoded = jpg ? texture.value()->EncodeToJPG() : texture.value()->EncodeToPNG();
    if (!encoded) return Error{encoded.error()};
    if (Status s = Files::MakeDirectories(Application::persistentDataPath()); !s) return s;
    return Files::WriteAtomically(path, encoded.value());
}

// ---- ActivityPanel ----

void ActivityPanel::Start() { StartCoroutine(Fetch()); }

Task ActivityPanel::Fetch() {
    auto request = HttpClient::GetAsync(ConstInfo::activity.get(), Capped(kSharePictureMaxBytes));
    co_await request->Wait();
    if (!request->ok()) co_return;
    auto texture = Texture::Decode(request->bytes(), PictureBounds::SharePicture());
    if (!texture) co_return;
    // The handle is read after the wait, since the picture object may have gone in the meantime;
    // the texture is then dropped.
    if (RawImage* i = image.get()) i->SetTexture(texture.value());
}

// ---- SwitchActive ----

void SwitchActive::Awake() {
    // The argument arrives as text: empty and "0" select the notice side, and other strings select
    // the activity side, so "2" calls SwitchIsOn(1).
    RegisterMethod("SwitchIsOn", [this](const std::string& a) { SwitchIsOn(a.empty() || a == "0" ? 0 : 1); });
    RegisterMethod("InitToggle", [this] { InitToggle(); });
    RegisterMethod("DownloadQR", [this] { DownloadQR(); });
}

void SwitchActive::OnEnable() { StartCoroutine(PrepareQr()); }

void SwitchActive::SwitchIsOn(int isOn) {
    // Set without notifying, because a change event bound to SwitchIsOn would call back into this
    // method.
    if (Toggle* t = ActiveOrNotice.get()) t->SetIsOnWithoutNotify(isOn != 0);
    if (GameObject* o = LeftActive.get()) o->SetActive(isOn != 0);
    if (GameObject* o = LeftNotice.get()) o->SetActive(isOn == 0);
    if (MenuUIManager* menu = MenuUIManager::_instance) menu->SwitchPic(isOn != 0 ? 4 : 3);
    InitToggle();
}

// Puts both groups back on their first entry: index 0 on, the others off. An empty group is left
// alone and a dead handle is skipped, though it still counts as an index.
void SwitchActive::InitToggle() {
    for (auto* group : {&ActiveToggleGroup, &NoticeToggleGroup}) {
        for (std::size_t i = 0; i < group->size(); ++i) {
            if (Toggle* t = (*group)[i].get()) t->SetIsOnWithoutNotify(i == 0);
        }
    }
}

Task SwitchActive::PrepareQr() {
    std::string url = ConstInfo::QRImgDownload() + std::to_string(OnlineGameInfo::uid.load()) + "&tk=" +
                      PercentEncode(OnlineGameInfo::token.get());
    Log::Info(UrlForLog(url));
    auto request = HttpClient::GetAsync(url, Capped(kSharePictureMaxBytes));
    co_await request->Wait();
    if (!request->ok()) co_return;
    // The delayed call finds its target by the name registered in Awake, so the two strings have
    // to stay equal.
    Invoke("DownloadQR", kQrDelay);
}

void SwitchActive::DownloadQR() { StartCoroutine(FetchQr()); }

Task SwitchActive::FetchQr() {
    auto request = HttpClient::GetAsync(ConstInfo::upImgDownload(), Capped(kSharePictureMaxBytes));
    co_await request->Wait();
    if (!request->ok()) co_return;
    std::string path = Files::DataPath(kQrFile);
    Log::Info(path);
    if (Status s = SaveDownloadedPicture(request->bytes(), path); !s) Log::Warning("二维码保存失败：" + s.error());
}

// ---- QRSetScript ----

void QRSetScript::Awake() { Log::Info("准备获取二维码！！！！！！！！！！！"); }

void QRSetScript::Start() {
    Log::Info("准备截取摄像机屏幕！！！");
    StartCoroutine(Capture());
}

Task QRSetScript::Capture() {
    // Waits until the frame has been drawn, so the capture reads a finished picture.
    co_await EndOfFrame();
    auto shot = ScreenCapture::CaptureScreenshotAsTexture();
    co_await EndOfFrame();
    if (!shot) {
        Log::Warning("截图失败：" + shot.error());
        co_return;
    }
    Log::Info("准备把合成的图片保存到本地！！！");
    auto png = shot.value()->EncodeToPNG();
    if (!png) co_return;
    (void)Files::MakeDirectories(Application::persistentDataPath());
    // A folder that could not be created shows up here as a failed write, which is logged.
    if (Status s = Files::WriteAtomically(Files::DataPath(kCaptureFile), png.value()); !s) Log::Warning(s.error());
}

Status QRSetScript::SavePic(const Texture& texture) {
    auto jpg = texture.EncodeToJPG();
    if (!jpg) return Error{jpg.error()};
    return Files::WriteAtomically(Files::StreamingPath("c.jpg"), jpg.value());
}

// ---- LoadHotImg ----

void LoadHotImg::Start() {
    // A sprite cached under imgname ends the method, so LoadHotSprite runs only on a miss.
    if (auto cached = ConstInfo::dictAB.Get(imgname)) {
        if (Image* i = bgImg.get()) i->SetSprite(cached);
        return;
    }
    Log::Info("LoadHotImg:" + imgname);
    auto sprite = LoadHotSprite(imgname, ".png");
    if (!sprite) return;
    Log::Info("LoadHotImg exist");
    if (Image* i = bgImg.get()) i->SetSprite(sprite);
}

}  // namespace mj
