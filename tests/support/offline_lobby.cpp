/*
 * Puts settings and static state back to a known start for lobby tests, and searches the scene's
 * roots by name.
 */
#include "support/offline_lobby.h"

#include "connection/socket/hooks.h"
#include "platform/core/engine.h"
#include "platform/data/settings.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"

namespace mj::test {

void ResetForOfflineLobby(std::initializer_list<std::pair<const char*, const char*>> extra) {
    Settings::ResetToDefaults();
    for (const auto& [key, value] : extra) Settings::Set(key, value);
    // Written after `extra`, so these two values win over the same keys there.
    Settings::Set("cloud.endpoint", "http://127.0.0.1:1/");
    Settings::Set("head.defaultUrl", "");
    ConstInfo::ResetForTests();
    OnlineGameInfo::ResetForTests();
    ConnectionHooks::ResetForTests();
    ConstInfo::weixinLogin = false;
}

GameObject* FindAnywhere(const char* name) {
    // Each root's whole subtree is searched before the next root.
    for (GameObject* r : Engine::Get().Roots()) {
        if (r->name() == name) return r;
        if (GameObject* o = r->FindDeep(name)) return o;
    }
    return nullptr;
}

}  // namespace mj::test
