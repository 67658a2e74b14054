// Replays of recorded games: the step queue, the replay table and its seats on the virtual clock, the launchers over loopback HTTP.
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "replay/play_back_btn.h"
#include "replay/play_back_node.h"
#include "replay/playback_manager.h"
#include "replay/replay_download.h"
#include "replay/replay_lines.h"
#include "replay/replay_scene.h"
#include "replay/socket_history_queue.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"
#include "support/harness.h"
#include "support/http_server.h"
#include "support/screen_shot.h"
#include "table/base/tile_util.h"
#include "table/seats/player_fetch_card.h"
#include "table/seats/player_node.h"
#include "table/seats/player_out_bone.h"
#include "table/seats/player_pg.h"
#include "table/seats/player_result.h"
#include "table/seats/player_show_hu.h"
#include "table/seats/player_ui_item.h"

namespace mj::test {
namespace {

class Replay : public ::testing::Test {
protected:
    Replay() {
        Screen::SetSize(1280, 720);  // the launches pick the replay scene by the screen's shape
        ConstInfo::ResetForTests();
        OnlineGameInfo::ResetForTests();
        ConstInfo::ip = "127.0.0.1";
        ConstInfo::servletPort = http.port();
        OnlineGameInfo::uid = 11;  // the viewer is recorded seat 1
        queue = SocketHistoryQueue::Get();
    }
    ~Replay() override {
        if (SocketHistoryQueue::_instance) DestroyImmediate(SocketHistoryQueue::_instance->gameObject());
    }

    // Builds the replay scene for the stored game and runs its first frame (the first step).
    void Open() {
        // The manager exists only once the scene is built, so it is handed over through the field.
        // ASSERT_NE needs a function returning void, which is why Open does not return it.
        BuildPlaybackScene(false);
        h.Frames(1);
        manager = PlaybackManager::_instance;
        ASSERT_NE(manager, nullptr);
    }
    // The replay seat that shows recorded seat `k`.
    PlayBackNode* Seat(int k) {
        // Tests speak in recorded seats, while the table orders its seats from the viewer's side.
        // With viewer 11 on a four-row board, recorded seat 3 is display seat 2. A seat without a
        // place has a negative index and gives nullptr.
        int d = manager->DisplaySeat(k);
        return d < 0 ? nullptr : manager->Seats()[d];
    }
    // Tiles are identified by the names of their game objects, in child order. A null row yields
    // an empty list, the same as a row without tiles; Count tells the two apart.
    std::vector<std::string> Names(const Handle<GameObject>& row) {
        std::vector<std::string> out;
        if (row) {
            for (GameObject* c : row->Children()) out.push_back(c->name());
        }
        return out;
    }
    // -1 stands for a row that does not exist, so that a check for 0 proves the row is there and
    // empty.
    int Count(const Handle<GameObject>& row) { return row ? row->childCount() : -1; }
    // Steps to the next replay step (one interval).
    void Step() { h.Advance(manager->delayTime); }

