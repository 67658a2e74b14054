// SocketMessageLogin: the login-answer queue on the network root and its consumer, which applies one sign-in answer per frame.
#pragma once

#include <string>

#include "connection/socket/queue_holders.h"

namespace mj {

// Filled by the dispatch with the sign-in answers ("onLogin", "onReLogin",
// "onLoginError", "onOtherLogin", "onWeixinLogined", "onJoinRoomOtherUser" and
// agent-room "onCreateRoom" lines); drained here on the main thread, one line
// per frame, under the queue's lock (the table queue's lock is taken inside it
// for "onReLogin").
class SocketMessageLogin : public QueueHolder<SocketMessageLogin> {
public:
    static constexpr const char* kQueueName = "SocketMessageLogin";
    // A handful of answers per sign-in; an "onReLogin" carries the table and may be long.
    static constexpr MessageQueue::Bound kBound{36, std::size_t{16} << 20};

    void Awake() override;  // also installs the saved-login and re-login hooks
    void Update() override;  // Execute()

    // Handles at most one queued line.
    void Execute();
    // Sends "responseLocation" with OnlineGameInfo::locationInfo when there is one.
    static void SendLocation();

    // The popup text of an "onLoginError" code; none for an unknown code.
    static const char* LoginErrorText(const std::string& code);

private:
    void Handle(const std::string& line);
};

}  // namespace mj
