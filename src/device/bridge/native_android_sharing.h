// NativeAndroidRoomSharing and NativeAndroidTextSharing: the share-sheet buttons with the room invitation and with the download invitation.
//
// A click starts a share unless one is open: the text goes to the host
// activity's share sheet ("startActivity" with the send intent, subject
// "青峦遊在線遊戲" and chooser title "分享遊戲"), and the share stays open
// until the app has focus again. When the host has no share sheet the call
// fails, nothing leaves the app, and the button works again at once.
// Main thread only.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/result.h"
#include "platform/core/task.h"
#include "platform/ui/selectable.h"

namespace mj {

class NativeShareSheet : public Component {
public:
    static constexpr const char* kAction = "android.intent.action.SEND";
    static constexpr const char* kType = "text/plain";
    static constexpr const char* kSubject = "青峦遊在線遊戲";
    static constexpr const char* kChooserTitle = "分享遊戲";

    Handle<Button> shareButton;
    bool isFocus = true;
    bool isProcessing = false;

    void Awake() override;
    void Start() override;  // adds ShareText to the button's clicks
    void OnApplicationFocus(bool focused) override { isFocus = focused; }

    void ShareText();

protected:
    virtual Result<std::string> Text() const = 0;

private:
    Task Share();
};

class NativeAndroidRoomSharing : public NativeShareSheet {
protected:
    Result<std::string> Text() const override;
};

class NativeAndroidTextSharing : public NativeShareSheet {
protected:
    Result<std::string> Text() const override;
};

}  // namespace mj
