// WeChatShareTest: shares a fixed test page to a WeChat friend or to the moments through the WeChat component.
#pragma once

#include "platform/core/component.h"
#include "platform/core/files.h"
#include "platform/core/handle.h"

namespace mj {

class WeChatComponent;

class WeChatShareTest : public Component {
public:
    Handle<WeChatComponent> weChatComponent;
    Bytes thumbData;      // PNG
    Bytes mainImageData;  // JPG

    void Start() override;
    void OnDestroy() override;
    void LoadTexture();
    void ShareFriendBtnOnClick();
    void ShareCircleBtnOnClick();

private:
    void SharePage(int scene);
    int webPageListener_ = 0;
    int imageListener_ = 0;
    bool loaded_ = false;
};

}  // namespace mj
