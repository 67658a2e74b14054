// StartSceneTest: the loopback cloud and game server, the settings that point the client at them, and the client's scenes, for tests that run the real start scene.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/render/renderer.h"
#include "platform/data/texture.h"
#include "support/game_server.h"
#include "support/harness.h"
#include "support/http_server.h"
#include "support/screen_shot.h"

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

// StartSceneTest drawn off screen, with the checks of the look tests.
class StartSceneLookTest : public StartSceneTest {
protected:
    using StartSceneTest::StartSceneTest;
    ~StartSceneLookTest() override;

    // The start scene laid out for `s`, drawn off screen.
    void Boot(const ShotSize& s);
    // Until the version answer has come and the start-up has run, so nothing it
    // does later changes which panel shows.
    void Settle();
    // The last drawn frame, written to ShotDir()/file.
    std::shared_ptr<Texture> Shot(const std::string& file);

    // An object by "Root/a/b" path under a shown root, hidden ones included.
    static GameObject* Obj(const std::string& path);
    // The object that a tap at the centre of `path` reaches.
    static GameObject* HitAt(const std::string& path);
    static bool Under(GameObject* o, const std::string& path);
    // Every shown button and toggle under `path` lies on the screen, takes a tap
    // at its centre and is at least 44 screen pixels high.
    // `foreign` names controls that another part of the client adds to the panel.
    static void ExpectTargets(const std::string& path, const ShotSize& s, const std::vector<std::string>& foreign = {});

    std::unique_ptr<Renderer> renderer;
};

}  // namespace mj::test
