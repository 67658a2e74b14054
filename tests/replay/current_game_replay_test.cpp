// The replay of the game being played, over the client's whole table scene: the table button, the downloads
// from the loopback servlets, the overlay stepping over the untouched live table and closing back to it; replay
// tiles that take no input while a scripted server is connected; and the clipboard launcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scene_dump.h"
#include "device/bridge/device_hooks.h"
#include "device/bridge/we_chat_plugins.h"
#include "platform/host/host_activity.h"
#include "replay/get_copy_data.h"
#include "replay/play_back_node.h"
#include "replay/playback_manager.h"
#include "replay/player_back_current_game.h"
#include "replay/replay_lines.h"
#include "replay/replay_scene.h"
#include "replay/socket_history_queue.h"
#include "support/http_server.h"
#include "support/scene_driver.h"
#include "support/screen_shot.h"
#include "table/base/ma_jiang_2d.h"
#include "table/base/tile_util.h"
#include "table/signed_in_table.h"
#include "table/table_state.h"
#include "table/tile_pieces.h"

namespace mj::test {
namespace {

const std::string kBoardPath = "/gameLzMahjong/GetPlayerBoardSevlet";
const std::string kDetailPath = "/gameLzMahjong/GetPlayerDetailSevlet";


// The recorded game: the own player (1001) sits at recorded seat 1 and is dealt 14 tiles.
const std::vector<int> kUids = {1002, 1001, 1003, 1004};
const std::vector<std::string> kSteps = {
    HeadStep(0, 1),
    kDeal3,
    R"({"method":"onShowBones","pos":1,"bones":"1=2=3=4=5=6=7=8=9=10=11=12=13=14"})",
    kDeal2,
    R"({"method":"onShowBones","pos":0,"bones":"19=19=20=21=22=23=24=25=26=27=28=29=30"})",
    OutStep(1, 14),
    FetchStep(2, 9, 82),
};
// The same game played on: the own player draws 5 and 20, pungs 5 and wins on recorded seat 2's 6. Its seat ends
// with ten hand tiles (the drawn 20 among them), the pung and the winning tile in the drawn slot.
const std::vector<std::string> kPlayedSteps = [] {
    std::vector<std::string> steps = kSteps;
    for (const std::string& s : {OutStep(2, 9), FetchStep(1, 5), OutStep(1, 13), FetchStep(1, 20), OutStep(1, 11),
                                 FetchStep(2, 30), OutStep(2, 5),
                                 MeldStep(1, 3, 5), OutStep(1, 12), FetchStep(2, 31), OutStep(2, 6),
                                 std::string(R"({"method":"showWinUser","pos":1,"huway":1})")}) {
        steps.push_back(s);
    }
    return steps;
}();

class CurrentGameReplay : public SignedInTable {
protected:
    CurrentGameReplay() {
        ConstInfo::servletPort = http.port();
        http.ServeText(kBoardPath, Board(kUids));
        http.ServeText(kDetailPath, Detail(kSteps));
    }
    ~CurrentGameReplay() override {
        if (SocketHistoryQueue::_instance) DestroyImmediate(SocketHistoryQueue::_instance->gameObject());
    }

