// The message dispatch over loopback: where each method goes, what it changes, what it shows and posts.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "connection/loom_fixture.h"
#include "connection/startup/scene_loader.h"
#include "platform/data/wire.h"

namespace mj::test {
namespace {

// Where a line is queued. None means that the dispatch deals with the line itself or ignores it.
enum class Dest { None, Table, Login, Chat, Voice, KeepAlive };

class Dispatch : public LoomTest {
protected:
    Dispatch() {
        // These tests read what the queues hold, so their consumers stay off.
        login->SetEnabled(false);
        heart->SetEnabled(false);
        // The hooks write their names into `calls` instead of doing their work, so a test can
        // compare which ones ran, in what order and how often.
        ConnectionHooks::autoLogin.Set([this] { calls.push_back("autoLogin"); });
        ConnectionHooks::updateCard.Set([this] { calls.push_back("updateCard"); });
        ConnectionHooks::cleanAgentRooms.Set([this] { calls.push_back("cleanAgentRooms"); });
        ConnectionHooks::showNotice.Set([this](const std::string& text) { calls.push_back("showNotice:" + text); });
    }

    // Which queue holds lines now (at most one is expected to).
    std::vector<std::pair<Dest, MessageQueue*>> Queues() {
        // The pointers do not own the queues and are fetched from the holders on each call, so
        // this must not be called after a holder has been destroyed.
        return {{Dest::Table, ui->messageQueue.get()},
                {Dest::Login, login->messageQueue.get()},
                {Dest::Chat, chat->messageQueue.get()},
                {Dest::Voice, voice->messageQueue.get()},
                {Dest::KeepAlive, heart->messageQueue.get()}};
    }
    void ClearQueues() {
        for (auto& [dest, q] : Queues()) q->Clear();
    }

    std::vector<std::string> calls;
};

struct Row {
    // The defaults let a plain row give just its line and destination; the other expectations then
    // mean no popup, no hook and no extra check.
    Row(std::string line, Dest dest, std::string popup = {}, std::vector<std::string> calls = {},
        std::function<void()> check = {})
        : line(std::move(line)), dest(dest), popup(std::move(popup)), calls(std::move(calls)), check(std::move(check)) {}

