// Keep-alive: heartbeats after quiet seconds, leaving a silent server, the network watch, the room-clear queue,
// the reconnect button, the button revealed by the network and the per-scene loading-panel hide.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "connection/signin/cookie_helper.h"
#include "connection/startup/delay_to_show.h"
#include "connection/popups/hide_loading_panel.h"
#include "connection/loom_fixture.h"
#include "connection/startup/menu_ui_manager.h"
#include "connection/popups/popup_view.h"
#include "connection/signin/re_connect_fuc.h"
#include "platform/net/network.h"
#include "platform/ui/event_system.h"
#include "platform/data/wire.h"

namespace mj::test {
namespace {

// Compared as a whole line and also counted in the log, so a change of key order or spacing in the
// request breaks both uses.
constexpr const char* kHeartbeat = "{\"method\":\"responseHeart\",\"directTo\":\"main\"}";
// Just a fragment, because the rest of a login request varies with the saved user, hash and time.
constexpr const char* kLoginMethod = "\"method\":\"login\"";

// The saved login, saved as the sign-in saves it.
void SaveLogin(const std::string& user, const std::string& hash, const std::string& time) {
    // SaveCookie is given the user alone; the hash and time reach the files through
    // OnlineGameInfo, so both must be set before the call.
    OnlineGameInfo::finalstr = hash;
    OnlineGameInfo::timestamp = time;
    CookieHelper::SaveCookie(user);
    ASSERT_TRUE(CookieHelper::HasCookie());
}

// A network root with the keep-alive and the reconnect panels, and the popup
// with its panels; the sign-in's saved login and re-login are the real ones.
class KeepAlive : public LoomTest {
protected:
    // The popup that the base fixture made is destroyed at once, not at the end of a frame, so
    // that no second popup exists when the one with panels is created. The new one outlives scene
    // loads because several tests change scene and then read its flags through the same pointer.
    KeepAlive() {
        HeartBeat::showReconnectBtn = false;
        Network::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
        DestroyImmediate(popup->gameObject());
        GameObject* popupObject = CreatePopupObject();
        popupObject->DontDestroyOnLoad();
        popup = popupObject->GetComponent<PopupMessage>();
        BuildReconnectPanels(root);
        reconnect = root->AddComponent<ReConnectFuc>();
        // the sign-in's automatic re-login, counted
        ConnectionHooks::autoLogin.Set([this] {
            ++autoLogins;
            MenuUIManager::AutoLogin();
        });
    }
    // The reachability override and the button flag are static and would carry over into the next
    // test. An empty optional removes the override instead of setting another state.
    ~KeepAlive() override {
        Network::SetReachabilityOverride(std::nullopt);
        HeartBeat::showReconnectBtn = false;
    }

    // Heartbeats sent so far (the send logs each request at once).
    int Sent() { return h.log().Count(kHeartbeat); }

    // Steps frames of virtual time until `done` holds; at most `seconds`.
    bool StepUntilVirtual(const std::function<bool()>& done, double seconds) {
        // The condition is tested before each step, so one that already holds costs no frame.
        // Steps go on while the clock is at or before the limit: called at 2.0 with 3.5 seconds,
        // the last step may start at 5.5 and end one frame later.
        double until = h.engine().time() + seconds;
        while (!done()) {
            if (h.engine().time() > until) return false;
            h.engine().Step(Harness::kFrame);
        }
        return true;
    }

    // Changes the override and nothing else; the network watch reacts when a later frame is
    // stepped.
    void Lose() { Network::SetReachabilityOverride(NetworkReachability::NotReachable); }
    // Comes back as a different kind of network than the one the constructor sets, so a return
    // counts whichever kind it is.
    void Restore() { Network::SetReachabilityOverride(NetworkReachability::ReachableViaCarrierDataNetwork); }