    // Seats the four players and deals the live hand (game 2048001).
    void DealLiveHand() {
        Send(std::vector<std::string>{kJoin, kJoin3, kJoin4, kStartProcess, kStartGame});
        Idle(1.2);
        ASSERT_EQ(OnlineGameInfo::gamecode.load(), 2048001);
        ASSERT_EQ(ReadTable(*m, 1).seats[1].hand.size(), 13u);
    }
    // Taps the table's replay button and waits until the overlay's replay has run its first step.
    PlaybackManager* OpenOverlay() {
        GameObject* button = Object("btnPlayBack");
        EXPECT_NE(button, nullptr);
        if (!button) return nullptr;
        EXPECT_TRUE(EventSystem::Get().TapObject(button)) << "the replay button is covered";
        EXPECT_TRUE(Await([] { return PlaybackManager::_instance != nullptr; }));
        h.Frames(1);
        return PlaybackManager::_instance;
    }
    // The live seats as seen by the player, and their whole object trees.
    std::string LiveTable() {
        std::string out = ::testing::PrintToString(ReadTable(*m, 1));
        for (const auto& seat : m->nodeList) out += DumpObject(seat->gameObject()).dump();
        return out;
    }
    // Every request the client sent since the start, up to a marker sent now, without heartbeats and locations.
    std::vector<std::string> Requests() {
        const std::string marker = R"({"method":"marker","n":)" + std::to_string(markers_++) + "}";
        loom->SocketSendMessage(marker + "\r\n");
        EXPECT_TRUE(server.WaitForLineContaining(marker));
        std::vector<std::string> out;
        for (const std::string& l : server.Lines()) {
            std::string method = MethodOf(l);
            if (method != "marker" && method != "responseHeart" && method != "responseGetRoomLocation" &&
                method != "responseLocation" && method != "finishSendPokers")
                out.push_back(l);
        }
        return out;
    }
    // Tap twice and drag up to the middle of the screen on every tile of the replay's bottom seat: the hand
    // (the dealt tiles and a drawn one), the winning tile in the drawn slot and the pung's tiles.
    void TryToDiscardEveryBottomTile(PlaybackManager* replay) {
        PlayBackNode* bottom = replay->Seats()[0];
        std::vector<GameObject*> tiles = bottom->handCardRoot->Children();
        for (GameObject* t : bottom->fetchRoot->Children()) tiles.push_back(t);
        ASSERT_EQ(tiles.size(), 11u);
        const std::size_t shown = tiles.size();  // these take a tap where they are drawn
        ASSERT_FALSE(bottom->pgRoots.empty());
        for (GameObject* t : bottom->pgRoots[0]->Children()) tiles.push_back(t);
        ASSERT_EQ(tiles.size(), shown + 3);
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            Handle<GameObject> tile(tiles[i]);
            const std::string code = tiles[i]->name();
            for (int tap = 0; tap < 2; ++tap) {
                const bool hit = EventSystem::Get().TapObject(tile.get());
                if (i < shown) {
                    ASSERT_TRUE(hit) << code << " is covered";
                }
                h.Frames(1);
                Idle(0.25);
                ASSERT_TRUE(tile.get()) << code;
            }
            DragTileTo(h, tile.get(), 0.5f * static_cast<float>(Screen::height()));
        }
    }
    // Runs every step of the replay, then holds it.
    void PlayThrough(PlaybackManager* replay) {
        for (std::size_t i = 1; i < kPlayedSteps.size(); ++i) Idle(replay->delayTime);
        ASSERT_TRUE(SocketHistoryQueue::_instance->messageQueue->Empty());
        replay->Pause();
    }