    std::string line;
    Dest dest;
    std::string popup;               // shown text, empty: no popup
    std::vector<std::string> calls;  // hooks run on the main thread
    std::function<void()> check;
};

TEST_F(Dispatch, MethodTable) {
    ConnectNow();
    SocketAudioChatQueue::locked = true;  // voice lines stay in their queue
    std::vector<Row> rows;
    for (const char* m : {"ShowUserOutBone", "ShowUserFetchCanOper", "ShowUserGrabCanOper", "ShowUserPG", "ShowUserCanTing",
                          "ShowUserTing", "ShowUserHu", "onStartProcess", "onStartGame", "onStartRoomAtOnce", "onShowTime",
                          "onShowReady", "onShowDismiss", "onShowBuy", "onUserJoin", "onUserLeave", "onRoomLeave",
                          "onGetRoomLocation", "onGameEnd", "onRoomCircleEnd", "onContinueGame", "onContinueGameError",
                          "ForceOutTheGame", "ReadyForceOutTheGame"}) {
        // The table lines are queued as they came, so the expected queue content is the sent line
        // itself.
        rows.push_back(Row{std::string("{\"method\":\"") + m + "\",\"pos\":1}", Dest::Table});
    }
    for (const char* m : {"onLoginError", "onOtherLogin", "onWeixinLogined", "onJoinRoomOtherUser"}) {
        // The member "x" is a mere filler: the dispatch queues these methods without reading their
        // members, and their consumer is switched off here.
        rows.push_back(Row{std::string("{\"method\":\"") + m + "\",\"x\":\"y\"}", Dest::Login});
    }
    rows.push_back(Row{"{\"method\":\"onShowWords\",\"index\":1,\"words\":\"你好\"}", Dest::Chat});
    rows.push_back(Row{"{\"method\":\"PlayerTalk\",\"uid\":7,\"val\":\"a.wav\"}", Dest::Voice});
    rows.push_back(Row{"{\"method\":\"onRoomClear\"}", Dest::KeepAlive});
    rows.push_back(Row{"{\"method\":\"heartbeat\"}", Dest::None});
    rows.push_back(Row{"{\"method\":\"readyOutBone\"}", Dest::None, "", {},
                    [] { EXPECT_TRUE(OnlineGameInfo::canOutBone.load()); }});
    rows.push_back(Row{"{\"method\":\"regetCard\"}", Dest::None, "", {},
                    [this] { EXPECT_TRUE(h.log().Contains("regetCard")); }});
    // "cards" arrives as a number and is stored as text, so 37 becomes "37" before the hook runs.
    rows.push_back(Row{"{\"method\":\"onRegetCard\",\"cards\":37}", Dest::None, "", {"updateCard"},
                    [] { EXPECT_EQ(OnlineGameInfo::card.get(), "37"); }});
    rows.push_back(Row{"{\"method\":\"showNotice\",\"directTo\":\"main\",\"message\":\"今晚维护\"}", Dest::None, "",
                    {"showNotice:今晚维护"}});
    rows.push_back(Row{"{\"method\":\"onRoomDkClean\"}", Dest::None, "", {"cleanAgentRooms"}});
    rows.push_back(Row{"{\"method\":\"onCannot\"}", Dest::None, "游戏尚未结束，无法提交"});
    rows.push_back(Row{"{\"method\":\"onRoomExistError\"}", Dest::None, "房间不存在！！！"});
    rows.push_back(Row{"{\"method\":\"onJoinRoomError\",\"message\":\"2\"}", Dest::None, "房间已经满了，请换一个试试"});
    // Without a "message" there is no code to look up, so no popup comes, not even the fallback
    // text.
    rows.push_back(Row{"{\"method\":\"onJoinRoomError\"}", Dest::None});
    // Each row starts with createRoomCreated at 5, so the 0 shows that the error reset it.
    rows.push_back(Row{"{\"method\":\"onCreateRoomError\",\"message\":\"10\"}", Dest::None, "房卡不够,请充值", {},
                    [] { EXPECT_EQ(ConnectionHooks::createRoomCreated.load(), 0); }});
    // An unknown code is silent for room creation, while a failed join has a fallback text for it.
    rows.push_back(Row{"{\"method\":\"onCreateRoomError\",\"message\":\"7\"}", Dest::None});
    // This method is in the dispatch table and "selfError" is not, yet both leave no trace in
    // queues, popup or hooks.
    rows.push_back(Row{"{\"method\":\"doubtTheGame\",\"pos\":1}", Dest::None});
    rows.push_back(Row{"{\"method\":\"selfError\"}", Dest::None});
    rows.push_back(Row{"{\"method\":\"showuseroutbone\"}", Dest::None});  // names are case-sensitive
    rows.push_back(Row{"{\"method\":\"noSuchMethod\",\"a\":[1,{\"b\":null}]}", Dest::None});
    rows.push_back(Row{"{\"pos\":1}", Dest::None});

    SocketMessageChat::hasReader = true;  // a table chat is live
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        // Queues and recorded calls are emptied before each row, so what is found afterwards
        // belongs to this line.
        ClearQueues();
        calls.clear();
        ConnectionHooks::createRoomCreated = 5;
        int shown = popup->shownCount;
        // Set before the line is sent, so the change to false can be seen.
        loom->isWaitMsg = true;
        // The wait ends as a line's dispatch starts; its log line says the dispatch has run, so no
        // line of this row is still on its way when the next one is sent.
        auto tree = wire::ParseTree(row.line);
        // A row without a method gives an empty name here, and the wait for its log line is then
        // left out.
        const std::string method = tree ? tree.value().value("method", "") : "";
        const std::string logged = "TestLoom:" + method;
        // Several rows share a method, so the wait is for one more log line and not for the first.
        const int before = h.log().Count(logged);
        ASSERT_TRUE(server.SendLine(row.line));
        ASSERT_TRUE(Await([&] { return !loom->isWaitMsg.load(); }));  // every line clears the watchdog
        if (!method.empty()) {
            ASSERT_TRUE(Await([&] { return h.log().Count(logged) > before; }));
        }
        // Sends just a heartbeat and runs frames, which gives the popups and hooks posted to the
        // main thread time to run.
        ASSERT_TRUE(Deliver(""));
        // All five queues are looked at, so a line that was queued in two places fails as well as
        // one in the wrong place.
        for (auto& [dest, q] : Queues()) {
            if (dest == row.dest) {
                EXPECT_EQ(Drain(*q), std::vector<std::string>{row.line});
            } else {
                EXPECT_TRUE(q->Empty()) << "queue " << static_cast<int>(dest);
            }
        }
        if (row.popup.empty()) {
            EXPECT_EQ(popup->shownCount, shown);
        } else {
            EXPECT_EQ(popup->shownCount, shown + 1);
            EXPECT_EQ(popup->shownText, row.popup);
        }
        EXPECT_EQ(calls, row.calls);
        if (row.check) row.check();
        EXPECT_TRUE(loom->isConnect());
    }
}

// Needs no connection: it asks the table directly. "onroomjoin" shows that case counts, and
// "selfError" that a name the server may send need not be in the table.
TEST(DispatchTable, EveryRowIsKnownAndNothingElse) {
    for (const char* m : {"ShowUserOutBone", "onRoomJoin", "onReJoinRoom", "onLogin", "onReLogin", "onCreateRoom",
                          "onShowWords", "PlayerTalk", "onRoomClear", "heartbeat", "readyOutBone", "regetCard",
                          "onRegetCard", "showNotice", "onOverTime", "onRoomDkClean", "onUserExistError", "onCannot",
                          "onRoomExistError", "onJoinRoomError", "onCreateRoomError", "doubtTheGame"}) {
        EXPECT_TRUE(IsDispatchedMethod(m)) << m;
    }
    for (const char* m : {"selfError", "", "onroomjoin", "onRoomAdd", "onRoomDelete", "login"}) {
        EXPECT_FALSE(IsDispatchedMethod(m)) << m;
    }
}

TEST(ErrorCodes, JoinRoomErrorTexts) {
    // The last three rows take the fallback text. "01" is among them because codes are compared as
    // texts and not as the number 1.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1", "你是黑名单的人，不能进入"},
        {"2", "房间已经满了，请换一个试试"},
        {"3", "密码错误，请换一个试试"},
        {"4", "您已经在房间中了，请退出房间再试试"},
        {"5", "您还没有进入房间"},
        {"8", "房间人数已满，请换一个试试"},
        {"11", "房主房卡不够，无法开局，请联系房主增卡"},
        {"12", "您不属于该推广员，不能享用他的推广卡"},
        {"18", "你未满18岁，不能参与游戏"},
        {"80", "有玩家距离太近，本局无法开始"},
        {"81", "您手机的定位功能未开启，该房间要求开启定位功能"},
        {"7", "不知道的问题"},
        {"", "不知道的问题"},
        {"01", "不知道的问题"},
    };
    for (const auto& [code, text] : cases) EXPECT_EQ(JoinRoomErrorText(code), text) << code;
}