    // Belongs to the root object it was added to; the fixture must not delete it.
    ReConnectFuc* reconnect = nullptr;
    int autoLogins = 0;
};

// ---- heartbeat ----

TEST_F(KeepAlive, AHeartbeatGoesOutAfterEachThreeQuietSeconds) {
    // Each heartbeat needs an answer here, otherwise the silence watchdog would close the
    // connection in the middle of the measurement.
    server.AnswerWhen("responseHeart", "{\"method\":\"heartbeat\"}");
    ConnectNow();
    // Stands in for a finished sign-in; without this flag no heartbeat is sent.
    OnlineGameInfo::isConnectServe = true;
    std::vector<double> sentAt;
    const double start = h.engine().time();
    while (h.engine().time() < start + 10.0) {
        // The count is compared around a single frame, so the recorded time is that of the very
        // frame that sent the heartbeat.
        int before = Sent();
        h.engine().Step(Harness::kFrame);
        if (Sent() == before) continue;
        sentAt.push_back(h.engine().time());
        // the answer arrives while the clock stands still
        ASSERT_TRUE(Await([&] { return !loom->isWaitMsg.load(); }));
    }
    // Sends fall due a little after 3, 6 and 9 seconds; a fourth would come at about 12, outside
    // the ten seconds.
    ASSERT_EQ(sentAt.size(), 3u);
    double last = start;
    for (double at : sentAt) {
        // The small allowance absorbs rounding in the summed frame times. The upper bound leaves
        // room for the frames in which the limit is crossed and the answer is handled.
        EXPECT_GT(at - last, 3.0 - 1e-4);
        EXPECT_LT(at - last, 3.0 + 2.5 * Harness::kFrame);
        last = at;
    }
    ASSERT_TRUE(server.WaitForLines(3));
    // Equality over the whole list also shows that nothing but heartbeats went out on this
    // connection.
    EXPECT_EQ(server.LinesOf(0), std::vector<std::string>(3, kHeartbeat));
    EXPECT_EQ(autoLogins, 0);
    EXPECT_TRUE(loom->isConnect());
}

TEST_F(KeepAlive, EveryReceivedLinePushesTheNextHeartbeatBack) {
    ConnectNow();
    OnlineGameInfo::isConnectServe = true;
    // Two quiet seconds pass before the line arrives. It restarts the count, so the heartbeat is
    // due at 2 + 3 = 5 seconds and not at 3.
    h.Advance(2.0);
    ASSERT_TRUE(DeliverLine("{\"method\":\"onShowReady\"}"));
    ASSERT_TRUE(StepUntilVirtual([&] { return Sent() == 1; }, 4.0));
    // Checks the absolute clock, so it relies on connecting and delivering the line using up
    // hardly any virtual time.
    EXPECT_NEAR(h.engine().time(), 5.0, 2.5 * Harness::kFrame);
}

TEST_F(KeepAlive, NoHeartbeatWhileNotSignedIn) {
    ConnectNow();
    OnlineGameInfo::isConnectServe = false;
    // More than six heartbeat intervals, so a send that was merely late would show up as well.
    h.Advance(20.0);
    EXPECT_EQ(Sent(), 0);
    EXPECT_TRUE(server.Lines().empty());
}

TEST_F(KeepAlive, ASilentServerIsLeftAndTheSavedLoginSignsInAgainOnce) {
    SaveLogin("player1", "0123456789ABCDEF0123456789ABCDEF", "1700000000");
    // Set before connecting so that no line can restart the quiet time by accident.
    server.SetSilent(true);
    ConnectNow();
    OnlineGameInfo::isConnectServe = true;

    ASSERT_TRUE(StepUntilVirtual([&] { return Sent() == 1; }, 3.5));
    double heartAt = h.engine().time();
    ASSERT_TRUE(server.WaitForLines(1));  // on the wire before the clock goes on
    // the heartbeat gets no line back: after 3 s the watchdog closes and signs in again
    ASSERT_TRUE(StepUntilVirtual([&] { return autoLogins == 1; }, 3.5));
    // Timed from the heartbeat and not from the connect: three quiet seconds lead to the
    // heartbeat, three more to the watchdog.
    EXPECT_NEAR(h.engine().time() - heartAt, 3.0, 2.5 * Harness::kFrame);

    // The count includes the first connection, so two means one new socket. Index 0 is the
    // connection that was left, index 1 the one that signs in.
    ASSERT_TRUE(server.WaitForConnections(2));
    ASSERT_TRUE(server.WaitForClosed(0));
    ASSERT_TRUE(server.WaitForLineContaining(kLoginMethod));
    EXPECT_EQ(server.LinesOf(0), std::vector<std::string>{kHeartbeat});
    std::vector<std::string> second = server.LinesOf(1);
    // Exactly one line: the new connection carries the login and neither a repeated login nor a
    // stray heartbeat.
    ASSERT_EQ(second.size(), 1u);
    // Parsed instead of compared as text, so the order of the keys does not matter.
    auto login = wire::ParseTree(second[0]);
    ASSERT_TRUE(login);
    EXPECT_EQ(login.value()["method"], "login");
    EXPECT_EQ(login.value()["uname"], "player1");
    EXPECT_EQ(login.value()["pass"], "0123456789ABCDEF0123456789ABCDEF");
    EXPECT_EQ(login.value()["timestamp"], "1700000000");
    EXPECT_TRUE(popup->connectPanelShown);

    // closed on purpose: no error popup, and no second sign-in
    h.engine().StepFrames(10, 0.0f);
    // The ten frames before this have zero length: pending work gets its chance to run, but the
    // quiet time cannot grow, so the watchdog cannot be the source of another sign-in.
    EXPECT_EQ(autoLogins, 1);
    EXPECT_EQ(server.CountContaining(kLoginMethod), 1);
    EXPECT_FALSE(popup->messagePanelShown);
}

// ---- network watch ----

TEST_F(KeepAlive, ALostNetworkShowsThePanelOnceAndItsReturnSignsInAgain) {
    SaveLogin("player1", "0123456789ABCDEF0123456789ABCDEF", "1700000000");
    ConnectNow();
    OnlineGameInfo::isConnectServe = true;

    Lose();
    h.Frames(1);
    EXPECT_TRUE(reconnect->inspectPanelShown());
    EXPECT_TRUE(HeartBeat::showReconnectBtn);
    h.Advance(5.0);  // each step ends at the lost network: no heartbeat
    EXPECT_EQ(Sent(), 0);
    // The network stays down for many frames, yet one entry is logged: the loss is handled when it
    // is first noticed, not on each frame.
    EXPECT_EQ(h.log().Count("network lost"), 1);
    // Losing the network leaves the socket open; it is the return that closes it and signs in
    // again.
    EXPECT_TRUE(loom->isConnect());
    EXPECT_EQ(autoLogins, 0);

    Restore();
    // One frame with the network back hides the panel, clears the flag and runs the re-login hook.
    h.Frames(1);
    EXPECT_FALSE(reconnect->inspectPanelShown());
    EXPECT_FALSE(HeartBeat::showReconnectBtn);
    EXPECT_EQ(autoLogins, 1);
    ASSERT_TRUE(server.WaitForClosed(0));
    ASSERT_TRUE(server.WaitForConnections(2));
    ASSERT_TRUE(server.WaitForLineContaining(kLoginMethod));
    h.engine().StepFrames(10, 0.0f);
    EXPECT_EQ(autoLogins, 1);
    EXPECT_EQ(server.CountContaining(kLoginMethod), 1);
}

TEST_F(KeepAlive, ALossWithoutFocusIsNoticedWhenTheFocusReturns) {
    ConnectNow();
    OnlineGameInfo::isConnectServe = true;
    // No frame runs between these two calls, so the watch never sees the loss while the game has
    // focus.
    h.engine().SetFocus(false);
    Lose();
    ASSERT_TRUE(StepUntilVirtual([&] { return Sent() == 1; }, 3.5));  // the step goes on to the heartbeat
    EXPECT_FALSE(reconnect->inspectPanelShown());
    EXPECT_FALSE(HeartBeat::showReconnectBtn);

    // The network is still down at this point, so the check that was held back finds the loss on
    // the next focused frame.
    h.engine().SetFocus(true);
    h.Frames(1);
    EXPECT_TRUE(reconnect->inspectPanelShown());
    EXPECT_TRUE(HeartBeat::showReconnectBtn);
}

TEST_F(KeepAlive, ANetworkThatWasNeverLostChangesNothing) {
    ConnectNow();
    // The panel is opened by hand, without a loss. A reachable frame hides it all the same, but
    // re-login needs a loss noticed earlier, so the count stays at zero.
    reconnect->ShowInspectPanel();
    h.Frames(3);
    EXPECT_FALSE(reconnect->inspectPanelShown());  // hidden while reachable
    EXPECT_EQ(autoLogins, 0);
    EXPECT_TRUE(loom->isConnect());
}

// ---- room-clear queue ----

TEST_F(KeepAlive, RoomClearLinesReturnToTheLobbyOnlyFromTheTable) {
    struct Case {
        const char* scene;
        const char* line;
        const char* expectedScene;
    };
    // The table scenes are game and game_ipad; roomMenu and playback stay as they are. Extra
    // fields do not matter, but the method name is case-sensitive, so onRoomclear is ignored, and
    // bare text that is not JSON is dropped without an error.
    const std::vector<Case> cases = {
        {"roomMenu", "{\"method\":\"onRoomClear\"}", "roomMenu"},
        {"game", "{\"method\":\"onRoomClear\"}", "roomMenu"},
        {"game_ipad", "{\"method\":\"onRoomClear\",\"roomcode\":12}", "roomMenu"},
        {"game", "{\"method\":\"onRoomLeave\"}", "roomMenu"},
        {"playback", "{\"method\":\"onRoomClear\"}", "playback"},
        {"game", "{\"method\":\"onRoomclear\"}", "game"},
        {"game", "{\"method\":\"onShowReady\"}", "game"},
        {"game", "onRoomClear", "game"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.line);
        h.engine().scenes().LoadSceneNow(c.scene);
        // A non-zero start shows that taking a line resets the timer, even when the line is
        // unknown or unreadable. The zero-length step adds nothing afterwards, which is why the
        // exact comparison with 0 holds.
        HeartBeat::connectTime = 2.0f;
        heart->messageQueue->Push(c.line);
        h.engine().StepFrames(1, 0.0f);
        EXPECT_TRUE(heart->messageQueue->Empty());
        EXPECT_EQ(HeartBeat::connectTime.load(), 0.0f);
        EXPECT_EQ(h.engine().scenes().activeSceneName(), c.expectedScene);
    }
}

TEST_F(KeepAlive, TheRoomClearQueueGivesOneLinePerFrame) {
    for (int i = 0; i < 3; ++i) heart->messageQueue->Push("{\"method\":\"onShowReady\"}");
    // Three lines need three frames; the repeated 0 covers a frame that finds the queue already
    // empty.
    for (std::size_t left : {2u, 1u, 0u, 0u}) {
        h.engine().StepFrames(1, 0.0f);
        EXPECT_EQ(heart->messageQueue->Count(), left);
    }
}

TEST_F(KeepAlive, ARoomClearFromTheServerAtTheTableLoadsTheLobby) {
    h.engine().scenes().LoadSceneNow("game");
    ConnectNow();
    // Unlike the table of cases above, which pushes into the queue directly, this line travels
    // through the socket, so the way from receiving to the queue is covered too.
    ASSERT_TRUE(DeliverLine("{\"method\":\"onRoomClear\"}"));
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "roomMenu");
    EXPECT_TRUE(heart->messageQueue->Empty());
}

// ---- reconnect button ----

TEST_F(KeepAlive, TheReconnectButtonWithoutNetworkOnlyLogs) {
    ConnectNow();
    reconnect->ShowReConnectPanel();
    // No frame runs between the loss and the press, so it is the button's own check of the network
    // that stops it, not the watch.
    Lose();
    reconnect->ReConnect();
    EXPECT_TRUE(h.log().Contains("当前网络不可用，请检查网络"));
    // The press gives up before it touches anything: the panel stays open for another try and the
    // old connection is kept.
    EXPECT_TRUE(reconnect->reconnectPanelShown());
    EXPECT_TRUE(loom->isConnect());
    EXPECT_EQ(server.connectionCount(), 1);
}

TEST_F(KeepAlive, TheReconnectButtonSignsInAgainFromTheSavedLogin) {
    SaveLogin("player2", "FEDCBA9876543210FEDCBA9876543210", "1700000123");
    ConnectNow();
    reconnect->ShowReConnectPanel();
    // the panel's own button, pressed through the event system
    GameObject* button = GameObject::FindInScene("reconnectBtn");
    ASSERT_NE(button, nullptr);
    // Clicking the object instead of calling ReConnect also tests that the button is wired to it.
    ASSERT_TRUE(EventSystem::Get().Click(button));
    h.engine().StepFrames(1, 0.0f);
    EXPECT_FALSE(reconnect->reconnectPanelShown());
    ASSERT_TRUE(server.WaitForClosed(0));
    ASSERT_TRUE(server.WaitForConnections(2));
    ASSERT_TRUE(server.WaitForLineContaining(kLoginMethod));
    auto login = wire::ParseTree(server.LinesOf(1).at(0));
    ASSERT_TRUE(login);
    EXPECT_EQ(login.value()["uname"], "player2");
    EXPECT_EQ(login.value()["pass"], "FEDCBA9876543210FEDCBA9876543210");
    EXPECT_EQ(login.value()["timestamp"], "1700000123");
    EXPECT_FALSE(popup->connectPanelShown);  // this path shows no connecting popup
    // The button sends its login without going through the automatic re-login hook, so the counter
    // stays at zero.
    EXPECT_EQ(autoLogins, 0);
}

TEST_F(KeepAlive, TheReconnectButtonWithoutASavedLoginGoesToTheStartScene) {
    // Starts at the table so that the change to the start scene can be seen. No login is saved in
    // this test, which is what sends the button down this path.
    h.engine().scenes().LoadSceneNow("game");
    ConnectNow();
    OnlineGameInfo::isConnectServe = true;
    popup->ShowOtherLoginPanel("1.1.1.1", "2.2.2.2");
    reconnect->ShowReConnectPanel();
    reconnect->ReConnect();
    // The flag, the panels and the connection are settled as soon as the call returns; the scene
    // change is checked after one more frame.
    EXPECT_FALSE(OnlineGameInfo::isConnectServe.load());
    EXPECT_FALSE(popup->otherLoginPanelShown);
    EXPECT_FALSE(reconnect->reconnectPanelShown());
    EXPECT_FALSE(loom->isConnect());
    h.engine().StepFrames(1, 0.0f);
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "roomMenu");
    EXPECT_EQ(server.connectionCount(), 1);
}

