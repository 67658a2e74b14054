// The table-line recorder and the local replayer, on the live table scene without a server.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/table_scene.h"
#include "devtools/recorder/combat_playback_system.h"
#include "devtools/recorder/combat_recorder.h"
#include "platform/core/files.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/data/settings.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"
#include "connection/socket/test_loom.h"
#include "platform/net/server_hold.h"
#include "platform/net/tcp_socket.h"
#include "platform/ui/selectable.h"
#include "support/game_server.h"
#include "support/harness.h"
#include "support/http_server.h"
#include "table/controller/click_ui_action.h"
#include "table/base/tile_util.h"
#include "table/controller/game_scene.h"
#include "table/controller/ui_manager.h"
#include "table/seats/player_fetch_card.h"
#include "table/seats/player_node.h"
#include "table/seats/player_out_bone.h"
#include "table/seats/player_pg.h"
#include "table/seats/player_result.h"
#include "table/seats/player_show_hu.h"

namespace mj::test {
namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string SourceDir() {
    const char* dir = std::getenv("MJ_SOURCE_DIR");
    return dir ? dir : ".";
}

std::string Hand() { return ReadAll(SourceDir() + "/tests/table/data/four_player_hand.txt"); }

// The table state a step leaves: each seat's hand, discards and melds by name.
std::string TableState() {
    std::string out;
    UIManager* t = UIManager::_instance;
    if (!t) return out;
    for (PlayerNode* seat : t->Seats()) {
        out += "seat" + std::to_string(seat->pos) + ":";
        if (GameObject* hand = seat->handCardRoot.get()) out += " hand " + std::to_string(hand->childCount());
        for (const auto& row : seat->tableRoots) {
            if (GameObject* r = row.get()) {
                for (GameObject* c : r->Children()) out += " " + c->name();
            }
        }
        out += "\n";
    }
    return out;
}

class Combat : public ::testing::Test {
protected:
    Combat() {
        ConstInfo::ResetForTests();
        OnlineGameInfo::ResetForTests();
        OnlineGameInfo::uid = 1001;
        h.engine().scenes().Register("table", [] { BuildGameScene(false); });
        h.engine().scenes().LoadSceneNow("table");
        h.Frames(1);
    }