TEST(ErrorCodes, CreateRoomErrorTexts) {
    // nullopt stands for a code without a text, for which no popup is shown. "11" has a text for
    // joining but none for creating.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"1", "已经存在同名的房间，请换一个试试"},
        {"2", "不能同时创建两个房间"},
        {"3", "您没有足够的金币不能进入房间，您至少需要240"},
        {"10", "房卡不够,请充值"},
        {"12", "未实名认证用户，只能创建三次游戏"},
        {"7", std::nullopt},
        {"11", std::nullopt},
    };
    for (const auto& [code, text] : cases) EXPECT_EQ(CreateRoomErrorText(code), text) << code;
}

TEST_F(Dispatch, ErrorCodesReachThePopup) {
    ConnectNow();
    for (const char* code : {"1", "3", "81", "7"}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(DeliverLine(std::string("{\"method\":\"onJoinRoomError\",\"message\":\"") + code + "\"}"));
        // The wording is pinned by the table test above; here it matters that the text reaches the
        // popup. "7" brings the fallback.
        EXPECT_EQ(popup->shownText, JoinRoomErrorText(code));
    }
    int shown = popup->shownCount;
    ASSERT_TRUE(DeliverLine("{\"method\":\"onCreateRoomError\",\"message\":\"3\"}"));
    EXPECT_EQ(popup->shownCount, shown + 1);
    EXPECT_EQ(popup->shownText, "您没有足够的金币不能进入房间，您至少需要240");
    // Neither this line nor the next adds a popup: 7 has no text, and a 3 sent as a number is not
    // accepted as a code.
    ASSERT_TRUE(DeliverLine("{\"method\":\"onCreateRoomError\",\"message\":\"7\"}"));
    ASSERT_TRUE(DeliverLine("{\"method\":\"onCreateRoomError\",\"message\":3}"));
    EXPECT_EQ(popup->shownCount, shown + 1);
}

