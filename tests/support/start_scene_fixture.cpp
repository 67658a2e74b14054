/*
 * Runs the client's start scene against a loopback web server and a scripted game server, and
 * carries a test from boot to a signed-in client. The StartSceneTest constructor writes the
 * settings, resets the client's static state, scripts the servers' answers and registers the
 * scenes, but loads none. A scene must therefore be loaded, by the test or by Boot, before
 * AwaitSignInPanel or Settle can pass, since both wait for the TestLoom instance. The look-test
 * half shares the same engine, draws it through one renderer, and finds objects by path to check
 * what a tap would reach.
 */
#include "support/start_scene_fixture.h"

#include <algorithm>
#include <optional>

#include "app/scenes.h"
#include "connection/socket/hooks.h"
#include "connection/startup/menu_ui_manager.h"
#include "connection/socket/test_loom.h"
#include "connection/startup/virsion_controller.h"
#include "platform/core/application.h"
#include "platform/host/host_activity.h"
#include "platform/net/network.h"
#include "platform/data/settings.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/type_scale.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"
#include "support/scene_driver.h"

namespace mj::test {

// The id card is pasted between the quotes unescaped, so it must hold no quote or backslash.
// OnLoginLine("") ends in "idcard":"","flag":"0"}.
std::string OnLoginLine(const std::string& idcard) {
    return R"({"method":"onLogin","uid":10086,"head":"","token":"tk","gold":"0","username":"张三丰","usersize":1,)"
           R"("ip":"127.0.0.1","sex":1,"card":"28","reportTo":"","agentid":0,"email":"","phone":"","truename":"",)"
           R"("idcard":")" +
           idcard + R"(","flag":"0"})";
}

StartSceneTest::StartSceneTest(const StartSceneOptions& options) : host_(options.host) {
    Settings::ResetToDefaults();
    Settings::Set("cloud.endpoint", cloud.Url("/"));
    Settings::Set("server.address", "127.0.0.2");
    Settings::Set("server.servletPort", cloud.port());
    Settings::Set("server.socketPort", game.port());
    // After the defaults above, so a test's value for the same key wins, and before the constants
    // are reset, so they see it.
    for (const auto& [key, value] : options.settings) Settings::Set(key, value);
    ConstInfo::ResetForTests();
    OnlineGameInfo::ResetForTests();
    ConnectionHooks::ResetForTests();
    VirsionController::ResetForTests();
    MenuUIManager::isShow = true;
    Application::SetPlatform(RuntimePlatform::LinuxPlayer);
    if (host_) {
        Network::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
        HostActivity::ResetForTests();
        HostActivity::Current()->battery().SetRoot(noBattery.path());
    }

    cloud.ServeText("/lanshimj/ip.txt", "127.0.0.1\n");
    cloud.ServeText("/gameLzMahjong/SetCorpinfo", "110=110");
    cloud.ServeText("/lanshimj/LantingConfig.txt", options.lantingConfig);
    game.AnswerWhen("\"method\":\"responseHeart\"", R"({"method":"heartbeat"})");
    game.AnswerWhen("\"method\":\"login\"", options.onLogin);
    RegisterClientScenes(h.engine().scenes());
}

// The override and the host activity outlive the test object, so they are put back here, but only
// when the constructor set them. The settings and other statics are left to the next constructor.
StartSceneTest::~StartSceneTest() {
    if (!host_) return;
    Network::SetReachabilityOverride(std::nullopt);
    HostActivity::ResetForTests();
}

void StartSceneTest::AwaitSignInPanel() {
    // The clock stands still while real sockets answer, so no watchdog can trip meanwhile.
    ASSERT_TRUE(h.Await([] { return TestLoom::_instance && Shown("Canvas/weChatLoginPanel"); })) << h.log().Joined();
    // The start routine signs in from a saved login once the address file has come; a sign-in of the
    // test's own must not race it.
    if (!addressSettled_) {
        ASSERT_TRUE(h.Await([&] { return h.log().Contains("当前ip："); })) << h.log().Joined();
        // Remembered because a test may clear the log between calls; a later call would then wait
        // for a line that is gone.
        addressSettled_ = true;
    }
}

