// The real start scene against the loopback cloud and game server: lobby buttons that reach the host activity,
// the WeChat button's mask, the host's callbacks to the objects kept across scenes, and the sign-in again
// from the saved login after the server dropped the connection.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "connection/signin/cookie_helper.h"
#include "connection/startup/menu_ui_manager.h"
#include "connection/socket/test_loom.h"
#include "device/bridge/other_share.h"
#include "device/bridge/test_location.h"
#include "device/bridge/we_chat_component.h"
#include "device/bridge/we_chat_fuc.h"
#include "platform/core/application.h"
#include "platform/data/crypto.h"
#include "platform/core/game_object.h"
#include "platform/host/host_activity.h"
#include "platform/data/resources.h"
#include "platform/ui/event_system.h"
#include "platform/data/wire.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"
#include "support/scene_driver.h"
#include "support/start_scene_fixture.h"

namespace mj::test {
namespace {

constexpr const char* kLoginMethod = "\"method\":\"login\"";

class Lobby : public StartSceneTest {
protected:
    Lobby()
        : StartSceneTest(StartSceneOptions(R"({"priceAppUrlStr":"https://price.example/?uid="})")
                             .Setting("service.account", "kefu0001")) {
        host = HostActivity::Current();
        h.engine().scenes().LoadSceneNow("roomMenu");
    }

    GameObject* Find(const std::string& path) { return FindPath(path); }
    bool Shown(const std::string& path) { return test::Shown(path); }
    void Tap(const std::string& path) { TapPath(h, path); }
    void Type(const std::string& path, const std::string& text) {
        TypeInto(h, path, text);
    }

    // Up to the WeChat sign-in panel, with the network root and the sharing bridge made.
    void StartUp() {
        AwaitSignInPanel();
        if (HasFatalFailure()) return;
        ASSERT_NE(Find("manager"), nullptr);
    }

    // An account sign-in through the panels, up to the lobby with nothing over it.
    void SignIn(const std::string& user, const std::string& password) {
        StartUp();
        SignInWithAccount(user, password);
        if (HasFatalFailure()) return;
        CloseGuide();
        ASSERT_FALSE(Shown("Canvas/weChatLoginPanel"));
    }

    // Root objects named `name` carrying a T.
    template <class T>
    int RootsWith(const std::string& name) {
        int n = 0;
        for (GameObject* root : h.engine().Roots()) {
            if (!root->IsDestroyed() && root->name() == name && root->GetComponent<T>()) ++n;
        }
        return n;
    }

    std::string LogoBytes() {
        auto logo = Resources::LoadTexture("tlogo");
        return "<" + std::to_string(logo ? logo->EncodeToPNG().value_or(Bytes{}).size() : 0) + " bytes>";
    }

    std::shared_ptr<HostActivity> host;
};

TEST_F(Lobby, ServiceShareAndGuideButtonsReachTheHostActivity) {
    SignIn("alice", "pw");
    // The guide share carries a link of the remote configuration: wait for it (clock held).
    ASSERT_TRUE(h.Await([] { return !ConstInfo::priceAppUrlStr.get().empty(); }));
    OnlineGameInfo::uid = 10086;
    const std::string data = Application::persistentDataPath();
    struct Row {
        std::string what;
        std::function<void()> press;
        std::string hostCall;
    };
    const std::vector<Row> rows = {
        {"customer service", [&] { Tap("Canvas/bottomBar/btnService"); }, R"(CopytoClipboard("kefu0001"))"},
        {"picture share", [&] { Tap("Canvas/bottomBar/btnShare"); },
         "sendWxLocalImageToFriends(1, \"" + data + "/b.jpg\", 5, 5)"},
        {"guide page 1",
         [&] {
             Tap("Canvas/bottomBar/btnActivity");
             ASSERT_TRUE(Shown("Canvas/GuidPanel"));
             MenuUIManager::_instance->curGuideIndex = 1;
             Tap("Canvas/GuidPanel/frame/ActiveImg");
         },
         "ShareToCircle(2, \"https://price.example/?uid=10086\", " + LogoBytes() + ")"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        host->ClearJournal();
        h.log().Clear();
        row.press();
        EXPECT_EQ(host->JournalText(), std::vector<std::string>{row.hostCall});
        EXPECT_FALSE(h.log().Contains("sharing bridge missing")) << h.log().Joined();
    }
    EXPECT_EQ(host->clipboard().GetText(), "kefu0001");
}

TEST_F(Lobby, TheLobbyPacesItsWindowFromItsFirstFrame) {
    Application::SetTargetFrameRate(-1);
    h.engine().scenes().LoadSceneNow("roomMenu");
    // Without a server there is no version answer: the lobby is paced all the same.
    EXPECT_EQ(Application::targetFrameRate(), ConstInfo::targetFrame);
    h.Frames(3);
    EXPECT_EQ(Application::targetFrameRate(), ConstInfo::targetFrame);
    Application::SetTargetFrameRate(-1);
}

TEST_F(Lobby, TheWeChatButtonShowsTheMaskForTenSeconds) {
    StartUp();
    ASSERT_FALSE(Shown("Canvas/maskPanel"));
    const double pressedAt = h.engine().time();
    Tap("Canvas/weChatLoginPanel/btnWeChat");
    EXPECT_TRUE(Shown("Canvas/maskPanel"));
    // WeChat is absent on the desktop: the sign-in asked the host and went no further.
    EXPECT_EQ(host->JournalText(), std::vector<std::string>{"IsWechatInstalled()"});
    ASSERT_TRUE(h.StepUntil([&] { return !Shown("Canvas/maskPanel"); }, 10.0));
    EXPECT_NEAR(h.engine().time() - pressedAt, MenuUIManager::kWXMaskSeconds, 2.5 * Harness::kFrame);
}

TEST_F(Lobby, HostCallbacksReachTheLocationAndPayObjectsInEveryScene) {
    SignIn("alice", "pw");
    ASSERT_TRUE(game.WaitForLineContaining(kLoginMethod));
    for (const char* scene : {"roomMenu", "game", "roomMenu"}) {
        SCOPED_TRACE(scene);
        if (h.engine().scenes().activeSceneName() != scene) {
            h.engine().scenes().LoadSceneNow(scene);
            h.Frames(3);
        }
        const std::size_t before = game.Lines().size();
        host->InjectCallback(HostActivity::kLocationObject, "sendLocationMessage", std::string(scene) + "+30.1=120.2");
        host->InjectCallback(HostActivity::kOtherShareObject, "WXPayCallback", "9000");
        h.Frames(1);
        ASSERT_TRUE(game.WaitForLines(before + 1));
        auto sent = wire::ParseTree(game.Lines().back());
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent.value()["method"], "responseLocation");
        EXPECT_EQ(sent.value()["address"], scene);
        EXPECT_EQ(sent.value()["points"], "30.1=120.2");
        EXPECT_TRUE(h.log().Contains("OtherShare9000"));
        EXPECT_FALSE(h.log().Contains("host callback: no active object")) << h.log().Joined();
        h.log().Clear();
        EXPECT_EQ(RootsWith<TestLocation>(TestLocation::kObjectName), 1);
        EXPECT_EQ(RootsWith<OtherShare>(OtherShare::kObjectName), 1);
    }
}

TEST_F(Lobby, TwoLobbyLoadsLeaveOneOfEachObjectTheHostAnswersTo) {
    StartUp();
    GameObject* first = GameObject::FindInScene(WeChatComponent::kObjectName);
    ASSERT_NE(first, nullptr);
    auto* kept = first->GetComponent<WeChatComponent>();
    h.engine().scenes().LoadSceneNow("roomMenu");
    h.Frames(3);
    EXPECT_EQ(RootsWith<WeChatComponent>(WeChatComponent::kObjectName), 1);
    EXPECT_EQ(RootsWith<TestLocation>(TestLocation::kObjectName), 1);
    EXPECT_EQ(RootsWith<OtherShare>(OtherShare::kObjectName), 1);
    EXPECT_EQ(GameObject::FindInScene(WeChatComponent::kObjectName)->GetComponent<WeChatComponent>(), kept);
    // The new lobby's WeChat button uses the kept component.
    GameObject* panel = Find("Canvas")->Find("weChatLoginPanel");
    ASSERT_NE(panel, nullptr);
    panel->SetActive(true);  // its button finds the component when it starts
    h.Frames(1);
    GameObject* button = panel->Find("btnWeChat");
    ASSERT_NE(button, nullptr);
    auto* fuc = button->GetComponent<WeChatFuc>();
    ASSERT_NE(fuc, nullptr);
    EXPECT_EQ(fuc->weChatComponent.get(), kept);
}

TEST_F(Lobby, DroppedByTheServerTheClientSignsInAgainFromTheSavedLogin) {
    SignIn("alice", "s3cret");
    ASSERT_TRUE(game.WaitForLineContaining(kLoginMethod));
    const std::string time = OnlineGameInfo::timestamp.get();
    const std::string hash = Md5HexUpper("alice" + time + "s3cret");
    ASSERT_EQ(CookieHelper::Getusername(), "alice");
    ASSERT_EQ(game.connectionCount(), 1);

    game.Drop();
    ASSERT_TRUE(game.WaitForClosed(0));
    const double droppedAt = h.engine().time();
    h.log().Clear();
    // Nothing is pressed. After 3 quiet seconds (counted from the last line,
    // which came before the drop) a heartbeat goes out; 3 s without an answer
    // and the client reconnects and signs in from the saved login.
    double heartAt = -1;
    double reconnectAt = -1;
    while (reconnectAt < 0 && h.engine().time() < droppedAt + 10.0) {
        h.engine().Step(Harness::kFrame);
        if (heartAt < 0 && h.log().Contains("\"method\":\"responseHeart\"")) heartAt = h.engine().time();
        if (h.log().Contains("no answer within 3 s")) reconnectAt = h.engine().time();
    }
    ASSERT_GT(reconnectAt, 0) << h.log().Joined();
    // The heartbeat may have gone out just before the drop was seen (the quiet
    // seconds count from the last line); when it goes out after, the reconnect
    // follows it by the 3 s answer wait.
    if (heartAt > 0) {
        EXPECT_NEAR(reconnectAt - heartAt, 3.0, 2.5 * Harness::kFrame);
    }
    EXPECT_LE(reconnectAt - droppedAt, 6.0 + 5 * Harness::kFrame);
    // The clock stands still while the new connection comes up on loopback.
    ASSERT_TRUE(h.Await([&] { return game.CountContaining(kLoginMethod) >= 2; }, 10.0))
        << h.log().Joined();
    EXPECT_LT(h.engine().time() - reconnectAt, 1e-6);
    // The server's answer signs the client in again.
    ASSERT_TRUE(h.Await([&] { return h.log().Contains("socketmessageLOgin:onLogin"); }, 10.0))
        << h.log().Joined();
    h.Advance(1.0);

    ASSERT_EQ(game.connectionCount(), 2);
    std::vector<std::string> logins;
    for (const std::string& line : game.LinesOf(1)) {
        if (line.find(kLoginMethod) != std::string::npos) logins.push_back(line);
    }
    ASSERT_EQ(logins.size(), 1u) << "exactly one login on the new connection";
    auto login = wire::ParseTree(logins[0]);
    ASSERT_TRUE(login);
    EXPECT_EQ(login.value()["uname"], "alice");
    EXPECT_EQ(login.value()["pass"], hash);
    EXPECT_EQ(login.value()["timestamp"], time);
    EXPECT_FALSE(Shown("Canvas/loginPanel")) << "signed in again without the sign-in panel";
}

}  // namespace
}  // namespace mj::test