// ---- scene actions ----

struct SceneCase {
    const char* name;
    const char* startScene;
    // The screen size decides between the two table scenes when a load is needed.
    int width, height;
    const char* line;
    const char* expectedScene;
};

TEST_F(Dispatch, JoinAndReJoinLoadTheTableFromTheLobbyOnly) {
    // 1024 x 768 has a ratio of about 1.333 and gets the iPad table. 1334 x 1000, at 1.334, is
    // hardly wider and gets the plain one. A player already at a table stays in that scene
    // whatever the screen shape, but a re-join from the replay does load the table.
    const std::vector<SceneCase> cases = {
        {"join in the lobby", "roomMenu", 1920, 1080, "{\"method\":\"onRoomJoin\",\"roomcode\":1}", "game"},
        {"join on an iPad screen", "roomMenu", 1024, 768, "{\"method\":\"onRoomJoin\",\"roomcode\":1}", "game_ipad"},
        {"join at the table", "game", 1920, 1080, "{\"method\":\"onRoomJoin\",\"roomcode\":1}", "game"},
        {"join at the iPad table", "game_ipad", 1920, 1080, "{\"method\":\"onRoomJoin\",\"roomcode\":1}", "game_ipad"},
        {"re-join in the lobby", "roomMenu", 1334, 1000, "{\"method\":\"onReJoinRoom\",\"roomcode\":1}", "game"},
        {"re-join at the table", "game", 1024, 768, "{\"method\":\"onReJoinRoom\",\"roomcode\":1}", "game"},
        {"re-join in the replay", "playback", 1920, 1080, "{\"method\":\"onReJoinRoom\",\"roomcode\":1}", "game"},
    };
    ConnectNow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        h.engine().scenes().LoadSceneNow(c.startScene);
        // Set before the line is delivered, since the shape is looked at when the line is handled.
        Screen::SetSize(c.width, c.height);
        OnlineGameInfo::logined = false;
        OnlineGameInfo::isConnectServe = false;
        popup->loadingPanelShown = false;
        // A load is expected just when start and target differ: true for a join from "roomMenu" to
        // "game", false for a join at "game". The loading panel must follow this value.
        bool loads = std::string(c.startScene) != c.expectedScene;
        ASSERT_TRUE(DeliverLine(c.line));
        EXPECT_EQ(h.engine().scenes().activeSceneName(), c.expectedScene);
        EXPECT_EQ(popup->loadingPanelShown, loads);
        // The line is queued with or without a load, so a table that is still loading finds it
        // later.
        EXPECT_EQ(Drain(*ui->messageQueue), std::vector<std::string>{c.line});
        // A re-join also counts as a finished sign-in and sets both flags, while a plain join
        // leaves them false.
        bool rejoin = std::string(c.line).find("onReJoinRoom") != std::string::npos;
        EXPECT_EQ(OnlineGameInfo::logined.load(), rejoin);
        EXPECT_EQ(OnlineGameInfo::isConnectServe.load(), rejoin);
        EXPECT_TRUE(loom->isConnect());  // the network root survives the load
    }
}

// ---- sign-in answers ----