// ---- button revealed by the network; loading panel ----

TEST_F(KeepAlive, DelayToShowRevealsItsButtonOnceAndForAll) {
    heart->SetEnabled(false);  // the network's return would sign in again and reload the lobby
    Lose();
    GameObject* holder = GameObject::Create("wxHolder");
    GameObject* btn = GameObject::Create("btn", holder);
    btn->SetActive(false);
    auto* delay = holder->AddComponent<DelayToShow>();
    h.Frames(5);
    EXPECT_TRUE(h.log().Contains("weixindenglujiemie **************************"));
    EXPECT_FALSE(btn->activeSelf());
    EXPECT_FALSE(delay->isNet);

    Restore();
    h.Frames(1);
    EXPECT_TRUE(btn->activeSelf());
    EXPECT_TRUE(delay->isNet);

    // A second loss and return, each given five frames, would show the button again if the
    // component still reacted after its first reveal.
    Lose();
    btn->SetActive(false);  // hidden by something else: it is not shown again
    h.Frames(5);
    Restore();
    h.Frames(5);
    EXPECT_FALSE(btn->activeSelf());
}

TEST_F(KeepAlive, EachSceneHidesTheLoadingPanelWhenItStarts) {
    // The builder runs when the scene loads, so the component is created then and does its hiding
    // on a later frame, when it starts.
    h.engine().scenes().Register("withHide", [] { GameObject::Create("hide")->AddComponent<HideLoadingPanel>(); });
    popup->ShowLoadingPanel();
    h.engine().scenes().LoadScene("withHide");
    h.Frames(1);  // loads at the end of the frame
    EXPECT_TRUE(popup->loadingPanelShown);
    h.Frames(1);  // starts
    EXPECT_FALSE(popup->loadingPanelShown);
    // The flag and the panel object are checked separately, since one could change without the
    // other.
    EXPECT_FALSE(popup->loadingPanel->activeSelf());
}

}  // namespace
}  // namespace mj::test
