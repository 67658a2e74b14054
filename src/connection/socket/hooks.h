// ConnectionHooks: the typed hooks through which the connection core reaches lobby, table and sign-in components.
//
// A component of a later subsystem installs its hooks when it wakes and clears
// them when it is destroyed. Hooks are installed and called on the main thread
// only; the dispatch posts its calls there. Calling a hook that nobody
// installed logs and does nothing.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace mj {

// Logs that hook `hookName` was called while nobody had installed it.
void LogUnset(const char* hookName);

template <class Signature>
class Hook;

template <class R, class... Args>
class Hook<R(Args...)> {
public:
    using Function = std::function<R(Args...)>;

    explicit Hook(const char* name) : name_(name) {}
    Hook(const Hook&) = delete;
    Hook& operator=(const Hook&) = delete;

    void Set(Function fn) {
        std::lock_guard lock(mutex_);
        fn_ = std::move(fn);
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        fn_ = nullptr;
    }
    bool IsSet() const {
        std::lock_guard lock(mutex_);
        return static_cast<bool>(fn_);
    }
    const char* name() const { return name_; }

    // Calls the installed function; unset, logs and returns R{}.
    R operator()(Args... args) const {
        Function fn = Get();
        if (!fn) {
            LogUnset(name_);
            return R();
        }
        return fn(std::forward<Args>(args)...);
    }

    // Calls the installed function when there is one; silent otherwise.
    R CallIfSet(Args... args) const {
        Function fn = Get();
        if (!fn) return R();
        return fn(std::forward<Args>(args)...);
    }

private:
    Function Get() const {
        std::lock_guard lock(mutex_);
        return fn_;
    }

    const char* name_;
    mutable std::mutex mutex_;
    Function fn_;
};

// The saved login the sign-in keeps on disk.
struct SavedLogin {
    std::string username;
    std::string finalStr;   // login hash
    std::string timeStamp;  // time text of the hash
};

struct ConnectionHooks {
    // Lobby controller (installed while one lives).
    static Hook<void()> autoLogin;          // sign in again from the saved login
    static Hook<void()> updateCard;         // show OnlineGameInfo::card
    static Hook<void()> showLoginPanel;
    static Hook<void()> hidePersonalPanel;
    // Agent home: reload the agent's room list.
    static Hook<void()> cleanAgentRooms;
    // Notice banner: show this notice.
    static Hook<void(const std::string&)> showNotice;
    // Table controller (installed while one lives).
    static Hook<void()> tableClearOldInfo;  // forget the last handled table line
    // Every seat whose player is `uid` plays voice clip `val`; returns the seats that matched.
    static Hook<int(int uid, const std::string& val)> tableSeatTalk;
    // Saved login (sign-in): the saved values when a full login is saved, and its removal.
    static Hook<std::optional<SavedLogin>()> savedLogin;
    static Hook<void()> deleteSavedLogin;

    // Version check of the start scene (installed after a failed version answer):
    // runs the check again and then `then` once the network root is up; false
    // when no rerun is due, so the sign-in goes on as usual.
    static Hook<bool(std::function<void()> then)> rerunVersionCheck;
    // Audio controller: re-apply OnlineGameInfo::playBGM and playAudio.
    static inline Hook<void()> applyAudioSwitches{"applyAudioSwitches"};
    // Agent notices: a player (uid, nick) failed to join the agent's room `roomcode`.
    static inline Hook<void(int uid, const std::string& nick, int roomcode)> joinRoomOtherUser{"joinRoomOtherUser"};

    // Create-room panel's `created`; written by the receive thread.
    static std::atomic<int> createRoomCreated;

    // Clears every hook and resets the values (tests).
    static void ResetForTests();
};

}  // namespace mj