TEST_F(Dispatch, OnLoginCopiesTheAccountAndQueuesTheLine) {
    ConnectNow();
    // The wire types differ from member to member: uid, usersize, sex and agentid are numbers,
    // while gold, card, reportTo and flag are texts. The flag " 3" has a leading space and must
    // still be read as 3.
    const std::string line =
        "{\"method\":\"onLogin\",\"directTo\":\"main\",\"uid\":1234,\"head\":\"http://h/1.png\",\"token\":\"tk-9\","
        "\"gold\":\"50\",\"username\":\"小明\",\"usersize\":3,\"ip\":\"10.0.0.8\",\"sex\":1,\"card\":\"12\","
        "\"reportTo\":\"77\",\"agentid\":5,\"email\":\"a@b.c\",\"phone\":\"13800000000\",\"truename\":\"王五\","
        "\"idcard\":\"110101199001011234\",\"flag\":\" 3\"}";
    ASSERT_TRUE(DeliverLine(line));
    EXPECT_EQ(OnlineGameInfo::uid.load(), 1234);
    EXPECT_EQ(OnlineGameInfo::head.get(), "http://h/1.png");
    EXPECT_EQ(OnlineGameInfo::token.get(), "tk-9");
    EXPECT_EQ(OnlineGameInfo::gold.get(), "50");
    EXPECT_EQ(OnlineGameInfo::name.get(), "小明");
    EXPECT_EQ(OnlineGameInfo::usersize.load(), 3);
    EXPECT_EQ(OnlineGameInfo::ip.get(), "10.0.0.8");
    EXPECT_EQ(OnlineGameInfo::sex.load(), 1);
    EXPECT_EQ(OnlineGameInfo::card.get(), "12");
    EXPECT_EQ(OnlineGameInfo::reportTo.get(), "77");
    EXPECT_EQ(OnlineGameInfo::agentid.load(), 5);
    EXPECT_EQ(OnlineGameInfo::email.get(), "a@b.c");
    EXPECT_EQ(OnlineGameInfo::phone.get(), "13800000000");
    EXPECT_EQ(OnlineGameInfo::truename.get(), "王五");
    EXPECT_EQ(OnlineGameInfo::idcard.get(), "110101199001011234");
    EXPECT_EQ(OnlineGameInfo::flag.load(), 3);
    EXPECT_TRUE(OnlineGameInfo::logined.load());
    EXPECT_TRUE(OnlineGameInfo::isConnectServe.load());
    // The account is copied during the dispatch, and the same line is queued unchanged for the
    // login consumer, which updates the lobby from it.
    EXPECT_EQ(Drain(*login->messageQueue), std::vector<std::string>{line});
    EXPECT_TRUE(h.log().Contains("Onlogin："));
}

TEST_F(Dispatch, OnLoginThatDoesNotParseChangesNothing) {
    ConnectNow();
    // Each line has one thing wrong. 99999999999 does not fit in 32 bits, and 12345678901234567890
    // is above the largest signed 64-bit value, about 9.22e18.
    const std::vector<std::string> bad = {
        "{\"method\":\"onLogin\",\"uid\":1234,\"token\":\"tk\",\"card\":12,\"flag\":\"1\"}",         // card is a text
        "{\"method\":\"onLogin\",\"uid\":1234,\"token\":\"tk\",\"flag\":\"x1\"}",                    // flag not decimal
        "{\"method\":\"onLogin\",\"uid\":1234,\"token\":\"tk\"}",                                   // no flag
        "{\"method\":\"onLogin\",\"uid\":1234,\"token\":\"tk\",\"flag\":\"99999999999\"}",           // flag too big
        "{\"method\":\"onLogin\",\"uid\":1234,\"token\":\"tk\",\"flag\":\"1\",\"extra\":true}",      // undeclared member
        "{\"method\":\"onLogin\",\"uid\":12345678901234567890,\"token\":\"tk\",\"flag\":\"1\"}",     // uid too big
    };
    for (const auto& line : bad) {
        SCOPED_TRACE(line);
        ASSERT_TRUE(DeliverLine(line));
        // Nothing may be copied until the whole line has been read. The line with the flag "x1",
        // for example, has a good uid and token, and neither of them may be stored.
        EXPECT_EQ(OnlineGameInfo::uid.load(), -1);
        EXPECT_EQ(OnlineGameInfo::token.get(), "");
        EXPECT_FALSE(OnlineGameInfo::logined.load());
        EXPECT_FALSE(OnlineGameInfo::isConnectServe.load());
        EXPECT_TRUE(login->messageQueue->Empty());
    }
    EXPECT_GE(h.log().Count("onLogin dropped"), static_cast<int>(bad.size()));
}

