// NoticeAni: the lobby's marquee of the fixed lines of the server's "notice.txt", one pass per line.
//
// Each pass puts `noticeText` at local (10, 0, 0) with the next line and
// moves its local x linearly to baseMove - charDistanceScale x L in
// timeScale x L seconds (L: the line's characters). The lines are read once,
// when the component starts. The text is shown as plain text. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/task.h"
#include "platform/ui/text.h"

namespace mj {

class NoticeAni : public Component {
public:
    static NoticeAni* _instance;

    Handle<Text> noticeText;
    std::vector<std::string> localStrs;
    int currentIndex = 0;
    bool canUpdate = true;
    float baseMove = -477.0f;
    float charDistanceScale = 1.0f;
    float timeScale = 1.0f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The lines of a "notice.txt" body: cut at "\n", empty pieces dropped.
    static std::vector<std::string> SplitLines(const std::string& body);
    // Characters of a UTF-8 text.
    static int CharCount(const std::string& text);

private:
    Task Download();
    Task Pass();
};

}  // namespace mj
