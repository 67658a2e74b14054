// JoinRoomFuc: the room-code keypad; the last box filled sends "joinRoomByCode".
//
// Set by the scene builder: codeTexts, the code boxes left to right (else the
// Text of each child of the object named "codeTexts" under this one).
// Methods bound by name: "OnInputCode" (argument: the key's digit),
// "DeleteLastCode", "ClearAllCode".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/text.h"

namespace mj {

class JoinRoomFuc : public Component {
public:
    std::vector<Handle<Text>> codeTexts;

    void Awake() override;

    // A key: fills the first empty box; the last box sends the joined code.
    void OnInputCode(const std::string& code);
    // Empties the last box that holds text.
    void DeleteLastCode();
    void ClearAllCode();

    // The boxes' texts joined, as a room code: digits only, within int.
    static std::optional<int> ReadCode(const std::string& joined);
};

}  // namespace mj
