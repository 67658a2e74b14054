/*
 * Counts the characters of the text beside it and shows a popup warning unless there are exactly
 * kDigits.
 */
#include "lobby/widgets/judge_num.h"

#include "connection/popups/popup_message.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/text.h"

namespace mj {

void JudgeNum::Awake() { RegisterMethod("InputCount", [this] { InputCount(); }); }

int JudgeNum::CharacterCount(std::string_view text) {
    int count = 0;
    for (char c : text) {
        // "4位" is four bytes but counts as 2, since the last two bytes of 位 are skipped.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;  // not a continuation byte
    }
    return count;
}

void JudgeNum::InputCount() {
    const Text* text = GetComponent<Text>();
    if (!text) return;
    // Checks length alone; empty text counts 0 and warns too.
    if (CharacterCount(text->text()) == kDigits) return;
    PopupMessage* popup = PopupMessage::_instance;
    if (!popup) {
        Log::Warning("no popup object; message not shown");
        return;
    }
    popup->ShowMessage(kWarning);
}

}  // namespace mj
