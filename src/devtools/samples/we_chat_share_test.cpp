/*
 * Start looks up the WeChat component, ties two buttons to SharePage and listens to the
 * component's two share callbacks; OnDestroy takes those two listeners off again. SharePage loads
 * the pictures on first use, then sends the page settings and the thumbnail, with scene 0 for a
 * friend and 1 for the circle.
 */
#include "devtools/samples/we_chat_share_test.h"

#include "device/bridge/we_chat_component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/data/resources.h"
#include "platform/data/settings.h"
#include "platform/ui/selectable.h"

namespace mj {

void WeChatShareTest::Start() {
    if (GameObject* o = GameObject::FindInScene(WeChatComponent::kObjectName)) {
        weChatComponent = Handle<WeChatComponent>(o->GetComponent<WeChatComponent>());
    }
    // OnDestroy leaves the button listeners in place, so they hold a handle and test it on each
    // click instead of keeping a raw this.
    Handle<WeChatShareTest> self(this);
    const struct {
        const char* path;
        int scene;
    } buttons[] = {{"sharePanel_deactive/shareFriendButton", 0}, {"sharePanel_deactive/shareCircleButton", 1}};
    for (const auto& b : buttons) {
        GameObject* o = gameObject()->Find(b.path);
        Button* button = o ? o->GetComponent<Button>() : nullptr;
        if (!button) continue;
        button->onClick.AddListener([self, scene = b.scene] {
            if (WeChatShareTest* t = self.get()) t->SharePage(scene);
        });
    }
    if (WeChatComponent* w = weChatComponent.get()) {
        // The listeners do nothing with the result; their ids are kept because OnDestroy needs
        // them for the removal.
        webPageListener_ = w->weChatShareWebPageCallback.AddListener([](const std::string&) {});
        imageListener_ = w->weChatShareImageCallback.AddListener([](const std::string&) {});
    }
}

void WeChatShareTest::OnDestroy() {
    if (WeChatComponent* w = weChatComponent.get()) {
        w->weChatShareWebPageCallback.RemoveListener(webPageListener_);
        w->weChatShareImageCallback.RemoveListener(imageListener_);
    }
}

void WeChatShareTest::LoadTexture() {
    if (loaded_) return;
    // Set before the loads, so a picture that is missing or fails to encode is not tried again.
    // Its bytes then stay empty and the share still goes ahead.
    loaded_ = true;
    if (auto logo = Resources::LoadTexture("tlogo")) {
        if (auto png = logo->EncodeToPNG()) thumbData = std::move(png).value();
        Log::Info("分享图片");
    }
    if (auto picture = Resources::LoadTexture("shareImage")) {
        if (auto jpg = picture->EncodeToJPG()) mainImageData = std::move(jpg).value();
    }
}

void WeChatShareTest::ShareFriendBtnOnClick() { SharePage(0); }
void WeChatShareTest::ShareCircleBtnOnClick() { SharePage(1); }

void WeChatShareTest::SharePage(int scene) {
    LoadTexture();
    WeChatComponent* w = weChatComponent.get();
    if (!w) {
        Log::Warning("share test: no WeChat component");
        return;
    }
    Status s = w->WeChatShare_WebPage(scene, Settings::GetString("devtools.sharePageUrl"),
                                      Settings::GetString("devtools.shareTitle"),
                                      Settings::GetString("devtools.shareDescription"), thumbData);
    if (!s) Log::Warning(s.error());
}

}  // namespace mj
