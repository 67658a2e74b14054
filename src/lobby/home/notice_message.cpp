/*
 * Keeps one text scrolling and lets the connection layer replace it through a hook. The first
 * component to wake owns both _instance and the hook, and gives both up when destroyed. A push
 * stores the text and calls ShowMessage, which replaces the running Scroll coroutine with a new
 * one.
 */
#include "lobby/home/notice_message.h"

#include "connection/socket/hooks.h"
#include "lobby/home/notice_ani.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace mj {

NoticeMessage* NoticeMessage::_instance = nullptr;

void NoticeMessage::Awake() {
    // Taken before any scroll moves the text, because Scroll returns to this position at the start
    // of each round.
    if (Text* t = meaasgeTxt.get()) startPosition = t->gameObject()->localPosition();
    RegisterMethod("ShowMessage", [this] { ShowMessage(); });
    if (_instance) return;
    _instance = this;
    ConnectionHooks::showNotice.Set([](const std::string& text) {
        // The instance is looked up when the notice arrives, so the hook holds no pointer to a
        // component that may be gone.
        NoticeMessage* live = NoticeMessage::_instance;
        if (!live) {
            Log::Warning("showNotice: no notice panel");
            return;
        }
        live->messgae = text;
        live->ShowMessage();
    });
}

void NoticeMessage::OnDestroy() {
    if (_instance != this) return;
    _instance = nullptr;
    ConnectionHooks::showNotice.Clear();
}

void NoticeMessage::ShowMessage() {
    if (GameObject* panel = messagePanel.get()) panel->SetActive(true);
    if (Text* t = meaasgeTxt.get()) {
        t->SetSupportRichText(false);
        t->SetText(messgae);
    }
    // Two scrolls running at once would both move the same text, so the earlier one is stopped
    // first.
    if (scroll_) StopCoroutine(scroll_);
    scroll_ = StartCoroutine(Scroll());
}

Task NoticeMessage::Scroll() {
    for (;;) {
        Text* t = meaasgeTxt.get();
        if (!t) co_return;
        t->gameObject()->SetLocalPosition(startPosition);
        co_await NextFrame();
        // The text may be destroyed while the coroutine waits, so the handle is read again after
        // each wait.
        t = meaasgeTxt.get();
        if (!t || t->text().empty()) co_return;
        for (;;) {
            t = meaasgeTxt.get();
            if (!t) co_return;
            GameObject* o = t->gameObject();
            // Computed each frame from the text now shown: 10 characters with the default scales
            // give 1 - 10 = -9.
            const float end = baseMove - charDistanceScale * static_cast<float>(NoticeAni::CharCount(t->text()));
            if (o->localPosition().x < end) break;
            Vec3 p = o->localPosition();
            p.x -= timeScale * static_cast<float>(Time::deltaTime());
            o->SetLocalPosition(p);
            co_await NextFrame();
        }
    }
}

}  // namespace mj
