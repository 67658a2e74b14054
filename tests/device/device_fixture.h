// DeviceTest: a lobby scene with the sharing bridge "manager", a fresh desktop host activity, and a socket client for a scripted server on loopback.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "connection/socket/hooks.h"
#include "connection/socket/test_loom.h"
#include "device/bridge/device_hooks.h"
#include "device/bridge/we_chat_plugins.h"
#include "platform/core/game_object.h"
#include "platform/host/host_activity.h"
#include "platform/net/http_client.h"
#include "platform/data/settings.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"
#include "support/game_server.h"
#include "support/harness.h"

namespace mj::test {

class DeviceTest : public ::testing::Test {
protected:
    DeviceTest() {
        Settings::ResetToDefaults();
        ConstInfo::ResetForTests();
        OnlineGameInfo::ResetForTests();
        ConnectionHooks::ResetForTests();
        DeviceHooks::ResetForTests();
        HostActivity::ResetForTests();
        host = HostActivity::Current();
        host->battery().SetRoot(noBattery.path());  // this machine's batteries stay out of the tests
        for (const char* scene : {"roomMenu", "game", "game_ipad", "playback", "playback_ipad"}) {
            h.engine().scenes().Register(scene, [] {});
        }
        h.engine().scenes().LoadSceneNow("roomMenu");

        GameObject* manager = GameObject::Create(WeChatPlugins::kObjectName);
        plugins = manager->AddComponent<WeChatPlugins>();
        h.Frames(1);
        ConstInfo::ip = std::string(ScriptedGameServer::kHost);
        ConstInfo::port = server.port();
    }

    ~DeviceTest() override {
        HttpClient::SetDefaultCaFile("");
        HostActivity::ResetForTests();
    }

    // A socket client on an object kept across scene loads.
    TestLoom* AddLoom() {
        GameObject* root = GameObject::Create("NetworkRoot");
        root->DontDestroyOnLoad();
        TestLoom* loom = root->AddComponent<TestLoom>();
        h.Frames(1);
        return loom;
    }

    // Steps frames without advancing the clock until `done` holds (real sockets).
    bool Await(const std::function<bool()>& done, double wallSeconds = 10.0) {
        return h.StepUntil(done, wallSeconds, 0.0f);
    }

    // Delivers a host callback and runs the frame in which it arrives.
    void Callback(const std::string& object, const std::string& method, const std::string& text) {
        host->InjectCallback(object, method, text);
        h.engine().StepFrames(1, 0.0f);
    }

    ScriptedGameServer server;
    Harness h;
    TempDir noBattery;
    std::shared_ptr<HostActivity> host;
    WeChatPlugins* plugins = nullptr;
};

// The room a share speaks of, and who shares it.
struct SharedRoom {
    int code, way, locway, pay, maxPlayer, uid;
};

// Sets the room and the download link every share carries.
inline void SetSharedRoom(const SharedRoom& room) {
    OnlineGameInfo::roomcode = room.code;
    OnlineGameInfo::way = room.way;
    OnlineGameInfo::locway = room.locway;
    OnlineGameInfo::pay = room.pay;
    OnlineGameInfo::maxPlayer = room.maxPlayer;
    OnlineGameInfo::uid = room.uid;
    ConstInfo::downAppUrlStr = std::string("https://dl.example/app");
}

// Whether `expected` appear in `lines` in this order (others may come between).
inline ::testing::AssertionResult InOrder(const std::vector<std::string>& lines,
                                          const std::vector<std::string>& expected) {
    std::size_t at = 0;
    for (const std::string& line : lines) {
        if (at < expected.size() && line == expected[at]) ++at;
    }
    if (at == expected.size()) return ::testing::AssertionSuccess();
    std::string all;
    for (const std::string& line : lines) all += "  " + line + "\n";
    return ::testing::AssertionFailure() << "missing log line \"" << expected[at] << "\" in:\n" << all;
}

}  // namespace mj::test