    // Plays `recording` on the table; the state at each applied line.
    CombatPlaybackSystem* Play(const std::string& recording, int speed = 1) {
        GameObject* o = GameObject::Create("CombatPlaybackSystem");
        o->SetActive(false);
        auto* p = o->AddComponent<CombatPlaybackSystem>();
        p->txt = recording;
        if (speed != 1) p->SetSpeed(speed);
        o->SetActive(true);
        return p;
    }
    Harness h;
};

TEST_F(Combat, TheRecordingPlaysAtItsPaceAndSpeedTwoHalvesTheWaits) {
    const std::string hand = Hand();
    ASSERT_FALSE(hand.empty());
    CombatPlaybackSystem* p = Play(hand);
    h.Frames(1);
    const double start = h.engine().time();
    while (!p->stepQueue.empty() && h.engine().time() - start < 120) h.Frames(1);
    const double normal = h.engine().time() - start;
    EXPECT_TRUE(p->stepQueue.empty());
    const std::string end = TableState();
    EXPECT_GT(p->applied, 20);
    DestroyImmediate(p->gameObject());

    h.engine().scenes().LoadSceneNow("table");
    h.Frames(1);
    p = Play(hand, 2);
    h.Frames(1);
    const double start2 = h.engine().time();
    while (!p->stepQueue.empty() && h.engine().time() - start2 < 120) h.Frames(1);
    const double fast = h.engine().time() - start2;
    EXPECT_NEAR(fast, normal / 2, 0.2);
    EXPECT_EQ(TableState(), end);
}

// The tiles the bottom seat shows, sorted: its hand row and drawn tile, or (`atEnd`) its end-of-hand row.
std::vector<int> BottomTiles(bool atEnd = false) {
    std::vector<int> out;
    UIManager* t = UIManager::_instance;
    if (!t || t->nodeList.empty() || !t->nodeList[0].get()) return out;
    PlayerNode* bottom = t->nodeList[0].get();
    std::vector<GameObject*> rows;
    if (atEnd) {
        if (PlayerResult* r = bottom->result.get()) rows = {r->resultRoot.get(), r->resultfetchRoot.get()};
    } else {
        rows.push_back(bottom->handCardRoot.get());
        if (PlayerFetchCard* fetch = bottom->fetchCard.get()) rows.push_back(fetch->fetchRoot.get());
    }
    for (GameObject* row : rows) {
        if (!row) continue;
        for (GameObject* c : row->Children()) {
            if (auto code = tiles::ParseInt(c->name())) out.push_back(*code);
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(Combat, TheShippedHandIsWatchedFromTheRecordingPlayersSeat) {
    // The watch runs without signing in; the setting names who recorded the hand (user 1001, seat 1).
    OnlineGameInfo::uid = -1;
    Settings::Set("devtools.combatPlaybackUid", 1001);
    CombatPlaybackSystem* p = Play(ReadAll(SourceDir() + "/recordings/four_player_hand.txt"));
    Settings::ResetToDefaults();
    EXPECT_EQ(p->recordingUid, 1001);
    h.Frames(1);
    std::vector<std::vector<int>> seen;
    const double start = h.engine().time();
    while (!p->stepQueue.empty() && h.engine().time() - start < 120) {
        h.Frames(1);
        std::vector<int> now = BottomTiles();
        if (!now.empty() && (seen.empty() || seen.back() != now)) seen.push_back(now);
    }
    h.Advance(1);
    ASSERT_TRUE(p->stepQueue.empty());
    UIManager* table = UIManager::_instance;
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->nodeList[0]->pos, 1);
    EXPECT_EQ(table->nodeList[0]->uid, 1001);
    EXPECT_EQ(OnlineGameInfo::pos.load(), 1);
    // The bottom hand is seat 1's deal, then draws a 5, plays the 9, pungs the 14s, plays the 31 and draws the winning 33.
    const std::vector<int> dealt{1, 2, 3, 5, 5, 9, 14, 14, 20, 21, 22, 31, 33};
    const std::vector<std::vector<int>> steps{
        dealt,
        {1, 2, 3, 5, 5, 5, 9, 14, 14, 20, 21, 22, 31, 33},
        {1, 2, 3, 5, 5, 5, 14, 14, 20, 21, 22, 31, 33},
        {1, 2, 3, 5, 5, 5, 20, 21, 22, 31, 33},
        {1, 2, 3, 5, 5, 5, 20, 21, 22, 33},
        {1, 2, 3, 5, 5, 5, 20, 21, 22, 33, 33},
    };
    auto at = seen.begin();
    for (const auto& step : steps) {
        at = std::find(at, seen.end(), step);
        ASSERT_NE(at, seen.end()) << "bottom hand never held step " << (&step - &steps[0]) << " in order";
    }
    // At the end the bottom row lays open that same winning hand.
    EXPECT_EQ(BottomTiles(true), steps.back());
    // The recording's end gave the id back; leaving the watch leaves it so.
    EXPECT_EQ(OnlineGameInfo::uid.load(), -1);
    DestroyImmediate(p->gameObject());
    EXPECT_EQ(OnlineGameInfo::uid.load(), -1);
}

// A watch from a client that is not signed in, beside a loopback game server
// (connected before the watch) and the servlets' HTTP server: while the recording
// plays under the borrowed id nothing reaches either server; once it ends, the id
// is the client's own again and requests go out under it.
TEST_F(Combat, AWatchSendsNothingUnderTheBorrowedIdAndGivesItBackAtTheEnd) {
    TestHttpServer http;
    http.ServeText("/gameLzMahjong/UserReleaseRoomServlet", "100");
    ScriptedGameServer game;
    ConstInfo::ip = std::string("127.0.0.1");
    ConstInfo::servletPort = http.port();
    ConstInfo::port = game.port();
    OnlineGameInfo::uid = -1;
    GameObject* root = GameObject::Create("NetworkRoot");
    auto* loom = root->AddComponent<TestLoom>();
    h.Frames(1);
    ASSERT_TRUE(loom->Connect());
    ASSERT_TRUE(game.WaitForConnections(1));

    Settings::Set("devtools.combatPlaybackUid", 1001);
    const double start = h.engine().time();
    CombatPlaybackSystem* p = Play(ReadAll(SourceDir() + "/recordings/four_player_hand.txt"));
    Settings::ResetToDefaults();
    h.Frames(1);
    ASSERT_EQ(OnlineGameInfo::uid.load(), 1001);
    EXPECT_TRUE(p->borrowsUid());
    GameObject* settings = GameObject::FindInScene("Canvas")->FindDeep("settingPanel");
    ASSERT_NE(settings, nullptr);
    GameObject* quitButton = settings->FindDeep("btnForceQuit");
    ASSERT_NE(quitButton, nullptr);
    // the request the button made last
    std::shared_ptr<HttpRequest> quit;
    auto pressQuit = [&] {
        settings->SetActive(true);
        for (ClickUIAction* a : GameObject::FindInScene("Canvas")->GetComponentsInChildren<ClickUIAction>(true)) {
            a->lastQuitRequest.reset();
        }
        quitButton->GetComponent<Button>()->Press();
        for (ClickUIAction* a : GameObject::FindInScene("Canvas")->GetComponentsInChildren<ClickUIAction>(true)) {
            if (a->lastQuitRequest) quit = a->lastQuitRequest;
        }
        ASSERT_NE(quit, nullptr);
        ASSERT_TRUE(h.StepUntil([&] { return quit->done(); }, 5.0, 0.0f));
        settings->SetActive(false);
    };
    // 强制退出 and 准备 while the hand plays, and a fresh connection
    h.Advance(5);
    ASSERT_FALSE(p->stepQueue.empty());
    ASSERT_NO_FATAL_FAILURE(pressQuit());
    EXPECT_FALSE(quit->ok());
    EXPECT_NE(quit->error().find("no server while a recording plays as user 1001"), std::string::npos) << quit->error();
    loom->SocketSendMessage(R"({"method":"responseReady"})" "\r\n");
    TcpSocket fresh;
    EXPECT_FALSE(fresh.Connect("127.0.0.1", game.port(), 1000));
    h.engine().StepFrames(5, 0.0f);
    while (!p->stepQueue.empty()) h.Advance(0.5);
    EXPECT_TRUE(http.Requests().empty()) << http.Requests()[0].path << "?" << http.Requests()[0].query;
    EXPECT_TRUE(game.Lines().empty()) << game.Lines()[0];
    EXPECT_FALSE(game.WaitForConnections(2, 0.2));

    // the end: the id is the client's own, and requests go out under it
    EXPECT_FALSE(p->borrowsUid());
    EXPECT_EQ(OnlineGameInfo::uid.load(), -1);
    // the hand ends at about 22 s; the ready button shows about 6 s later (as the README says)
    EXPECT_NEAR(h.engine().time() - start, 22, 0.6);
    GameObject* ready = UIManager::_instance->readyBtn.get();
    ASSERT_NE(ready, nullptr);
    h.Advance(start + 27 - h.engine().time());
    EXPECT_FALSE(ready->activeSelf());
    h.Advance(1.5);
    EXPECT_TRUE(ready->activeSelf());
    h.Advance(10);
    EXPECT_EQ(OnlineGameInfo::uid.load(), -1);
    ASSERT_NO_FATAL_FAILURE(pressQuit());
    auto requests = http.RequestsTo("/gameLzMahjong/UserReleaseRoomServlet");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Param("id"), "-1");
}

// A line the replay cannot read stops the chain and gives the id back; a ReStart borrows it again.
TEST_F(Combat, AChainStoppedOnABadLineGivesTheIdBack) {
    OnlineGameInfo::uid = -1;
    Settings::Set("devtools.combatPlaybackUid", 1001);
    CombatPlaybackSystem* p = Play(std::string(R"({"time":1.0,"method":"RecordTime"})") + "\n" +
                                   R"({"time":2.0,"method":"RecordTime"})" + "\nnot a line\n" +
                                   R"({"method":"onShowReady","index":1,"number":2})");
    Settings::ResetToDefaults();
    h.Frames(1);
    EXPECT_EQ(OnlineGameInfo::uid.load(), 1001);  // waiting for the second time line
    h.Advance(1.1);
    EXPECT_TRUE(h.log().Contains("recorded line not read: not a line"));
    EXPECT_EQ(p->stepQueue.size(), 2u);
    EXPECT_FALSE(p->borrowsUid());
    EXPECT_EQ(OnlineGameInfo::uid.load(), -1);
    EXPECT_TRUE(ServerHold::Reason().empty());
    // disabling during a wait gives it back too
    p->stepQueue.clear();
    p->ReStart();
    EXPECT_TRUE(p->borrowsUid());
    EXPECT_EQ(OnlineGameInfo::uid.load(), 1001);
    h.Frames(1);
    p->gameObject()->SetActive(false);
    EXPECT_EQ(OnlineGameInfo::uid.load(), -1);
    EXPECT_TRUE(ServerHold::Reason().empty());
}

TEST_F(Combat, TimeLinesPaceTheLinesBetweenThem) {
    const std::string ready0 = R"({"method":"onShowReady","index":0,"number":1})";
    // No time lines: everything in one frame. Two time lines in a row: the second waits.
    CombatPlaybackSystem* p = Play(ready0 + "\n\n" + R"({"method":"noSuchMethod"})" + "\n" +
                                   R"({"time":1.0,"method":"RecordTime"})" + "\n" +
                                   R"({"time":4.0,"method":"RecordTime"})" + "\n" +
                                   R"({"method":"onShowReady","index":1,"number":2})");
    h.Frames(1);
    EXPECT_EQ(p->applied, 2);  // the ready mark and the unknown line, in the first frame
    EXPECT_EQ(p->startTime, 4.0f);
    h.Advance(2.9);
    EXPECT_EQ(p->applied, 2);
    h.Advance(0.2);
    EXPECT_EQ(p->applied, 3);
    p->SetSpeed(0);
    p->SetSpeed(-3);
    EXPECT_EQ(p->timeSpeed, 1.0f);
    EXPECT_TRUE(h.log().Contains("replay speed must be positive"));
}

TEST_F(Combat, TheRecorderAppendsEachLineAndBlanksPersonalMembers) {
    std::string path = CombatRecorder::Path();
    ASSERT_TRUE(Files::WriteText(path, "old recording\n"));
    auto* recorder = GameObject::Create("CombatRecorder")->AddComponent<CombatRecorder>();
    h.Frames(1);
    EXPECT_EQ(ReadAll(Files::DataPath(CombatRecorder::kPreviousName)), "old recording\n");
    UIManager* table = UIManager::_instance;
    ASSERT_NE(table, nullptr);
    h.Advance(1.5);
    table->HandleLine(R"({"method":"onShowReady","index":0,"number":1})");
    table->HandleLine(
        R"({"method":"onReLogin","uid":1001,"token":"t0k","phone":"13800000000","truename":"张三","idcard":"110101199001011234","other":[]})");
    // Written already, before any SaveFile.
    std::string text = ReadAll(path);
    EXPECT_NE(text.find(R"({"method":"onShowReady","index":0,"number":1})"), std::string::npos) << text;
    for (const char* secret : {"t0k", "13800000000", "张三", "110101199001011234"}) {
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    }
    EXPECT_NE(text.find(R"("token":"")"), std::string::npos);
    EXPECT_EQ(text.rfind("{\"time\":", 0), 0u);
    EXPECT_NE(text.find(R"(,"method":"RecordTime"})"), std::string::npos);
    recorder->SaveFile();
    recorder->SaveFile();  // a second save is harmless
}

TEST_F(Combat, RecordingTheScriptedHandGivesTheShippedRecording) {
    // The recording shipped for watching without a server is what the recorder makes of the scripted hand.
    auto* recorder = GameObject::Create("CombatRecorder")->AddComponent<CombatRecorder>();
    h.Frames(1);
    CombatPlaybackSystem* p = Play(Hand());
    h.Frames(1);
    while (!p->stepQueue.empty()) h.Frames(1);
    recorder->SaveFile();
    std::string made = ReadAll(CombatRecorder::Path());
    std::string shipped = ReadAll(SourceDir() + "/recordings/four_player_hand.txt");
    // Lines are the same; the clock lines follow the replay's own clock.
    auto lines = [](const std::string& s) {
        std::vector<std::string> out;
        for (const auto& l : tiles::Split(s, '\n', false)) {
            if (l.find("RecordTime") == std::string::npos) out.push_back(l);
        }
        return out;
    };
    ASSERT_GT(lines(made).size(), 20u);
    EXPECT_EQ(lines(made), lines(shipped));
    if (const char* out = std::getenv("MJ_WRITE_RECORDING")) {
        ASSERT_TRUE(Files::WriteText(out, made));
    }
}

TEST(CombatRecordingFile, OnlyARegularFileUnderTheBoundIsRead) {
    TempDir dir;
    ASSERT_TRUE(Files::WriteText(dir.File("rec.txt"), "{\"method\":\"onShowTime\",\"index\":0}\n"));
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    // A sparse file past the bound takes no disk.
    int fd = ::open(dir.File("big.txt").c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(CombatPlaybackSystem::kMaxRecordingBytes + 1)), 0);
    ::close(fd);
    EXPECT_TRUE(CombatPlaybackSystem::ReadRecording(dir.File("rec.txt")));
    struct Case {
        std::string path;
        const char* part;
    } cases[] = {{dir.File("big.txt"), "larger than"},
                 {dir.path(), "not a regular file"},
                 {dir.File("missing.txt"), "cannot open"},
                 {dir.File("fifo"), "not a regular file"},  // no writer: opening must not wait for one
                 {"/dev/zero", "not a regular file"}};
    for (const auto& c : cases) {
        auto text = CombatPlaybackSystem::ReadRecording(c.path);
        ASSERT_FALSE(text) << c.path;
        EXPECT_NE(text.error().find(c.part), std::string::npos) << text.error();
    }
}

TEST(CombatRecordingFile, ATableSceneNamingAFifoOrDevZeroStartsWithoutTheReplayer) {
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    for (const std::string& path : {dir.File("fifo"), std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        Settings::ResetToDefaults();
        ConstInfo::ResetForTests();
        OnlineGameInfo::ResetForTests();
        Harness h;
        Settings::Set("devtools.combatPlayback", path);
        h.engine().scenes().Register("game", [] { BuildTableScene(false); });
        h.engine().scenes().LoadSceneNow("game");
        h.Frames(2);
        EXPECT_EQ(GameObject::FindInScene("CombatPlaybackSystem"), nullptr);
        EXPECT_TRUE(h.log().Contains("table recording not read: not a regular file"));
        EXPECT_NE(UIManager::_instance, nullptr);
    }
    Settings::ResetToDefaults();
}

}  // namespace
}  // namespace mj::test
