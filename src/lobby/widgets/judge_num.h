// JudgeNum: on a text object; warns in the popup when the text is not exactly four characters.
//
// Method bound by name: "InputCount" (bound to an edit event of the input that shows the text).
#pragma once

#include <string_view>

#include "platform/core/component.h"

namespace mj {

class JudgeNum : public Component {
public:
    static constexpr int kDigits = 4;
    static constexpr const char* kWarning = "只允许输入4位数字！";

    void Awake() override;

    void InputCount();

    // Characters (code points) of UTF-8 text.
    static int CharacterCount(std::string_view text);
};

}  // namespace mj
