/*
 * Downloads a text once, cuts it into lines and scrolls them one after another. Start fills
 * localStrs; until then Update finds it empty and does nothing. After that canUpdate hands control
 * around: Update picks an index, Pass lowers the flag, and the tween's completion raises it for
 * the next line.
 */
#include "lobby/home/notice_ani.h"

#include "lobby/widgets/text_page.h"
#include "platform/core/game_object.h"
#include "platform/ui/tween.h"
#include "shared/const_info.h"

namespace mj {

NoticeAni* NoticeAni::_instance = nullptr;

void NoticeAni::Awake() {
    if (!_instance) _instance = this;
}

void NoticeAni::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

std::vector<std::string> NoticeAni::SplitLines(const std::string& body) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // "a\n\nb" gives "a" and "b": the empty piece at index 2 is dropped, and start ends at 5, past
    // the size of 4.
    while (start <= body.size()) {
        std::size_t end = body.find('\n', start);
        if (end == std::string::npos) end = body.size();
        if (end > start) lines.push_back(body.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

int NoticeAni::CharCount(const std::string& text) {
    int n = 0;
    for (unsigned char c : text) {
        // UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts code
        // points: the bytes C3 A9 count as 1.
        if ((c & 0xC0) != 0x80) ++n;
    }
    return n;
}

void NoticeAni::Start() { StartCoroutine(Download()); }

Task NoticeAni::Download() {
    std::optional<std::string> body;
    co_await FetchTextPage(ConstInfo::noticeUrl.get(), body);
    if (body) localStrs = SplitLines(*body);
}

void NoticeAni::Update() {
    if (!canUpdate || localStrs.empty()) return;
    // The modulo wraps the index: with 3 lines, 2 is followed by 0. The empty check above also
    // keeps it from dividing by zero.
    currentIndex = (currentIndex + 1) % static_cast<int>(localStrs.size());
    StartCoroutine(Pass());
}

Task NoticeAni::Pass() {
    canUpdate = false;
    co_await NextFrame();
    Text* text = noticeText.get();
    if (!text || currentIndex < 0 || currentIndex >= static_cast<int>(localStrs.size())) {
        canUpdate = true;
        co_return;
    }
    GameObject* o = text->gameObject();
    o->SetLocalPosition({10, 0, 0});
    text->SetSupportRichText(false);
    text->SetText(localStrs[static_cast<std::size_t>(currentIndex)]);
    const float length = static_cast<float>(CharCount(text->text()));
    Handle<NoticeAni> self(this);
    // With the default scales, 20 characters run to x = -497 in 20 seconds.
    Tweens::MoveLocalX(o, baseMove - charDistanceScale * length, timeScale * length)
        .SetEase(Ease::Linear)
        .OnComplete([self] {
            if (NoticeAni* n = self.get()) n->canUpdate = true;
        });
}

}  // namespace mj
