// LoomTest: a network root with the socket client and its queue holders, a popup, the scenes, and a scripted server on loopback.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "connection/signin/heart_beat.h"
#include "connection/socket/hooks.h"
#include "connection/socket/loom_protect.h"
#include "connection/popups/popup_message.h"
#include "connection/socket/queue_holders.h"
#include "connection/signin/socket_message_login.h"
#include "connection/socket/test_loom.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/main_thread.h"
#include "platform/data/settings.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"
#include "support/game_server.h"
#include "support/harness.h"

namespace mj::test {

// Connects `loom` and waits until `server` has accepted connection number `count` - 1.
inline void ConnectAndAccept(TestLoom& loom, ScriptedGameServer& server, int count = 1) {
    ASSERT_TRUE(loom.Connect());
    ASSERT_TRUE(server.WaitForConnections(count));
}

// Sends `bytes` (nothing when empty), then a heartbeat line, and steps frames without advancing the clock
// until the heartbeat is dispatched: every line before it has been handled. Then steps `frames` frames for
// the posted actions and a pending scene load.
inline bool DeliverBeforeHeartbeat(Harness& h, ScriptedGameServer& server, const std::string& bytes, int frames) {
    int before = h.log().Count("TestLoom:heartbeat");
    if (!bytes.empty() && !server.Send(bytes)) return false;
    if (!server.SendLine(R"({"method":"heartbeat"})")) return false;
    bool done = h.StepUntil([&] { return h.log().Count("TestLoom:heartbeat") > before; }, 5.0, 0.0f);
    h.engine().StepFrames(frames, 0.0f);
    return done;
}

class LoomTest : public ::testing::Test {
protected:
    LoomTest() {
        Settings::ResetToDefaults();
        ConstInfo::ResetForTests();
        OnlineGameInfo::ResetForTests();
        ConnectionHooks::ResetForTests();
        SocketMessageChat::hasReader = false;
        SocketAudioChatQueue::locked = false;
        HeartBeat::connectTime = 0.0f;
        Screen::SetSize(1920, 1080);
        for (const char* scene : {"roomMenu", "game", "game_ipad", "playback", "playback_ipad"}) {
            h.engine().scenes().Register(scene, [] {});
        }
        h.engine().scenes().LoadSceneNow("roomMenu");

        root = GameObject::Create("NetworkRoot");
        loom = root->AddComponent<TestLoom>();
        ui = root->AddComponent<SocketMessageUI>();
        login = root->AddComponent<SocketMessageLogin>();
        chat = root->AddComponent<SocketMessageChat>();
        voice = root->AddComponent<SocketAudioChatQueue>();
        personal = root->AddComponent<SocketMessagePersonalRoom>();
        heart = root->AddComponent<HeartBeat>();
        root->AddComponent<LoomProtect>();
        GameObject* popupObject = GameObject::Create("PopupMessage");
        popup = popupObject->AddComponent<PopupMessage>();
        popupObject->DontDestroyOnLoad();
        h.Frames(1);

        ConstInfo::ip = std::string(ScriptedGameServer::kHost);
        ConstInfo::port = server.port();
    }

    // Connects and waits until the server has accepted connection number `count` - 1.
    void ConnectNow(int count = 1) { ConnectAndAccept(*loom, server, count); }

    // Steps frames without advancing the clock until `done` holds (real sockets).
    bool Await(const std::function<bool()>& done, double wallSeconds = 5.0) {
        return h.StepUntil(done, wallSeconds, 0.0f);
    }

    // Sends `bytes` and a heartbeat; until every line before it has been handled, then two frames.
    bool Deliver(const std::string& bytes) { return DeliverBeforeHeartbeat(h, server, bytes, 2); }
    bool DeliverLine(const std::string& line) { return Deliver(line + "\r\n"); }

    std::vector<std::string> Drain(MessageQueue& q) {
        std::vector<std::string> out;
        while (auto line = q.Pop()) out.push_back(*line);
        return out;
    }

    ScriptedGameServer server;
    Harness h;
    GameObject* root = nullptr;
    TestLoom* loom = nullptr;
    SocketMessageUI* ui = nullptr;
    SocketMessageLogin* login = nullptr;
    SocketMessageChat* chat = nullptr;
    SocketAudioChatQueue* voice = nullptr;
    SocketMessagePersonalRoom* personal = nullptr;
    HeartBeat* heart = nullptr;
    PopupMessage* popup = nullptr;
};

}  // namespace mj::test