TEST_F(Dispatch, OnReLoginCopiesTheSignInPartAndQueuesTheLine) {
    ConnectNow();
    // Set to true first, so that the false below shows a change made by the answer.
    OnlineGameInfo::isShowBlackBg = true;
    // Here "card" and "reportTo" are numbers, unlike in onLogin. "other" and "bones" describe the
    // table: they must be accepted, but the dispatch leaves them to whoever reads the queued line.
    const std::string line =
        "{\"method\":\"onReLogin\",\"uid\":88,\"token\":\"t2\",\"roomname\":\"room_88\",\"roomway\":4,"
        "\"card\":3,\"reportTo\":9,\"phone\":\"p\",\"truename\":\"n\",\"idcard\":\"i\",\"flag\":\"2\","
        "\"other\":[{\"uid\":88,\"pos\":1}],\"bones\":\"11=12\"}";
    ASSERT_TRUE(DeliverLine(line));
    EXPECT_EQ(OnlineGameInfo::uid.load(), 88);
    EXPECT_EQ(OnlineGameInfo::token.get(), "t2");
    // The room name of the answer becomes creatRoom, the name against which a later onCreateRoom
    // is compared. "roomway" fills both roomway and way.
    EXPECT_EQ(OnlineGameInfo::creatRoom.get(), "room_88");
    EXPECT_EQ(OnlineGameInfo::roomway.load(), 4);
    EXPECT_EQ(OnlineGameInfo::way.load(), 4);
    EXPECT_EQ(OnlineGameInfo::phone.get(), "p");
    EXPECT_EQ(OnlineGameInfo::truename.get(), "n");
    EXPECT_EQ(OnlineGameInfo::idcard.get(), "i");
    EXPECT_EQ(OnlineGameInfo::flag.load(), 2);
    EXPECT_FALSE(OnlineGameInfo::isShowBlackBg.load());
    EXPECT_TRUE(OnlineGameInfo::logined.load());
    EXPECT_TRUE(OnlineGameInfo::isConnectServe.load());
    EXPECT_EQ(Drain(*login->messageQueue), std::vector<std::string>{line});
    // The dispatch uses the login queue even for a player with a running game; moving the line on
    // to the table queue is the work of the login consumer.
    EXPECT_TRUE(ui->messageQueue->Empty());

    // "card" as a text cannot be read in "onReLogin".
    ASSERT_TRUE(DeliverLine("{\"method\":\"onReLogin\",\"uid\":99,\"card\":\"3\",\"flag\":\"2\"}"));
    // The second answer carried uid 99, so 88 shows that it was refused as a whole.
    EXPECT_EQ(OnlineGameInfo::uid.load(), 88);
    EXPECT_TRUE(login->messageQueue->Empty());
}

// ---- room creation ----

TEST_F(Dispatch, OnCreateRoomByPlayKind) {
    struct Case {
        const char* name;
        int play;
        const char* roomname;
        bool queued;
        bool master;
    };
    // "play" decides whether the line is queued, and the room name decides who is master. The name
    // must match exactly: "room_55" begins with "room_5" and "Room_5" differs in one letter, and
    // neither counts.
    const std::vector<Case> cases = {
        {"own room", 1, "room_5", false, true},
        {"agent room", 2, "room_5", true, true},
        {"a name that only starts like ours", 1, "room_55", false, false},
        {"a name that differs in case", 2, "Room_5", true, false},
    };
    ConnectNow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OnlineGameInfo::creatRoom = std::string("room_5");
        OnlineGameInfo::AgentSetRoomCode = 0;
        // Starts with the opposite of the expected value, so the check cannot pass without a
        // write.
        OnlineGameInfo::isMaster = !c.master;
        std::string line = std::string("{\"method\":\"onCreateRoom\",\"roomname\":\"") + c.roomname +
                           "\",\"roomid\":3,\"basecoin\":1,\"roomcode\":654321,\"play\":" + std::to_string(c.play) + "}";
        ASSERT_TRUE(DeliverLine(line));
        EXPECT_EQ(OnlineGameInfo::roomcode.load(), 654321);
        EXPECT_EQ(OnlineGameInfo::isMaster.load(), c.master);
        // Just an agent room stores its code here as well; for an own room it stays 0.
        EXPECT_EQ(OnlineGameInfo::AgentSetRoomCode.load(), c.queued ? 654321 : 0);
        EXPECT_EQ(Drain(*login->messageQueue), c.queued ? std::vector<std::string>{line} : std::vector<std::string>{});
        EXPECT_TRUE(ui->messageQueue->Empty());
    }
}

