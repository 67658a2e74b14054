// Helpers for lobby tests without a cloud: the settings and state reset, and finding the lobby's objects by name.
#pragma once

#include <initializer_list>
#include <utility>

#include "platform/core/game_object.h"

namespace mj::test {

// Default settings with the cloud where nothing listens (its fetches fail at once) and no default head
// picture, plus `extra`; the constants, the player, the connection hooks reset; account sign-in.
void ResetForOfflineLobby(std::initializer_list<std::pair<const char*, const char*>> extra = {});

// The first root named `name`, or the first object of that name below a root, hidden ones included.
GameObject* FindAnywhere(const char* name);

}  // namespace mj::test
