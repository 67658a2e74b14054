// NoticeMessage: the server's pushed notice ("showNotice"), scrolled in a loop until the next push.
//
// While it lives it installs ConnectionHooks::showNotice: the dispatch posts
// the notice's own text to the main thread, and the hook shows it on the live
// component (a push while none lives is dropped with a log). Each frame the
// text moves left by timeScale x the frame's duration until its local x is
// below baseMove - charDistanceScale x its characters, then starts again at
// `startPosition`. The text is shown as plain text. Main thread only.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/task.h"
#include "platform/ui/text.h"
#include "platform/core/vec.h"

namespace mj {

class NoticeMessage : public Component {
public:
    static NoticeMessage* _instance;

    std::string messgae;
    Handle<Text> meaasgeTxt;
    Handle<GameObject> messagePanel;
    Vec3 startPosition{};
    float baseMove = 1.0f;
    float charDistanceScale = 1.0f;
    float timeScale = 1.0f;

    void Awake() override;
    void OnDestroy() override;

    // Shows `messgae` and restarts the scroll.
    void ShowMessage();

private:
    Task Scroll();
    TaskId scroll_;
};

}  // namespace mj