    // Declared first and so destroyed last: the server and the fixture's destructor body are
    // finished before the harness goes.
    Harness h;
    TestHttpServer http;
    SocketHistoryQueue* queue = nullptr;
    PlaybackManager* manager = nullptr;
};

TEST(StepLines, LineEndsBackslashesAndReLoginLines) {
    // The blank line between a1 and b2 yields no entry, a lone "\r" splits as well as "\n", and
    // d\"4\" loses its backslashes. The last line is dropped because it contains onReLogin.
    auto lines = SocketHistoryQueue::StepLines("a1\r\n\r\nb2\rc3\nd\\\"4\\\"\n{\"x\":\"onReLogin\"}\r\n");
    EXPECT_EQ(lines, (std::vector<std::string>{"a1", "b2", "c3", "d\"4\""}));
}

TEST_F(Replay, ARecordedGameReplaysStepByStepWithPauseResumeAndSpeed) {
    // Mixed line ends, backslashes the server left in, a re-login line and a garbage line.
    std::vector<std::string> lines = {
        R"({\"method\":\"zj\",\"pos\":2,\"roomname\":\"654321\",\"circle\":3,\"roomway\":\"1\"})",
        kDeal0, kDeal1, kDeal2, kDeal3,
        R"({"method":"onReLogin","uid":11})",
        R"({"method":"responseOutBone","pos":0,"boneval":14})",
        "this is no json",
        R"({"method":"sendFetchBone","pos":1,"boneval":9,"left":82})",
        R"({"method":"responseOutBone","pos":1,"boneval":30})",
        R"({"method":"responseGrab","pos":3,"way":3,"boneval":30})",
        R"({"method":"heartbeat"})",
        R"({"method":"responseOutBone","pos":3,"boneval":7})",
        R"({"method":"showWinUser","pos":2,"huway":1,"tingdou":0})",
    };
    ASSERT_TRUE(queue->SaveActions(Detail(lines, {"\r\n", "\n", "\r"})));
    queue->headInfo = Board({10, 11, 12, 13});
    EXPECT_EQ(queue->gameno, "777");
    EXPECT_EQ(OnlineGameInfo::roomway.load(), 1);
    EXPECT_EQ(queue->messageQueue->Count(), lines.size() - 1);  // the re-login line is dropped

    Open();  // step 1: the heading
    EXPECT_EQ(PlaybackManager::playerNodes, (std::array<int, 4>{3, 0, 1, 2}));
    EXPECT_EQ(manager->roomCodeText->text(), "654321");
    EXPECT_EQ(manager->boardNumText->text(), "3");
    EXPECT_EQ(manager->gameCodeText->text(), "777（点击局号刷新）");
    for (int k = 0; k < 4; ++k) {
        PlayerNode* n = Seat(k)->node();
        ASSERT_NE(n->plate(), nullptr) << k;
        EXPECT_EQ(n->plate()->playerName->text(), "p" + std::to_string(k));
    }

    // The tiles-left line stands with its words only once a draw gives it a count.
    auto wallLine = [&] {
        std::string out;
        GameObject* line = manager->leftNumText->gameObject()->parent();
        for (const char* name : {"leftCaption", "leftNumText", "leftUnit"}) {
            GameObject* o = line->Find(name);
            if (!o || !o->activeInHierarchy()) continue;
            const std::string text = o->GetComponent<Text>()->text();
            if (!text.empty()) out += (out.empty() ? "" : " ") + text;
        }
        return out;
    };
    EXPECT_EQ(wallLine(), "");

    for (int i = 0; i < 4; ++i) Step();  // the four deals
    EXPECT_EQ(manager->playerNum, 4);
    EXPECT_EQ(Count(Seat(0)->handCardRoot), 13);
    EXPECT_EQ(Names(Seat(0)->fetchRoot), std::vector<std::string>{"14"});
    EXPECT_EQ(Count(Seat(1)->handCardRoot), 13);

    Step();  // the discard of the dealt 14th tile
    EXPECT_TRUE(Names(Seat(0)->fetchRoot).empty());
    EXPECT_EQ(Names(Seat(0)->outRoot), std::vector<std::string>{"14"});

    // A pause holds the replay; the garbage line is skipped in the same call as the draw.
    manager->Pause();
    h.Advance(3.0);
    EXPECT_EQ(Count(Seat(1)->fetchRoot), 0);
    manager->Resume();
    h.Frames(1);
    EXPECT_EQ(Names(Seat(1)->fetchRoot), std::vector<std::string>{"9"});
    EXPECT_EQ(manager->leftNumText->text(), "82");
    EXPECT_EQ(wallLine(), "剩余 82 张");
    EXPECT_EQ(Names(Seat(0)->tableRoot1), std::vector<std::string>{"14"});  // the draw moved seat 0's discard
    EXPECT_TRUE(h.log().Contains("<color=red>无法解析json:</color>this is no json"));
    EXPECT_EQ(queue->skippedSteps, 1);
    EXPECT_TRUE(manager->noticeText->gameObject()->activeSelf());

    // Twice the speed: the next steps come every half second.
    manager->ChangeSpeed(0.5f);
    h.Frames(1);  // the discard of 30
    EXPECT_EQ(Names(Seat(1)->outRoot), std::vector<std::string>{"30"});
    h.Advance(0.5);  // the pung of 30 on recorded seat 3
    PlayerPG* pg = Seat(3)->GetComponent<PlayerPG>();
    ASSERT_FALSE(pg->pgRoots.empty());
    EXPECT_EQ(Names(Handle<GameObject>(pg->pgRoots[0])), (std::vector<std::string>{"30", "30", "30"}));
    EXPECT_TRUE(Names(Seat(1)->outRoot).empty());  // taken from the discarder
    EXPECT_EQ(Count(Seat(3)->handCardRoot), 13);     // 13 dealt, two went to the pung (none was 30)
    h.Advance(0.5);  // heartbeat: stepped over
    h.Advance(0.5);  // recorded seat 3 discards 7
    EXPECT_EQ(Names(Seat(3)->outRoot), std::vector<std::string>{"7"});
    h.Advance(0.5);  // recorded seat 2 wins on it
    EXPECT_TRUE(Names(Seat(3)->outRoot).empty());
    EXPECT_EQ(Names(Seat(2)->fetchRoot), std::vector<std::string>{"7"});
    EXPECT_TRUE(queue->messageQueue->Empty());
    h.Advance(3.0);  // nothing ends a replay: further steps do nothing
}

// A row's display seat is (row - viewer's row + rows) % rows. With three rows and the viewer in
// row 2, row 0 gives (0 - 2 + 3) % 3 = 1, row 1 gives 2 and row 2 gives 0; the place without a row
// stays -1.
TEST_F(Replay, TheSeatMapFollowsTheViewerAndIsResetForEveryReplay) {
    struct Case {
        std::vector<int> uids;
        int viewer;
        std::array<int, 4> map;
    } cases[] = {
        {{10, 11, 12, 13}, 10, {0, 1, 2, 3}},
        {{10, 11, 12, 13}, 11, {3, 0, 1, 2}},
        {{10, 11, 12}, 12, {1, 2, 0, -1}},
        {{10, 11}, 99, {0, 1, -1, -1}},                   // a board without the viewer starts at row 0
        {{10, 11, 12, 13, 14}, 10, {-1, -1, -1, -1}},     // more than four rows seat nobody
    };
    // One manager and one static map serve all the cases. An entry left over from a four-row board
    // would show up where a shorter board expects -1.
    PlaybackManager* m = GameObject::Create("m")->AddComponent<PlaybackManager>();
    for (const auto& c : cases) {
        // The uid has to be set before SeatPlayers, which looks for the viewer's row while it
        // builds the map.
        OnlineGameInfo::uid = c.viewer;
        m->SeatPlayers(Board(c.uids));
        EXPECT_EQ(PlaybackManager::playerNodes, c.map) << c.uids.size() << " rows, viewer " << c.viewer;
    }
    // Text that is no JSON seats nobody, like a board with too many rows, and must not throw.
    m->SeatPlayers("garbage");
    EXPECT_EQ(PlaybackManager::playerNodes, (std::array<int, 4>{-1, -1, -1, -1}));
}

TEST_F(Replay, AnUnreadableDetailLeavesTheQueueEmptyAndBareLinesAreQueued) {
    // Three inputs are tried: cut-off JSON, a readable detail whose heading names no roomway, and
    // bare step lines without a detail around them. The first two are refused and queue nothing.
    EXPECT_FALSE(queue->SaveActions("{\"process\":"));
    EXPECT_TRUE(queue->messageQueue->Empty());
    EXPECT_FALSE(queue->SaveActions(Detail({R"({"method":"zj","pos":0})", kDeal0})));  // no rule set
    EXPECT_TRUE(queue->messageQueue->Empty());

    // Bare lines bring no rule with them, so the value set here has to be unchanged after the
    // save.
    OnlineGameInfo::roomway = 3;
    // The last line's method is "x" and onReLogin is merely the value of "v". It is dropped all
    // the same, since the test is on the text of the line and not on its method.
    ASSERT_TRUE(queue->SaveActions(kDeal0 + "\n\n" + kDeal1 + "\r{\"method\":\"x\",\"v\":\"onReLogin\"}"));
    EXPECT_EQ(queue->messageQueue->Count(), 2u);
    EXPECT_EQ(OnlineGameInfo::roomway.load(), 3);
}

TEST_F(Replay, ARunOfBadLinesIsConsumedInOneStepAndAnEmptyQueueLogsNothing) {
    queue->headInfo = Board({10, 11});
    // Three kinds of bad line: no JSON at all, a "pos" of the wrong type, and an array where an
    // object is expected. All three are used up within the first frame, which goes on to play the
    // deal behind them.
    ASSERT_TRUE(queue->SaveActions("x\n{\"method\":\"sendFetchBone\",\"pos\":\"zero\"}\n[1,2]\n" + kDeal1));
    Open();
    EXPECT_EQ(h.log().Count("<color=red>无法解析json:</color>"), 3);
    EXPECT_EQ(Count(Seat(1)->handCardRoot), 13);
    // The line count is taken just before the call, so the comparison covers Execute on an empty
    // queue and nothing else.
    int lines = static_cast<int>(h.log().Lines().size());
    queue->Execute();
    EXPECT_EQ(static_cast<int>(h.log().Lines().size()), lines);
}

TEST_F(Replay, ExposedKongOnAPungTurnsItIntoTheKongInPlace) {
    queue->headInfo = Board({10, 11, 12, 13});
    // Five steps: heading, deal, pung of 2 (way 3), the fourth 2 added to it (way 2), and a
    // concealed kong of 5 (way 4). Open plays the first and the four Steps below play the rest.
    ASSERT_TRUE(queue->SaveActions(Detail({R"({"method":"zj","pos":0,"roomway":1})", kDeal3,
                                           R"({"method":"responseGrab","pos":3,"way":3,"boneval":2})",
                                           R"({"method":"responseGrab","pos":3,"way":2,"boneval":2})",
                                           R"({"method":"responseSelf","pos":3,"way":4,"boneval":5})"})));
    Open();
    for (int i = 0; i < 4; ++i) Step();
    PlayerPG* pg = Seat(3)->GetComponent<PlayerPG>();
    // The added 2 must change set 0 and not open a set of its own, otherwise the concealed kong
    // would not be found at index 1.
    auto first = Names(Handle<GameObject>(pg->pgRoots[0]));
    EXPECT_EQ(first.size(), 5u);  // three tiles, the spacer and the fourth
    EXPECT_EQ(first.front(), "2");
    // Recorded seat 3 is not the viewer's index: the concealed kong shows backs only.
    auto second = Names(Handle<GameObject>(pg->pgRoots[1]));
    ASSERT_EQ(second.size(), 5u);
    // Traced: 13 - 2 = 11 after the pung; the added kong takes nothing, as no 2 is left in the
    // hand; the two 5s go to the concealed kong, which leaves 9.
    EXPECT_EQ(Count(Seat(3)->handCardRoot), 13 - 2 - 2);  // two 2s for the pung, the two 5s held for the kong
}

TEST_F(Replay, TheLatestOfTwoLaunchesStoresItsBoardAndStepsAsAPair) {
    // Each launch takes a number, and SaveLaunch accepts the newest one. A slow answer to an
    // earlier click therefore cannot overwrite the game chosen last, even when its own data is
    // valid.
    int first = queue->BeginLaunch();
    int second = queue->BeginLaunch();
    EXPECT_FALSE(queue->SaveLaunch(first, Board({1, 2}), Detail({R"({"method":"zj","pos":0,"roomway":1})"})));
    EXPECT_TRUE(queue->headInfo.empty());
    EXPECT_TRUE(queue->SaveLaunch(second, Board({3, 4}), Detail({R"({"method":"zj","pos":0,"roomway":2})", kDeal0})));
    EXPECT_EQ(queue->headInfo, Board({3, 4}));
    EXPECT_EQ(queue->messageQueue->Count(), 2u);
    // An unreadable detail keeps the previous pair whole.
    int third = queue->BeginLaunch();
    // This launch is the newest, so it is refused for its detail alone. The board must not be
    // stored before the detail has been read, or board {5, 6} would end up beside the steps of {3,
    // 4}.
    EXPECT_FALSE(queue->SaveLaunch(third, Board({5, 6}), "{\"process\":1"));
    EXPECT_EQ(queue->headInfo, Board({3, 4}));
}

TEST_F(Replay, ARowLaunchDownloadsBoardThenDetailAndOpensTheReplayScene) {
    // Both scene names get empty builders, so the launch can change scene without a table being
    // built and without a step being taken from the queue. That is why two steps are still there
    // at the end.
    h.engine().scenes().Register("playback", [] {});
    h.engine().scenes().Register("playback_ipad", [] {});
    http.ServeText("/gameLzMahjong/GetPlayerBoardSevlet", Board({10, 11}));
    http.ServeText("/gameLzMahjong/GetPlayerDetailSevlet", Detail({R"({"method":"zj","pos":0,"roomway":1})", kDeal0}));
    GameObject* row = GameObject::Create("777");
    auto* btn = row->AddComponent<PlayBackBtn>();
    auto* field = ui::Make("input", row, {0, 0}, {10, 10})->AddComponent<InputField>();
    btn->input = field;
    h.Frames(1);

    field->SetText("12 34");  // not digits: nothing is requested
    btn->PlayWithCode();
    field->SetText("4321");
    btn->PlayWithCode();
    // The row's name carries the game code: it starts as "777", and PlayWithCode replaces it with
    // the typed code, which also goes out as the "game" parameter.
    EXPECT_EQ(row->name(), "4321");
    // The answers come over a real socket, so the test waits for the scene and not for a fixed
    // number of frames.
    ASSERT_TRUE(h.Await([&] { return h.engine().scenes().activeSceneName() == "playback"; }));
    auto boards = http.RequestsTo("/gameLzMahjong/GetPlayerBoardSevlet");
    // A single request proves that "12 34" sent none, as both clicks would otherwise be counted
    // here.
    ASSERT_EQ(boards.size(), 1u);
    EXPECT_EQ(boards[0].Param("game"), "4321");
    ASSERT_EQ(http.RequestsTo("/gameLzMahjong/GetPlayerDetailSevlet").size(), 1u);
    // The queue has to outlive the scene change, since the replay scene reads the board and the
    // steps from it.
    EXPECT_EQ(queue->headInfo, Board({10, 11}));
    EXPECT_EQ(queue->messageQueue->Count(), 2u);
    EXPECT_TRUE(h.log().Contains("视频回放的网址："));
}

TEST_F(Replay, AnEmptyBoardAnswerEndsTheLaunchAndKeepsTheOldSteps) {
    // The launch stops at the empty board, before the detail is requested and before anything is
    // stored, so the one step saved earlier stays playable.
    http.ServeText("/gameLzMahjong/GetPlayerBoardSevlet", "");
    ASSERT_TRUE(queue->SaveActions(kDeal0));
    GameObject* row = GameObject::Create("55");
    auto* btn = row->AddComponent<PlayBackBtn>();
    h.Frames(1);
    btn->Play();
    ASSERT_TRUE(h.Await([&] { return h.log().Contains("没有下载到对战信息"); }));
    EXPECT_TRUE(http.RequestsTo("/gameLzMahjong/GetPlayerDetailSevlet").empty());
    EXPECT_EQ(queue->messageQueue->Count(), 1u);
}

TEST_F(Replay, TheReplayTableShowsEveryHandFaceUp) {
    for (bool ipad : {false, true}) {
        SCOPED_TRACE(ipad ? "4:3" : "16:9");
        OffscreenView view(h, ipad ? 1024 : 1280, ipad ? 768 : 720);
        ASSERT_TRUE(view.ok());
        // Board and steps go into the queue before the scene is loaded, because the first frame
        // after loading plays the heading and seats the players.
        queue->headInfo = Board({10, 11, 12, 13});
        ASSERT_TRUE(queue->SaveActions(Detail({R"({"method":"zj","pos":1,"roomname":"654321","circle":2,"roomway":1})",
                                               kDeal0, kDeal1, kDeal2, kDeal3,
                                               R"({"method":"responseOutBone","pos":0,"boneval":14})",
                                               R"({"method":"sendFetchBone","pos":1,"boneval":9,"left":82})",
                                               R"({"method":"responseOutBone","pos":1,"boneval":30})",
                                               R"({"method":"responseGrab","pos":3,"way":3,"boneval":30})",
                                               R"({"method":"responseOutBone","pos":3,"boneval":7})",
                                               R"({"method":"sendFetchBone","pos":0,"boneval":22,"left":81})"})));
        // Registered again in each round so that the builder carries this round's `ipad`, captured
        // by value. The manager is fetched again after loading, as the new scene has its own.
        h.engine().scenes().Register("replay", [ipad] { BuildPlaybackScene(ipad); });
        h.engine().scenes().LoadSceneNow("replay");
        h.Frames(1);
        manager = PlaybackManager::_instance;
        ASSERT_NE(manager, nullptr);
        // Eleven steps are queued. The first frame plays one, and the other ten take 10 s at one
        // per second, so 11.5 s leaves some slack.
        h.Advance(11.5);
        EXPECT_TRUE(queue->messageQueue->Empty());
        EXPECT_TRUE(view.Shoot(std::string("replay_table_") + (ipad ? "1024x768" : "1280x720") + ".png"));
    }
}

// One replay per case on the replay scene, the viewer at recorded seat 0 (so recorded seat k shows at display
// seat k); every step runs, then the case's checks.
TEST_F(Replay, TheReplaySeatLaysFlowersRowsMeldsAndTheWinOfEverySeat) {
    h.engine().scenes().Register("replay", [] { BuildPlaybackScene(false); });
    auto deal = [](int pos, const std::string& bones) {
        return R"({"method":"onShowBones","pos":)" + std::to_string(pos) + R"(,"bones":")" + bones + R"("})";
    };
    const std::string hand = "1=2=3=4=5=6=7=8=9=10=11=12=13";
    const std::string flowers = "32=33=34=35=1=2=3=4=5=6=7=8=9";
    // The face scale a row tile has from its template.
    auto templateScale = [](PlayBackNode* seat) {
        return tiles::FirstChild(seat->tableCardPrefab.get())->localScale().x;
    };
    auto faceScale = [](const Handle<GameObject>& row, int i) { return row->GetChild(i)->GetChild(0)->localScale().x; };
    struct Case {
        std::string name;
        int rows;
        std::vector<std::string> steps;  // after the heading
        int roomway;
        std::function<void(PlayBackNode*)> before;  // on display seat `seat`, before the steps
        int seat;
        std::function<void(PlayBackNode*)> check;
    };
    std::vector<Case> cases;
    // Flowers of rule set 5: every seat lays them in the flower row in the order they come, with a discard before and
    // one after; only the flower proper (35) gets the smaller face.
    for (int d = 0; d < 4; ++d) {
        std::vector<std::string> steps;
        for (int p = 0; p < 4; ++p) steps.push_back(deal(p, p == d ? flowers : hand));
        for (int code : {1, 32, 2, 33, 34, 35, 3}) {
            steps.push_back(OutStep(d, code));
            steps.push_back(FetchStep(d, 20));
        }
        cases.push_back({"flowers of seat " + std::to_string(d), 4, steps, 5, nullptr, d, [&, d](PlayBackNode* s) {
            EXPECT_EQ(Names(s->flowerRoot1), (std::vector<std::string>{"32", "33", "34", "35"}));
            // The right seat's discard row draws its tiles in reverse, as on the live table.
            EXPECT_EQ(Names(s->tableRoot1), d == 1 ? (std::vector<std::string>{"3", "2", "1"})
                                                   : (std::vector<std::string>{"1", "2", "3"}));
            for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(faceScale(s->flowerRoot1, i), templateScale(s)) << i;
            EXPECT_FLOAT_EQ(faceScale(s->flowerRoot1, 3), 0.45f);
            for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(faceScale(s->tableRoot1, i), templateScale(s)) << i;
        }});
    }
    // Without flowers in the rule set, 35 is an ordinary discard at its template's scale.
    cases.push_back({"no flowers in rule set 1", 4,
                     {deal(0, "35=36=1=2=3=4=5=6=7=8=9=10=11"), OutStep(0, 35), FetchStep(0, 20), OutStep(0, 36),
                      FetchStep(0, 21)},
                     1, nullptr, 0, [&](PlayBackNode* s) {
                         EXPECT_EQ(Names(s->tableRoot1), (std::vector<std::string>{"35", "36"}));
                         EXPECT_EQ(Count(s->flowerRoot1), 0);
                         for (int i = 0; i < 2; ++i) EXPECT_FLOAT_EQ(faceScale(s->tableRoot1, i), templateScale(s));
                     }});
    // Two dealt hands: discards and flowers go to the two-player rows.
    for (int d = 0; d < 2; ++d) {
        std::vector<std::string> steps = {deal(0, flowers), deal(1, flowers)};
        for (int code : {1, 35, 2}) {
            steps.push_back(OutStep(d, code));
            steps.push_back(FetchStep(d, 20));
        }
        cases.push_back({"two players, seat " + std::to_string(d), 2, steps, 5, nullptr, d, [&, d](PlayBackNode* s) {
            ASSERT_NE(s->tableRoot2.get(), s->tableRoot1.get());
            ASSERT_NE(s->flowerRoot2.get(), s->flowerRoot1.get());
            EXPECT_EQ(Names(s->tableRoot2), d == 1 ? (std::vector<std::string>{"2", "1"})
                                                   : (std::vector<std::string>{"1", "2"}));
            EXPECT_EQ(Names(s->flowerRoot2), std::vector<std::string>{"35"});
            EXPECT_EQ(Count(s->tableRoot1), 0);
            EXPECT_EQ(Count(s->flowerRoot1), 0);
        }});
    }
    // Seat 2: the 14th discard starts the second row; with rule set 6 the first row takes them all.
    for (int roomway : {1, 6}) {
        std::vector<std::string> steps;
        for (int p = 0; p < 4; ++p) steps.push_back(deal(p, hand));
        for (int i = 0; i < 14; ++i) {
            steps.push_back(OutStep(2, i < 13 ? i + 1 : 20));
            steps.push_back(FetchStep(2, 20));
        }
        cases.push_back({"seat 2 rows, rule set " + std::to_string(roomway), 4, steps, roomway, nullptr, 2,
                         [&, roomway](PlayBackNode* s) {
                             EXPECT_EQ(Count(s->tableRoot1), roomway == 6 ? 14 : 13);
                             EXPECT_EQ(Names(s->tableRoot2),
                                       roomway == 6 ? std::vector<std::string>{} : std::vector<std::string>{"20"});
                         }});
    }
    // A concealed kong shows its fourth face only on the seat whose index is the viewer's.
    for (int index : {0, 3}) {
        cases.push_back({"concealed kong, viewer index " + std::to_string(index), 4,
                         {deal(0, "5=5=5=1=2=3=4=6=7=8=9=10=11"), FetchStep(0, 5), MeldStep(0, 4, 5, true)}, 1,
                         [index](PlayBackNode* s) {
                             s->node()->index = 0;
                             OnlineGameInfo::index = index;
                         },
                         0, [&, index](PlayBackNode* s) {
                             auto kong = Names(Handle<GameObject>(s->pgRoots[0]));
                             ASSERT_EQ(kong.size(), 5u);  // three backs, the place holder, the fourth
                             for (int i = 0; i < 3; ++i) EXPECT_NE(kong[i], "5");
                             EXPECT_EQ(kong[4] == "5", index == 0);
                             EXPECT_EQ(Count(s->fetchRoot), 0);
                             EXPECT_EQ(Count(s->handCardRoot), 10);
                         }});
    }
    // An added kong puts the fourth tile on the pung of its code.
    cases.push_back({"added kong", 4,
                     {deal(0, hand), deal(3, "2=2=6=7=8=9=10=11=12=13=14=15=16"), OutStep(0, 2), MeldStep(3, 3, 2),
                      FetchStep(3, 2), MeldStep(3, 5, 2, true)},
                     1, nullptr, 3, [&](PlayBackNode* s) {
                         EXPECT_EQ(Names(Handle<GameObject>(s->pgRoots[0])),
                                   (std::vector<std::string>{"2", "2", "2", "2", "2"}));
                         EXPECT_EQ(Count(Handle<GameObject>(s->pgRoots[1])), 0);
                         EXPECT_EQ(Count(s->fetchRoot), 0);
                         EXPECT_EQ(Count(s->handCardRoot), 11);
                     }});
    // A win on a discard: the effect at once, the final mark one second later.
    cases.push_back({"win on a discard", 4,
                     {deal(0, hand), deal(2, hand), OutStep(0, 14), R"({"method":"showWinUser","pos":2,"huway":1})"}, 1,
                     [](PlayBackNode* s) {
                         GameObject* mark = GameObject::Create("huFinal", s->gameObject());
                         mark->SetActive(false);
                         s->huFinal = Handle<GameObject>(mark);
                     },
                     2, [&](PlayBackNode* s) {
                         EXPECT_EQ(Names(s->fetchRoot), std::vector<std::string>{"14"});
                         EXPECT_EQ(Count(manager->Seats()[0]->outRoot), 0);
                         EXPECT_TRUE(s->hufx->activeSelf());
                         EXPECT_FALSE(s->huFinal->activeSelf());
                         h.Advance(0.5);
                         EXPECT_FALSE(s->huFinal->activeSelf());
                         h.Advance(0.6);
                         EXPECT_TRUE(s->huFinal->activeSelf());
                     }});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnlineGameInfo::uid = 10;
        OnlineGameInfo::index = 0;
        std::vector<int> uids = {10, 11, 12, 13};
        uids.resize(c.rows);
        queue->headInfo = Board(uids);
        std::vector<std::string> steps = {HeadStep(0, c.roomway)};
        steps.insert(steps.end(), c.steps.begin(), c.steps.end());
        ASSERT_TRUE(queue->SaveActions(Detail(steps)));
        h.engine().scenes().LoadSceneNow("replay");
        h.Frames(1);  // the heading
        manager = PlaybackManager::_instance;
        ASSERT_NE(manager, nullptr);
        PlayBackNode* seat = manager->Seats()[c.seat];
        ASSERT_EQ(seat->node()->pos, c.seat);
        if (c.before) c.before(seat);
        for (std::size_t i = 1; i < steps.size(); ++i) Step();
        EXPECT_TRUE(queue->messageQueue->Empty());
        EXPECT_EQ(queue->skippedSteps, 0);
        c.check(seat);
    }
}

TEST(GameCode, DigitsOnly) {
    // "-1" is the one accepted code with a sign. The 20-digit code is larger than a signed 64-bit
    // number can hold, so codes must be checked as text and not converted.
    for (const char* ok : {"1", "0042", "-1", "12345678901234567890"}) EXPECT_TRUE(IsGameCode(ok)) << ok;
    // The code becomes part of a query, where "1&x=2" would add a parameter and "%31" would be
    // decoded to "1".
    for (const char* bad : {"", "1 2", "12a", "%31", "1&x=2", "-2", "+1"}) EXPECT_FALSE(IsGameCode(bad)) << bad;
}

}  // namespace
}  // namespace mj::test
