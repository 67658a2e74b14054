/*
 * Keeps the first popup that wakes in a static pointer and records what its panels show in plain
 * fields. Report may be called from any thread, since it only queues work; the popup is looked up
 * when that work runs.
 */
#include "connection/popup_message.h"

#include "platform/log.h"
#include "platform/main_thread.h"

namespace mj {

PopupMessage* PopupMessage::_instance = nullptr;

void PopupMessage::Awake() {
    if (!_instance) _instance = this;
}

void PopupMessage::OnDestroy() {
    // A later popup that is destroyed must not clear the pointer to the first.
    if (_instance == this) _instance = nullptr;
}

void PopupMessage::ShowMessage() {
    shownText = messgae.get();
    ++shownCount;
}

void PopupMessage::HideConnectPopPanel() { connectPanelShown = false; }
void PopupMessage::HideOtherLoginPanel() { otherLoginPanelShown = false; }
void PopupMessage::ShowLoadingPanel() { loadingPanelShown = true; }
void PopupMessage::HideLoadingPanel() { loadingPanelShown = false; }

void PopupMessage::Report(std::string text) {
    MainThread::Post([text = std::move(text)] {
        PopupMessage* popup = _instance;
        if (!popup) {
            Log::Warning("no popup object; message not shown");
            return;
        }
        popup->messgae = text;
        popup->ShowMessage();
    });
}

}  // namespace mj
