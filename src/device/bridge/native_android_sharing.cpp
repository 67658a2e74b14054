/*
 * Hands an invitation text to the host's share sheet and ignores further clicks until the app has
 * focus again. A click or the registered "ShareText" method starts Share, which asks the subclass
 * for its text, calls the activity and then waits on isFocus, kept up to date by
 * OnApplicationFocus.
 */
#include "device/bridge/native_android_sharing.h"

#include "device/bridge/we_chat_fuc.h"
#include "platform/core/engine.h"
#include "platform/host/host_activity.h"
#include "platform/core/log.h"

namespace mj {

void NativeShareSheet::Awake() {
    isFocus = Engine::Get().focused();
    RegisterMethod("ShareText", [this] { ShareText(); });
}

void NativeShareSheet::Start() {
    // The listener holds a handle instead of `this`, so it can check that the component still
    // exists before using it.
    Handle<NativeShareSheet> self(this);
    if (Button* b = shareButton.get()) {
        b->onClick.AddListener([self] {
            if (NativeShareSheet* s = self.get()) s->ShareText();
        });
    }
}

void NativeShareSheet::ShareText() {
    if (isProcessing) return;
    StartCoroutine(Share());
}

Task NativeShareSheet::Share() {
    auto text = Text();
    if (!text) {
        Log::Warning("share sheet: " + text.error());
        co_return;
    }
    // Set only once there is a text, so a failed text leaves the button usable.
    isProcessing = true;
    auto activity = HostActivity::Current();
    // A missing activity starts out as an error, so it and a failed call meet in the same branch
    // below.
    Status sent = activity ? Status{} : Status{Error{"no host activity"}};
    if (activity) {
        auto r = activity->Call("startActivity", {std::string(kAction), std::string(kType), std::string(kSubject),
                                                  text.value(), std::string(kChooserTitle)});
        if (!r) sent = Error{r.error()};
    }
    if (!sent) {
        // Nothing left the app, so no focus change will come back.
        Log::Warning("share sheet: " + sent.error());
        isProcessing = false;
        co_return;
    }
    co_await NextFrame();  // the sheet takes the focus away first
    co_await WaitUntil([this] { return isFocus; });
    isProcessing = false;
}

Result<std::string> NativeAndroidRoomSharing::Text() const { return WeChatFuc::RoomInviteForShareSheet(); }

Result<std::string> NativeAndroidTextSharing::Text() const { return WeChatFuc::DownloadInviteWithLink(); }

}  // namespace mj