void StartSceneTest::SignInWithAccount(const std::string& user, const std::string& password) {
    AwaitSignInPanel();
    // A failed ASSERT in AwaitSignInPanel returns from that method alone, so without this check
    // the taps would go on against a missing panel.
    if (HasFatalFailure()) return;
    TapPath(h, "Canvas/weChatLoginPanel/btnAccount");
    TypeInto(h, "Canvas/loginPanel/box/username", user);
    TypeInto(h, "Canvas/loginPanel/box/passsword", password);
    TapPath(h, "Canvas/loginPanel/box/btnLogin");
    ASSERT_TRUE(h.Await([] { return OnlineGameInfo::logined.load() && !Shown("Canvas/loginPanel"); }))
        << h.log().Joined();
}

void StartSceneTest::CloseGuide() {
    h.Advance(0.6);
    if (Shown("Canvas/GuidPanel")) TapPath(h, "Canvas/GuidPanel/frame/btnClose");
}

// The renderer is attached to the engine inside h, a base class member, so it goes while that
// engine still exists.
StartSceneLookTest::~StartSceneLookTest() { renderer.reset(); }

// May be called again with another size: after 1280x720, a call with 1024x768 keeps the renderer,
// resizes it and loads the scene anew. Both sizes are set before the load, so the scene is laid
// out for `s` from its first frame.
void StartSceneLookTest::Boot(const ShotSize& s) {
    if (!renderer) {
        RendererOptions options;
        options.width = s.width;
        options.height = s.height;
        auto made = Renderer::Create(options);
        ASSERT_TRUE(made) << made.error();
        renderer = std::move(made).value();
        renderer->Attach(h.engine());
    }
    renderer->Resize(s.width, s.height);
    Screen::SetSize(s.width, s.height);
    h.engine().scenes().LoadSceneNow("roomMenu");
}

void StartSceneLookTest::Settle() {
    ASSERT_TRUE(h.Await([] { return VirsionController::ischecked && TestLoom::_instance; })) << h.log().Joined();
    // Frames of zero length let per-frame work finish without adding game time.
    h.engine().StepFrames(3, 0.0f);
}

// Reads the pixels already drawn and draws nothing itself. A failed read gives null; a failed
// write fails the test but still returns the pixels.
std::shared_ptr<Texture> StartSceneLookTest::Shot(const std::string& file) {
    auto pixels = renderer->ReadPixels();
    EXPECT_TRUE(pixels) << pixels.error();
    if (!pixels) return nullptr;
    EXPECT_TRUE(ScreenCapture::WriteImage(*pixels.value(), test::ShotDir() + "/" + file));
    return pixels.value();
}

// Splits at the first slash: "Canvas/loginPanel/box" looks up the root "Canvas", then
// "loginPanel/box" below it. A path without a slash gives null, even if it names a root.
GameObject* StartSceneLookTest::Obj(const std::string& path) {
    const auto slash = path.find('/');
    if (slash == std::string::npos) return nullptr;
    GameObject* root = GameObject::FindInScene(path.substr(0, slash));
    return root ? root->Find(path.substr(slash + 1)) : nullptr;
}

// Null means either that `path` names nothing or that the tap hits nothing. The hit may be a child
// of the object or something covering it, which Under can tell apart.
GameObject* StartSceneLookTest::HitAt(const std::string& path) {
    GameObject* o = Obj(path);
    return o ? EventSystem::Get().Raycast(WorldBounds(o).center()) : nullptr;
}

bool StartSceneLookTest::Under(GameObject* o, const std::string& path) {
    GameObject* root = Obj(path);
    return o && root && (o == root || o->IsChildOf(root));
}

void StartSceneLookTest::ExpectTargets(const std::string& path, const ShotSize& s,
                                       const std::vector<std::string>& foreign) {
    GameObject* panel = Obj(path);
    ASSERT_NE(panel, nullptr) << path;
    const std::vector<Selectable*> controls = ControlsUnder(panel);
    // A panel without controls fails here; otherwise the loop would check nothing and pass.
    ASSERT_FALSE(controls.empty()) << path;
    for (Selectable* c : controls) {
        GameObject* o = c->gameObject();
        if (!o->activeInHierarchy()) continue;
        if (std::find(foreign.begin(), foreign.end(), o->name()) != foreign.end()) continue;
        ExpectReachable(o, s);
    }
}

}  // namespace mj::test