    TestHttpServer http;
    int markers_ = 0;
};

TEST_F(CurrentGameReplay, TheTableButtonReplaysTheGameOverTheUntouchedLiveTableAndClosesBackToIt) {
    // No game yet: the game number is still -1.
    ASSERT_EQ(OnlineGameInfo::gamecode.load(), -1);
    PlaybackManager* replay = OpenOverlay();
    ASSERT_NE(replay, nullptr);
    auto boards = http.RequestsTo(kBoardPath);
    auto details = http.RequestsTo(kDetailPath);
    ASSERT_EQ(boards.size(), 1u);
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(boards[0].Param("game"), "-1");
    EXPECT_EQ(details[0].Param("game"), "-1");
    GameObject* close = replay->gameObject()->parent()->parent()->FindDeep("closeBtn");
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(EventSystem::Get().TapObject(close));
    h.Frames(2);
    EXPECT_EQ(PlaybackManager::_instance, nullptr);

    // A game under way: its replay opens over the live table, which stays as it is.
    DealLiveHand();
    const std::string live = LiveTable();
    replay = OpenOverlay();
    ASSERT_NE(replay, nullptr);
    auto requests = http.Requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[2].path, kBoardPath);
    EXPECT_EQ(requests[2].Param("game"), "2048001");
    EXPECT_EQ(requests[3].path, kDetailPath);
    EXPECT_EQ(requests[3].Param("game"), "2048001");
    // The overlay's own seats, with the own player's recorded seat at the bottom.
    EXPECT_EQ(PlaybackManager::playerNodes, (std::array<int, 4>{3, 0, 1, 2}));
    std::vector<PlayBackNode*> seats = replay->Seats();
    for (PlayBackNode* s : seats) {
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(s->gameObject()->IsChildOf(m->gameObject()->parent()));
    }
    EXPECT_EQ(replay->roomCodeText->text(), "654321");  // step 1, the heading, on the first frame
    // The copy's controls drive the copy's controller.
    GameObject* controls = replay->gameObject()->parent()->FindDeep("controls");
    ASSERT_NE(controls, nullptr);
    ASSERT_TRUE(EventSystem::Get().TapObject(controls->Find("pauseBtn")));
    h.Frames(1);
    EXPECT_TRUE(replay->pause);
    ASSERT_TRUE(EventSystem::Get().TapObject(controls->Find("fastBtn")));
    h.Frames(1);
    EXPECT_FLOAT_EQ(replay->delayTime, 0.5f);
    ASSERT_TRUE(EventSystem::Get().TapObject(controls->Find("normalBtn")));
    ASSERT_TRUE(EventSystem::Get().TapObject(controls->Find("resumeBtn")));
    h.Frames(1);
    EXPECT_FALSE(replay->pause);
    EXPECT_FLOAT_EQ(replay->delayTime, 1.0f);
    auto dealt = [&] {
        std::vector<int> n;
        for (PlayBackNode* s : seats) n.push_back(s->handCardRoot->childCount() + s->fetchRoot->childCount());
        return n;
    };
    EXPECT_EQ(dealt(), (std::vector<int>{0, 0, 0, 0}));
    // Recorded seats 3, 1, 2 and 0 are dealt, shown at display seats 2, 0, 1 and 3.
    const std::vector<std::vector<int>> afterDeals = {{0, 0, 13, 0}, {14, 0, 13, 0}, {14, 13, 13, 0}, {14, 13, 13, 13}};
    for (const auto& expected : afterDeals) {
        Idle(replay->delayTime);  // one step
        EXPECT_EQ(dealt(), expected);
        EXPECT_EQ(LiveTable(), live);
    }
    Idle(replay->delayTime);  // the own discard of 14
    EXPECT_EQ(ChildNames(seats[0]->outRoot.get()), std::vector<std::string>{"14"});
    Idle(replay->delayTime);  // recorded seat 2 draws; the discard moves to the row
    EXPECT_EQ(ChildNames(seats[0]->tableRoot1.get()), std::vector<std::string>{"14"});
    EXPECT_EQ(ChildNames(seats[1]->fetchRoot.get()), std::vector<std::string>{"9"});
    EXPECT_EQ(replay->leftNumText->text(), "82");
    EXPECT_TRUE(SocketHistoryQueue::_instance->messageQueue->Empty());
    EXPECT_EQ(LiveTable(), live);
    EXPECT_EQ(server.connectionCount(), 1);
    EXPECT_TRUE(server.IsOpen(0));

    // Closing the overlay leaves the live table as it was; the button opens the replay again.
    close = replay->gameObject()->parent()->parent()->FindDeep("closeBtn");
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(EventSystem::Get().TapObject(close));
    h.Frames(2);
    EXPECT_EQ(PlaybackManager::_instance, nullptr);
    EXPECT_EQ(LiveTable(), live);
    ASSERT_NE(OpenOverlay(), nullptr);
    EXPECT_EQ(http.RequestsTo(kBoardPath).size(), 3u);

    // A launch while an overlay is open replaces it; the new one steps.
    GameObject* first = PlaybackManager::_instance->gameObject();
    Handle<GameObject> firstHandle(first);
    GameObject::FindInScene("PlayerBackCurrentGame")->GetComponent<PlayerBackCurrentGame>()->LoadGame();
    ASSERT_TRUE(Await([&] { return !firstHandle.get(); }));
    h.Frames(1);
    replay = PlaybackManager::_instance;
    ASSERT_NE(replay, nullptr);
    Idle(replay->delayTime);
    EXPECT_EQ(replay->Seats()[2]->handCardRoot->childCount(), 13);
}

