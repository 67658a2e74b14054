// The table's buttons: the bytes each one sends to the scripted loopback server, the forced leave over loopback HTTP, and the other-login button.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "connection/popups/popup_view.h"
#include "lobby/room_panel_fixture.h"
#include "platform/net/http_client.h"
#include "platform/ui/event_system.h"
#include "platform/ui/selectable.h"
#include "shared/const_info.h"
#include "support/http_server.h"
#include "table/controller/click_ui_action.h"
#include "table/hud/send_locinfo.h"
#include "table/panels/auto_ready.h"
#include "table/panels/continue_room_fuc.h"
#include "table/panels/leave_room_button.h"
#include "table/panels/mai_zui_fuc.h"
#include "table/seats/player_fetch_card.h"
#include "table/seats/player_node.h"
#include "table/seats/player_out_bone.h"
#include "table/seats/player_pg.h"
#include "table/seats/player_result.h"
#include "table/seats/player_show_hu.h"
#include "table/seats/player_ui_item.h"

namespace mj::test {
namespace {

// Fixture for the button tests. The constructor connects to the scripted server and hangs a
// ClickUIAction under the canvas; a test then presses handlers by name through CallMethod and
// compares the lines that reach the server. ForcedLeave builds on it and adds an HTTP server and a
// popup.
class TableButtons : public RoomPanelTest {
public:
    TableButtons() {
        ConnectNow();
        actions = GameObject::Create("actions", canvas)->AddComponent<ClickUIAction>();
        // The quit flag is static and would carry over from one test to the next in the same
        // process, so it is cleared here and again in the destructor.
        ClickUIAction::ClearQuit();
        h.Frames(1);
    }
    ~TableButtons() override { ClickUIAction::ClearQuit(); }

    // A toggle list of (value, on) pairs under a new object.
    template <class Select>
    std::vector<Select> Toggles(const std::vector<std::pair<int, bool>>& spec) {
        std::vector<Select> out;
        GameObject* row = GameObject::Create("row", canvas);
        for (const std::pair<int, bool>& p : spec) {
            GameObject* o = GameObject::Create("t" + std::to_string(p.first), row);
            Toggle* t = o->AddComponent<Toggle>();
            // Set without notifying, so that building the list does not itself count as a toggle
            // change; the tests press the send button afterwards.
            t->SetIsOnWithoutNotify(p.second);
            Select s;
            s.toggle = Handle<Toggle>(t);
            s.value = p.first;
            out.push_back(s);
        }
        return out;
    }
    GameObject* Canvas() { return canvas; }

    // Seats 0..n-1 with a plate, the rest empty.
    void Seat(int seated) {
        // All four seat objects are made even when fewer are taken: a seat counts as empty by
        // having no plate under its ui_root, not by being absent. Seat(3) gives plates to seats 0,
        // 1 and 2 and leaves seat 3 bare.
        for (int i = 0; i < 4; ++i) {
            GameObject* seat = GameObject::Create(std::string(PlayerNode::kSeatPrefix) + std::to_string(i), canvas);
            seat->AddComponent<PlayerNode>();
            GameObject* root = GameObject::Create("ui_root", seat);
            if (i < seated) GameObject::Create("plate", root)->AddComponent<PlayerUIItem>();
        }
        h.Frames(1);
    }

