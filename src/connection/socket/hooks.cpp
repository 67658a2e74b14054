/*
 * Defines the shared static hooks, so the component that installs a function and the code that
 * calls it meet at the same object. The literal given to a hook is kept by pointer and appears in
 * the LogUnset warning when operator() finds nothing installed.
 */
#include "connection/socket/hooks.h"

#include "platform/core/log.h"

namespace mj {

void LogUnset(const char* hookName) {
    Log::Warning(std::string("hook not installed, skipped: ") + hookName);
}

Hook<void()> ConnectionHooks::autoLogin{"autoLogin"};
Hook<void()> ConnectionHooks::updateCard{"updateCard"};
Hook<void()> ConnectionHooks::showLoginPanel{"showLoginPanel"};
Hook<void()> ConnectionHooks::hidePersonalPanel{"hidePersonalPanel"};
Hook<void()> ConnectionHooks::cleanAgentRooms{"cleanAgentRooms"};
Hook<void(const std::string&)> ConnectionHooks::showNotice{"showNotice"};
Hook<void()> ConnectionHooks::tableClearOldInfo{"tableClearOldInfo"};
Hook<int(int, const std::string&)> ConnectionHooks::tableSeatTalk{"tableSeatTalk"};
Hook<std::optional<SavedLogin>()> ConnectionHooks::savedLogin{"savedLogin"};
Hook<void()> ConnectionHooks::deleteSavedLogin{"deleteSavedLogin"};
Hook<bool(std::function<void()>)> ConnectionHooks::rerunVersionCheck{"rerunVersionCheck"};
std::atomic<int> ConnectionHooks::createRoomCreated{0};

void ConnectionHooks::ResetForTests() {
    autoLogin.Clear();
    updateCard.Clear();
    showLoginPanel.Clear();
    hidePersonalPanel.Clear();
    cleanAgentRooms.Clear();
    showNotice.Clear();
    tableClearOldInfo.Clear();
    tableSeatTalk.Clear();
    savedLogin.Clear();
    deleteSavedLogin.Clear();
    rerunVersionCheck.Clear();
    // This hook and the next are defined inline in the header, so they are absent from the
    // definitions above but need clearing too. A hook added later must also be listed here by
    // hand.
    applyAudioSwitches.Clear();
    joinRoomOtherUser.Clear();
    createRoomCreated = 0;
}

}  // namespace mj
