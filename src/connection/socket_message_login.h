// SocketMessageLogin: the holder of the login-answer queue on the network root.
#pragma once

#include "connection/queue_holders.h"

namespace mj {

// Filled by the dispatch with the sign-in answers ("onLogin", "onReLogin",
// "onLoginError", "onOtherLogin", "onWeixinLogined", "onJoinRoomOtherUser" and
// agent-room "onCreateRoom" lines); the sign-in drains it on the main thread.
class SocketMessageLogin : public QueueHolder<SocketMessageLogin> {};

}  // namespace mj
