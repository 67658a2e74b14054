// PlayBackBtn: the actions of a record row: replay its game, replay a typed game number, the score board, the circle share.
#pragma once

#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/input_field.h"
#include "replay/replay_records.h"

namespace mj {

class PlayBackBtn : public Component {
public:
    std::optional<Histroy_Item> info;  // the row's circle (circle rows only)
    Handle<InputField> input;          // a typed game number

    void Awake() override;

    // Replays the game named by the row object (a game number).
    void Play();
    // Renames the row object to the typed number (digits only), then plays it.
    void PlayWithCode();
    // Opens the scene's score board for the row's game.
    void ShowInfo();
    // Shares the circle's totals as text through the share sheet.
    void ShareResultToFrends();
    // The shared text: every player's "nick得分：sum\n".
    static std::string ShareText(const Histroy_Item& circle);
};

}  // namespace mj
