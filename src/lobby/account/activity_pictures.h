// Activity and invitation pictures: ActivityPanel, SwitchActive (activity and notice sides, invitation QR picture "b.jpg"), QRSetScript (screen capture "b.png") and LoadHotImg.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/files.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/result.h"
#include "platform/core/task.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace mj {

// Cap of the activity and invitation downloads: a poster of at most 2048x2048
// (the share-picture bounds) is a few MiB even as a PNG.
inline constexpr std::size_t kSharePictureMaxBytes = std::size_t{8} << 20;

// Decodes downloaded picture bytes and writes them as JPG (".jpg") or PNG to
// `path` through a temporary file; bytes that are no picture write nothing.
Status SaveDownloadedPicture(const Bytes& bytes, const std::string& path);

class ActivityPanel : public Component {
public:
    Handle<RawImage> image;
    void Start() override;

private:
    Task Fetch();
};

class SwitchActive : public Component {
public:
    static constexpr float kQrDelay = 1.0f;
    static constexpr const char* kQrFile = "b.jpg";

    Handle<Toggle> ActiveOrNotice;
    Handle<GameObject> LeftActive, LeftNotice;
    std::vector<Handle<Toggle>> ActiveToggleGroup, NoticeToggleGroup;
    Handle<Text> TestUse;

    void Awake() override;
    void OnEnable() override;
    void SwitchIsOn(int isOn);
    void InitToggle();
    void DownloadQR();

private:
    Task PrepareQr();
    Task FetchQr();
};

class QRSetScript : public Component {
public:
    static constexpr int SCREEN_SHOT_WIDTH = 400;
    static constexpr const char* kCaptureFile = "b.png";
    Handle<GameObject> captureCamera;

    void Awake() override;
    void Start() override;
    // Streaming folder "c.jpg".
    static Status SavePic(const Texture& texture);

private:
    Task Capture();
};

class LoadHotImg : public Component {
public:
    std::string imgname;
    Handle<Image> bgImg;
    void Start() override;
};

}  // namespace mj