TEST_F(CurrentGameReplay, ReplayTilesSendNoDiscardInTheOverlayNorInTheReplayScene) {
    http.ServeText(kDetailPath, Detail(kPlayedSteps));
    DealLiveHand();
    const std::vector<std::string> before = Requests();
    PlaybackManager* replay = OpenOverlay();
    ASSERT_NE(replay, nullptr);
    PlayThrough(replay);
    {
        SCOPED_TRACE("overlay");
        TryToDiscardEveryBottomTile(replay);
    }
    EXPECT_EQ(Requests(), before);

    // The connection lives on in the replay scene; the same game is replayed there.
    ASSERT_TRUE(SocketHistoryQueue::_instance->SaveActions(Detail(kPlayedSteps)));
    h.engine().scenes().Register("playback", [] { BuildPlaybackScene(false); });
    h.engine().scenes().LoadSceneNow("playback");
    h.Frames(1);
    replay = PlaybackManager::_instance;
    ASSERT_NE(replay, nullptr);
    PlayThrough(replay);
    ASSERT_TRUE(server.IsOpen(0));
    {
        SCOPED_TRACE("replay scene");
        TryToDiscardEveryBottomTile(replay);
    }
    EXPECT_EQ(Requests(), before);
    // The scene's close button goes back to the lobby.
    GameObject* close = GameObject::FindInScene("closeBtn");
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(EventSystem::Get().TapObject(close));
    h.Frames(2);
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "roomMenu");
}

// The replay button on the table with a dealt hand, and the overlay over it, at both screen shapes.
TEST(CurrentGameReplayLook, TheButtonCoversNoTileAndTheOverlayCoversTheTable) {
    for (bool ipad : {false, true}) {
        SCOPED_TRACE(ipad ? "4:3" : "16:9");
        ConstInfo::ResetForTests();
        OnlineGameInfo::ResetForTests();
        Harness h;
        TestHttpServer http;
        ConstInfo::ip = "127.0.0.1";
        ConstInfo::servletPort = http.port();
        http.ServeText(kBoardPath, Board(kUids));
        http.ServeText(kDetailPath, Detail(kSteps));
        const ShotSize size = ipad ? ShotSize{1024, 768} : ShotSize{1280, 720};
        OffscreenView view(h, size.width, size.height);
        ASSERT_TRUE(view.ok());
        h.engine().scenes().Register("t", [ipad] { BuildTableScene(ipad); });
        h.engine().scenes().LoadSceneNow("t");
        h.Frames(1);
        UIManager* table = UIManager::_instance;
        ASSERT_NE(table, nullptr);
        OnlineGameInfo::uid = 1001;
        for (const std::string& line : {kJoin, kJoin3, kJoin4, kStartProcess, kStartGame}) table->HandleLine(line);
        h.Advance(1.2);
        GameObject* button = GameObject::FindInScene("btnPlayBack");
        ASSERT_NE(button, nullptr);
        ExpectReachable(button, size);
        // No tile of any seat lies under the button.
        const Rect at = WorldBounds(button);
        for (const auto& seat : table->nodeList) {
            for (auto* tile : seat->gameObject()->GetComponentsInChildren<MaJiang_2D>()) {
                const Rect r = WorldBounds(tile->gameObject());
                const bool apart = r.xMax() <= at.x || at.xMax() <= r.x || r.yMax() <= at.y || at.yMax() <= r.y;
                EXPECT_TRUE(apart) << tile->gameObject()->Path();
            }
        }
        EXPECT_TRUE(view.Shoot("table_replay_button_" + size.Name() + ".png"));
        ASSERT_TRUE(EventSystem::Get().TapObject(button));
        ASSERT_TRUE(h.Await([] { return PlaybackManager::_instance != nullptr; }));
        h.Advance(5.5);  // the deals and the own discard
        // Over the table, the replay's marker lies beside the own pending discard and no tile covers the game number.
        PlaybackManager* replay = PlaybackManager::_instance;
        ASSERT_NE(replay, nullptr);
        GameObject* marker = replay->disc.get();
        ASSERT_TRUE(marker && marker->activeInHierarchy());
        EXPECT_EQ(marker->parent()->parent(), replay->Seats()[0]->outRoot.get());
        const Rect arrow = WorldBounds(marker->GetChild(0));
        const Rect number = WorldBounds(replay->gameCodeText->gameObject());
        auto meet = [](const Rect& a, const Rect& b) {
            const Rect i = Rect::Intersect(a, b);
            return i.width > 0.5f && i.height > 0.5f;
        };
        for (auto* tile : replay->gameObject()->parent()->GetComponentsInChildren<MaJiang_2D>()) {
            const Rect face = WorldBounds(tile->valueImage->gameObject());
            EXPECT_FALSE(meet(arrow, ReadablePart(face))) << tile->gameObject()->Path();
            EXPECT_FALSE(meet(number, face)) << tile->gameObject()->Path();
        }
        EXPECT_TRUE(view.Shoot("table_replay_overlay_" + size.Name() + ".png"));
        if (SocketHistoryQueue::_instance) DestroyImmediate(SocketHistoryQueue::_instance->gameObject());
    }
}