    ClickUIAction* actions = nullptr;
};

// Table-driven: each row holds a closure that presses one button and the exact lines expected from
// it. The small factories below return closures that run later, in the loop, so they capture their
// arguments by value.
TEST_F(TableButtons, EveryButtonSendsItsRequestByteForByte) {
    struct Case {
        const char* button;
        std::function<void(TableButtons&)> press;
        std::vector<std::string> lines;  // in order; empty: nothing is sent
    };
    auto handler = [](const char* name) {
        // An ASSERT inside these closures returns from the closure alone. The loop still goes on
        // to compare the lines of that case and then runs the remaining ones.
        return [name](TableButtons& t) { ASSERT_TRUE(t.actions->CallMethod(name)) << name; };
    };
    auto continueWith = [](std::vector<std::pair<int, bool>> spec) {
        return [spec](TableButtons& t) {
            auto* c = GameObject::Create("continue", t.Canvas())->AddComponent<ContinueRoomFuc>();
            c->ways = t.Toggles<ContinueRoomFuc::ToggleSelect>(spec);
            ASSERT_TRUE(c->CallMethod("ContinueRoom"));
        };
    };
    auto buyWith = [](std::vector<std::vector<std::pair<int, bool>>> groups) {
        return [groups](TableButtons& t) {
            auto* m = GameObject::Create("maizui", t.Canvas())->AddComponent<MaiZuiFuc>();
            // Groups are filled by index from 0, and those not given stay without toggles. The
            // request still lists all ten: with toggles 3 and 5 both on in the tenth group it ends
            // in "9=5", and a group with nothing on is sent as 0.
            for (std::size_t k = 0; k < groups.size(); ++k) {
                m->values[k] = t.Toggles<MaiZuiFuc::ToggleSelect>(groups[k]);
            }
            ASSERT_TRUE(m->CallMethod("MaiZui"));
        };
    };
    // A leave press has two outcomes. The creator of a room whose seats are not all taken gets the
    // dialog and nothing is sent; anyone else, or the creator once seated equals maxPlayer, sends
    // responseDismiss. With maxPlayer 4, three plates open the panel and four send the request.
    auto leaveAs = [](bool master, int maxPlayer, int seated) {
        return [=](TableButtons& t) {
            OnlineGameInfo::isMaster = master;
            OnlineGameInfo::maxPlayer = maxPlayer;
            t.Seat(seated);
            auto* b = GameObject::Create("leave", t.Canvas())->AddComponent<LeaveRoomButton>();
            b->leavePanel = Handle<GameObject>(GameObject::Create("leavePanel", t.Canvas()));
            // Hidden before the press, so that finding it active afterwards can only come from the
            // click.
            b->leavePanel->SetActive(false);
            ASSERT_TRUE(b->CallMethod("ClickLeaveBtn"));
            EXPECT_EQ(b->leavePanel->activeSelf(), master && seated != maxPlayer);
        };
    };
    auto enable = [](bool autoReady, bool autoOut, std::string location) {
        return [=](TableButtons& t) {
            ConstInfo::autoOut = autoOut;
            OnlineGameInfo::locationInfo = location;
            GameObject* o = GameObject::Create("enabled", t.Canvas());
            // The object is off while its component is added, so that switching it on is the last
            // step, when autoOut and the location are already set. What is sent depends on these
            // values at that moment.
            o->SetActive(false);
            if (autoReady) {
                o->AddComponent<AutoReady>();
            } else {
                o->AddComponent<SendLocinfo>();
            }
            o->SetActive(true);
        };
    };
    const std::string none = "0=0;1=0;2=0;3=0;4=0;5=0;6=0;7=0;8=0;9=0";
    const std::vector<Case> cases = {
        {"ready", handler("responseReady"), {R"({"method":"responseReady","directTo":"main"})"}},
        {"dismiss", handler("responseDismiss"), {R"({"method":"responseDismiss","directTo":"main"})"}},
        {"refuse dismissal", handler("ResponseNoDismiss"), {R"({"method":"responseNoDismiss","directTo":"main"})"}},
        {"doubt", handler("ActionResponseDoubt"), {R"({"method":"responseDoubt"})"}},
        {"early start", handler("EarlyReady"), {R"({"method":"startRoomAtOnce"})"}},
        {"person panel", handler("ShowPersonPanel"), {R"({"method":"regetCard"})"}},
        {"continue, second way on", continueWith({{1, false}, {2, true}, {4, false}}),
         {R"({"method":"continueRoom","payway":2})"}},
        {"continue, none on", continueWith({{1, false}, {2, false}}), {R"({"method":"continueRoom","payway":0})"}},
        {"continue, two on: the later wins", continueWith({{1, true}, {4, true}}),
         {R"({"method":"continueRoom","payway":4})"}},
        {"buy mouths, none on", buyWith({}),
         {R"({"mouths":")" + none + R"(","method":"responseBuyMouth","directTo":"main"})"}},
        {"buy mouths, two on in a group: the later wins",
         buyWith({{{1, false}, {2, true}}, {{1, false}}, {}, {}, {}, {}, {}, {}, {}, {{3, true}, {5, true}}}),
         {R"({"mouths":"0=2;1=0;2=0;3=0;4=0;5=0;6=0;7=0;8=0;9=5","method":"responseBuyMouth","directTo":"main"})"}},
        {"leave, other player", leaveAs(false, 4, 3), {R"({"method":"responseDismiss","directTo":"main"})"}},
        {"leave, creator of a full room", leaveAs(true, 4, 4), {R"({"method":"responseDismiss","directTo":"main"})"}},
        {"leave, creator of a room not full: the dialog", leaveAs(true, 4, 3), {}},
        {"auto ready with auto-play", enable(true, true, ""),
         {R"({"method":"responseReady","directTo":"main"})"}},
        {"auto ready without auto-play", enable(true, false, ""), {}},
        {"location", enable(false, false, "38.04=114.51"),
         {R"({"method":"responseLocation","directTo":"main","address":"","points":"38.04=114.51"})"}},
        {"location unknown", enable(false, false, ""), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        server.ClearAnswers();
        // The recorded lines pile up over the cases, so the count before the press marks where
        // this case starts. With 5 lines already there and one request sent, the comparison sees
        // just the sixth.
        std::size_t before = LinesAfterMarker().size();
        c.press(*this);
        h.Frames(1);
        std::vector<std::string> lines = LinesAfterMarker();
        std::vector<std::string> sent(lines.begin() + static_cast<long>(before), lines.end());
        // Comparing the full list makes an extra, missing or reordered line fail too; for a case
        // with no lines it proves that the button stayed silent.
        EXPECT_EQ(sent, c.lines);
        // leave the seats of one case out of the next
        for (int i = 0; i < 4; ++i) {
            if (GameObject* seat = canvas->Find(std::string(PlayerNode::kSeatPrefix) + std::to_string(i))) {
                // Destroyed at once rather than at a later frame, because the next leave case
                // creates seats with the same names straight away.
                DestroyImmediate(seat);
            }
        }
    }
}

// The black panel starts shown, like the first object, and differs from it in name. Two clicks
// bring the first two objects back to where they began, while the panel is hidden by the first
// click and stays hidden.
TEST_F(TableButtons, ToggledObjectsFlipAndTheBlackPanelOnlyHides) {
    GameObject* shown = GameObject::Create("shown", canvas);
    GameObject* hidden = GameObject::Create("hidden", canvas);
    hidden->SetActive(false);
    GameObject* black = GameObject::Create("Panel_Black", canvas);
    OnlineGameInfo::isShowBlackBg = true;
    actions->toggleObjs = {Handle<GameObject>(shown), Handle<GameObject>(hidden), Handle<GameObject>(black)};
    actions->ClickToggleObjects();
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_TRUE(hidden->activeSelf());
    EXPECT_FALSE(black->activeSelf());
    EXPECT_FALSE(OnlineGameInfo::isShowBlackBg);
    actions->ClickToggleObjects();
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_FALSE(black->activeSelf());  // hidden again, never shown

    // the room kinds set the list the lobby opens
    struct Case {
        const char* method;
        std::string reportTo;
        int clickroomway;
        bool toggled;
    };
    // The normal and AA rooms open their list even with reportTo "0". The friend room needs a
    // non-zero number: "7" opens the list with way 3, "0" opens the bind panel instead, and "x7"
    // opens neither and leaves the way alone.
    for (const Case& c : std::vector<Case>{{"ShowNormalRoom", "0", 1, true},
                                           {"ShowAARoom", "0", 4, true},
                                           {"ShowFriendRoom", "7", 3, true},
                                           {"ShowFriendRoom", "0", 0, false},
                                           {"ShowFriendRoom", "x7", 0, false}}) {
        SCOPED_TRACE(std::string(c.method) + " reportTo " + c.reportTo);
        // Reset in each round, so that a 0 afterwards means the handler did not touch it and not
        // that an earlier round's value was lost.
        OnlineGameInfo::clickroomway = 0;
        OnlineGameInfo::reportTo = c.reportTo;
        GameObject* target = GameObject::Create("target", canvas);
        GameObject* bind = GameObject::Create("bindPanel", canvas);
        bind->SetActive(false);
        actions->toggleObjs = {Handle<GameObject>(target)};
        // Despite its name, destroyObject is here the panel that gets shown: the friend room case
        // with reportTo "0" expects it active afterwards.
        actions->destroyObject = Handle<GameObject>(bind);
        actions->CallMethod(c.method);
        EXPECT_EQ(OnlineGameInfo::clickroomway.load(), c.clickroomway);
        EXPECT_EQ(!target->activeSelf(), c.toggled);
        EXPECT_EQ(bind->activeSelf(), c.reportTo == "0" && std::string(c.method) == "ShowFriendRoom");
    }
}

// The forced leave against the servlet on a loopback HTTP server.
class ForcedLeave : public TableButtons {
public:
    ForcedLeave() {
        PopupMessage* old = PopupMessage::_instance;
        // The tests reach the popup through the static _instance, so the previous one is removed
        // immediately, before its replacement is created.
        if (old) DestroyImmediate(old->gameObject());
        GameObject* popupObject = CreatePopupObject(nullptr);
        // The popup has to outlive a scene change: the other-login test still reads _instance
        // after roomMenu has become the active scene.
        popupObject->DontDestroyOnLoad();
        h.Frames(1);
        ConstInfo::ip = std::string("127.0.0.1");
        // The member http is constructed before this body runs, so its port is already known here.
        ConstInfo::servletPort = http.port();
        Settings::Set("quit.value", std::string("4321"));
        OnlineGameInfo::roomcode = 654321;
        OnlineGameInfo::uid = 1001;
        // The ampersand is deliberate: unescaped in the query string it would end the tk parameter
        // after "tok".
        OnlineGameInfo::token = std::string("tok&en");
    }

    // Presses the button and waits (clock held) until the answer was acted on.
    void Quit() {
        actions->QuitRequest();
        // The request pointer is tested before done() because it may still be null while waiting.
        ASSERT_TRUE(h.Await([&] { return actions->lastQuitRequest && actions->lastQuitRequest->done(); }));
        // A finished request still has to be acted on by the frame loop. The two frames advance
        // the clock by zero seconds, so nothing timed moves on before the checks.
        h.engine().StepFrames(2, 0.0f);
    }

    static constexpr const char* kPath = "/gameLzMahjong/UserReleaseRoomServlet";
    TestHttpServer http;
};

TEST_F(ForcedLeave, SendsRoomValueUserAndTokenAndLogsNoToken) {
    http.ServeText(kPath, "100");
    Quit();
    auto requests = http.RequestsTo(kPath);
    // An ASSERT, because the lines below index the first request and must not run on an empty
    // list.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Param("rid"), "654321");
    EXPECT_EQ(requests[0].Param("t"), "4321");
    EXPECT_EQ(requests[0].Param("id"), "1001");
    EXPECT_EQ(requests[0].Param("tk"), "tok&en");
    EXPECT_TRUE(h.log().Contains("接口：http://127.0.0.1:" + std::to_string(http.port()) +
                                 "/gameLzMahjong/UserReleaseRoomServlet?rid=654321&t=4321&id=1001"));
    // The logged address stops after the id parameter. Searching for "tok" alone also catches a
    // token that was logged escaped or cut at the ampersand.
    EXPECT_FALSE(h.log().Contains("tok"));
}

// One row for each kind of answer. Code 100 keeps the flag and shows the waiting text; 99 and 1
// show a refusal and clear it, 99 even with blanks and a line break around it. An empty body
// clears the flag silently, while an unknown word or a status 500 leaves it set without a popup.
TEST_F(ForcedLeave, EachAnswerShowsItsTextAndKeepsOrClearsTheFlag) {
    struct Case {
        const char* answer;
        int status;
        const char* popup;  // empty: none
        bool flagAfter;
    };
    const Case cases[] = {
        {"100", 200, "等待其他玩家确认强制退出操作...", true},
        {" 99 \r\n", 200, "当前房间不存在！", false},
        {"1", 200, "你不属于该房间！", false},
        {"", 200, "", false},
        {"busy", 200, "", true},
        {"oops", 500, "", true},  // a transport error
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("answer '") + c.answer + "' status " + std::to_string(c.status));
        // Each row starts with the flag down, so a true afterwards was set by this press and not
        // left by the row before.
        ClickUIAction::ClearQuit();
        http.Serve(kPath, HttpRoute{c.status, c.answer});
        // The count is compared, not just the text, since the text of an earlier row could still
        // be there when a row shows no popup.
        int shownBefore = PopupMessage::_instance->shownCount;
        Quit();
        EXPECT_EQ(ClickUIAction::clickQuit.load(), c.flagAfter);
        EXPECT_EQ(ClickUIAction::QuitPending(), c.flagAfter);
        if (*c.popup) {
            EXPECT_EQ(PopupMessage::_instance->shownCount, shownBefore + 1);
            EXPECT_EQ(PopupMessage::_instance->shownText, c.popup);
        } else {
            EXPECT_EQ(PopupMessage::_instance->shownCount, shownBefore);
        }
    }
    EXPECT_TRUE(h.log().Contains("eoakf"));
}

TEST_F(ForcedLeave, FlagGoesWithTheRoom) {
    http.ServeText(kPath, "100");
    Quit();
    EXPECT_TRUE(ClickUIAction::QuitPending());
    OnlineGameInfo::roomcode = 111111;  // joined another room
    // A pending quit belongs to the room it was asked for: changing the room code is enough to end
    // it, without a call to ClearQuit.
    EXPECT_FALSE(ClickUIAction::QuitPending());
    // The first room code is put back before clearing, so the false below cannot be explained by a
    // different room.
    OnlineGameInfo::roomcode = 654321;
    ClickUIAction::ClearQuit();  // left the room
    EXPECT_FALSE(ClickUIAction::QuitPending());
    EXPECT_FALSE(ClickUIAction::clickQuit.load());
}

TEST_F(ForcedLeave, OtherLoginButtonGoesToTheLoginPanelWithoutSigningIn) {
    bool loginShown = false;
    ConnectionHooks::showLoginPanel.Set([&] { loginShown = true; });
    // A saved login is on offer, so signing in again would be possible; the checks at the end show
    // that the button does not use it.
    ConnectionHooks::savedLogin.Set([] { return std::optional<SavedLogin>(SavedLogin{"alice", "hash", "time"}); });
    PopupMessage::_instance->ShowOtherLoginPanel("1.2.3.4", "5.6.7.8");
    h.Frames(1);
    GameObject* button = PopupMessage::_instance->gameObject()->FindDeep("otherLoginBtn");
    ASSERT_NE(button, nullptr);
    // The tap goes through the event system, so the button must really be reachable on screen, not
    // merely have a handler.
    ASSERT_TRUE(EventSystem::Get().TapObject(button));
    h.engine().StepFrames(2, 0.0f);
    EXPECT_FALSE(loom->isConnect());
    // The close is checked on both ends: the client reports no connection, and the server waits to
    // see its first connection, index 0, closed.
    EXPECT_TRUE(server.WaitForClosed(0));
    EXPECT_FALSE(PopupMessage::_instance->otherLoginPanelShown);
    EXPECT_TRUE(loginShown);
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "roomMenu");
    // The one connection counted is the one the fixture opened in its constructor.
    EXPECT_EQ(server.connectionCount(), 1);  // no new connection, no login sent
    EXPECT_EQ(server.CountContaining("\"login\""), 0);
}

}  // namespace
}  // namespace mj::test
