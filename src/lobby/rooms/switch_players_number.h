// SwitchPlayersNumber: the pay options' pictures of the create-room panel, in circles for four players and in hands for fewer.
//
// Set by the scene builder: juImage (the pay options' pictures), fourPlayers
// and fourLessPlayers (sprites index-aligned with juImage), fourPlayersToggle.
// Method bound by name: "SelectToggle" (a player-count toggle changed).
#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/data/texture.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"

namespace mj {

class SwitchPlayersNumber : public Component {
public:
    std::vector<Handle<Image>> juImage;
    std::vector<std::shared_ptr<Sprite>> fourPlayers;
    std::vector<std::shared_ptr<Sprite>> fourLessPlayers;
    Handle<Toggle> fourPlayersToggle;

    void Awake() override;

    void SelectToggle();
};

}  // namespace mj
