// StartSceneTest: the loopback cloud and game server, the settings that point the client at them, and the client's scenes, for tests that run the real start scene.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/game_server.h"
#include "support/harness.h"
#include "support/http_server.h"

namespace mj::test {

// The game server's answer to a sign-in: uid 10086, "张三丰"; an empty `idcard` asks for the real-name check.
std::string OnLoginLine(const std::string& idcard = "x");

struct StartSceneOptions {
    // `lantingConfig`: the body of "/lanshimj/LantingConfig.txt".
    explicit StartSceneOptions(std::string lantingConfig = "{}") : lantingConfig(std::move(lantingConfig)) {}
    // A setting set before the constants are read again.
    StartSceneOptions& Setting(std::string key, std::string value) {
        settings.emplace_back(std::move(key), std::move(value));
        return *this;
    }
    StartSceneOptions& OnLogin(std::string line) {
        onLogin = std::move(line);
        return *this;
    }
    // No network override and no host activity of the test's own.
    StartSceneOptions& WithoutHost() {
        host = false;
        return *this;
    }

    std::string lantingConfig;
    std::vector<std::pair<std::string, std::string>> settings;
    std::string onLogin = OnLoginLine();
    // A reachable network and a host activity without a battery, both reset at the end.
    bool host = true;
};

class StartSceneTest : public ::testing::Test {
protected:
    explicit StartSceneTest(const StartSceneOptions& options = StartSceneOptions());
    ~StartSceneTest() override;

    // Until the network root is made and the WeChat sign-in panel shows.
    void AwaitSignInPanel();
    // An account sign-in through the panels, until signed in with the sign-in panel gone.
    void SignInWithAccount(const std::string& user = "alice", const std::string& password = "pw");
    // The guide opens 0.5 s after a sign-in with a known id card; closes it when it shows.
    void CloseGuide();

    TestHttpServer cloud;
    ScriptedGameServer game;
    Harness h;
    TempDir noBattery;

private:
    bool host_;
    bool addressSettled_ = false;  // the start routine has read the server address file
};

}  // namespace mj::test