TEST_F(Dispatch, OnCreateRoomReleasesTheCreateRequest) {
    ConnectNow();
    // A create request blocks the request queue until its answer comes.
    loom->pq->addElem("{\"method\":\"createRoom\"}\r\n", "createRoom");
    EXPECT_TRUE(loom->pq->blocked());
    ASSERT_TRUE(DeliverLine("{\"method\":\"onCreateRoom\",\"roomcode\":1,\"play\":\"1\"}"));  // does not parse
    // An answer that cannot be read does not release the queue: "play" came as a text, so the room
    // code is not taken either.
    EXPECT_TRUE(loom->pq->blocked());
    EXPECT_EQ(OnlineGameInfo::roomcode.load(), 0);
    ASSERT_TRUE(DeliverLine("{\"method\":\"onCreateRoom\",\"roomcode\":1,\"play\":1}"));
    EXPECT_FALSE(loom->pq->blocked());
    // The release ends the block but keeps the kind of the last request, which is what the next
    // addElem is compared with.
    EXPECT_EQ(loom->pq->curway(), "createRoom");

    loom->pq->addElem("{\"method\":\"createRoom\"}\r\n", "createRoom");  // still the current kind: dropped
    EXPECT_FALSE(loom->pq->blocked());
    ASSERT_TRUE(DeliverLine("{\"method\":\"onCreateRoomError\",\"message\":\"2\"}"));
    EXPECT_EQ(popup->shownText, "不能同时创建两个房间");
    // Sent after the dropped request as an end mark: once it has arrived, a second createRoom
    // would have arrived before it.
    loom->SocketSendMessage("{\"method\":\"responseReady\"}\r\n");
    ASSERT_TRUE(server.WaitForLineContaining("responseReady"));
    EXPECT_EQ(server.CountContaining("createRoom"), 1);
}

// ---- posted actions ----

TEST_F(Dispatch, UserExistErrorClosesAndSignsInAgain) {
    ConnectNow();
    // The re-login answers at once, as a fast server would.
    ConnectionHooks::autoLogin.Set([this] {
        calls.push_back("autoLogin");
        // Set inside the hook, so a client that cleared its flags after calling the hook would
        // wipe out the new sign-in. The check on isConnectServe below would then fail.
        OnlineGameInfo::isConnectServe = true;
    });
    // Leaves a request waiting for its answer, so that there is something to release when the
    // connection closes.
    loom->JoinRoom("r1", "");
    ASSERT_TRUE(server.WaitForLineContaining("joinRoom"));
    OnlineGameInfo::logined = true;
    // Sent without a heartbeat, because this answer ends the connection.
    ASSERT_TRUE(server.SendLine("{\"method\":\"onUserExistError\"}"));
    ASSERT_TRUE(Await([&] { return !calls.empty(); }));
    EXPECT_EQ(calls, std::vector<std::string>{"autoLogin"});
    EXPECT_FALSE(loom->isConnect());
    EXPECT_FALSE(OnlineGameInfo::logined.load());
    EXPECT_TRUE(OnlineGameInfo::isConnectServe.load());  // the new login's flag stays
    // The answer to the join can no longer come, so the queue must be free and without a current
    // kind, or the new connection would start blocked.
    EXPECT_FALSE(loom->pq->blocked());
    EXPECT_EQ(loom->pq->curway(), "");
}

