/*
 * Swaps the pay options' pictures to suit the player count.
 */
#include "lobby/rooms/switch_players_number.h"

namespace mj {

void SwitchPlayersNumber::Awake() { RegisterMethod("SelectToggle", [this] { SelectToggle(); }); }

void SwitchPlayersNumber::SelectToggle() {
    Toggle* four = fourPlayersToggle.get();
    // An unset toggle counts as fewer than four players.
    const auto& sprites = four && four->isOn() ? fourPlayers : fourLessPlayers;
    for (std::size_t i = 0; i < juImage.size(); ++i) {
        Image* picture = juImage[i].get();
        // Pictures without a matching sprite keep their current one.
        if (!picture || i >= sprites.size()) continue;
        picture->SetSprite(sprites[i]);
    }
}

}  // namespace mj