// The clipboard launcher against a desktop host activity and the loopback servlets.
class ClipboardReplay : public ::testing::Test {
protected:
    ClipboardReplay() {
        Screen::SetSize(1280, 720);
        ConstInfo::ResetForTests();
        OnlineGameInfo::ResetForTests();
        DeviceHooks::ResetForTests();
        HostActivity::ResetForTests();
        host = HostActivity::Current();
        ConstInfo::ip = "127.0.0.1";
        ConstInfo::servletPort = http.port();
        http.ServeText(kBoardPath, Board({10, 11}));
        http.ServeText(kDetailPath, Detail({HeadStep(0, 1), kDeal0}));
        for (const char* scene : {"roomMenu", "playback", "playback_ipad"}) h.engine().scenes().Register(scene, [] {});
        h.engine().scenes().LoadSceneNow("roomMenu");
        launcherObject = GameObject::Create("GetCopyData");
        launcher = launcherObject->AddComponent<GetCopyData>();
        h.Frames(1);
    }
    ~ClipboardReplay() override {
        if (SocketHistoryQueue::_instance) DestroyImmediate(SocketHistoryQueue::_instance->gameObject());
        HostActivity::ResetForTests();
    }

    Harness h;
    TestHttpServer http;
    std::shared_ptr<HostActivity> host;
    GameObject* launcherObject = nullptr;
    GetCopyData* launcher = nullptr;
};

TEST_F(ClipboardReplay, OnlyASignedInActiveLauncherReadsTheClipboardAndAGameNumberInItIsReplayed) {
    host->clipboard().SetText("快来看我的对局回放%4321%远帆游戏");
    struct Case {
        const char* name;
        int uid;
        bool active;
    } guards[] = {{"not signed in", 0, true}, {"no user id", -1, true}, {"inactive", 5, false}};
    for (const Case& c : guards) {
        SCOPED_TRACE(c.name);
        OnlineGameInfo::uid = c.uid;
        launcherObject->SetActive(c.active);
        host->ClearJournal();
        launcher->GetData();
        h.Frames(3);
        EXPECT_TRUE(host->JournalText().empty());
        EXPECT_TRUE(http.Requests().empty());
    }
    OnlineGameInfo::uid = 5;
    launcherObject->SetActive(true);
    launcher->GetData();
    EXPECT_EQ(host->JournalText(), std::vector<std::string>{R"(ReadClipboard("test"))"});
    ASSERT_TRUE(h.Await([&] { return h.engine().scenes().activeSceneName() == "playback"; }));
    auto requests = http.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, kBoardPath);
    EXPECT_EQ(requests[0].Param("game"), "4321");
    EXPECT_EQ(requests[1].path, kDetailPath);
    EXPECT_EQ(requests[1].Param("game"), "4321");
    EXPECT_TRUE(h.log().Contains("视频回访数据：" + Board({10, 11}).substr(0, 40)));
    EXPECT_EQ(SocketHistoryQueue::_instance->messageQueue->Count(), 2u);
}

}  // namespace
}  // namespace mj::test