TEST_F(Dispatch, OverTimeClosesAndQuits) {
    ConnectNow();
    ASSERT_TRUE(server.SendLine("{\"method\":\"onOverTime\"}"));
    ASSERT_TRUE(Await([&] { return h.log().Contains("OnOverTimerEnd"); }));
    EXPECT_FALSE(loom->isConnect());
    // The harness records the wish to quit, so the test process itself goes on.
    EXPECT_TRUE(h.engine().quitRequested());
}

TEST_F(Dispatch, AHookThatNobodyInstalledIsSkipped) {
    ConnectionHooks::cleanAgentRooms.Clear();
    ConnectionHooks::updateCard.Clear();
    ConnectNow();
    ASSERT_TRUE(DeliverLine("{\"method\":\"onRoomDkClean\"}"));
    ASSERT_TRUE(DeliverLine("{\"method\":\"onRegetCard\",\"cards\":2}"));
    EXPECT_TRUE(h.log().Contains("hook not installed, skipped: cleanAgentRooms"));
    EXPECT_TRUE(h.log().Contains("hook not installed, skipped: updateCard"));
    // The value is stored even when nobody listens; a missing hook costs just the update of the
    // display.
    EXPECT_EQ(OnlineGameInfo::card.get(), "2");
    EXPECT_TRUE(loom->isConnect());
}

TEST_F(Dispatch, AMissingQueueHolderLosesTheLine) {
    ConnectNow();
    // A reader is announced first, so the line is lost for want of a holder and not for want of a
    // table chat.
    SocketMessageChat::hasReader = true;
    DestroyImmediate(chat);
    ASSERT_TRUE(DeliverLine("{\"method\":\"onShowWords\",\"words\":\"x\"}"));
    EXPECT_TRUE(h.log().Contains("no SocketMessageChat; line lost"));
    // A missing holder affects its own lines alone; the table queue still receives.
    ASSERT_TRUE(DeliverLine("{\"method\":\"onShowReady\"}"));
    EXPECT_EQ(ui->messageQueue->Count(), 1u);
}

TEST_F(Dispatch, ChatLinesWaitOnlyForALiveTableChatAndGoWithTheConnection) {
    ConnectNow();
    const std::string words = "{\"method\":\"onShowWords\",\"words\":\"x\"}";
    // In the lobby nothing reads the chat: the lines are dropped, not kept for the next table.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(DeliverLine(words));
    EXPECT_EQ(chat->messageQueue->Count(), 0u);
    // One log line for each dropped chat line.
    EXPECT_EQ(h.log().Count("no table chat; chat line dropped"), 3);

    SocketMessageChat::hasReader = true;
    ASSERT_TRUE(DeliverLine(words));
    ASSERT_TRUE(DeliverLine("{\"method\":\"onShowWords\",\"words\":\"y\"}"));
    EXPECT_EQ(chat->messageQueue->Count(), 2u);

    // Chat of a closed connection must not show up after the next sign-in, so closing empties the
    // queue even though a reader is there.
    loom->CloseConnect();
    EXPECT_EQ(chat->messageQueue->Count(), 0u);
    EXPECT_TRUE(h.log().Contains("断线后清除SocketMessageChat队列消息"));
}

TEST_F(Dispatch, ActionsOfAConnectionClosedOnPurposeDoNotRun) {
    ConnectNow();
    // Removes what connecting may have posted, so the count below starts from 0.
    MainThread::Clear();
    ASSERT_TRUE(server.SendLine("{\"method\":\"onRoomExistError\"}"));
    // No frame runs until the popup is posted (the panel hide comes first).
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (MainThread::Pending() < 2 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    // Two actions wait, the panel hide and the popup. They were posted while no frame ran, so
    // neither has been carried out yet.
    ASSERT_EQ(MainThread::Pending(), 2u);
    loom->CloseConnect();
    // These frames would run the posted actions. The popup stays away because its connection was
    // closed in between.
    h.engine().StepFrames(2, 0.0f);
    EXPECT_EQ(popup->shownCount, 0);
}

}  // namespace
}  // namespace mj::test
