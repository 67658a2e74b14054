// The match-record panel against the loopback HTTP server: circles, a circle's games, the score board; and its pictures.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <utility>

#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/data/resources.h"
#include "platform/core/scene_manager.h"
#include "platform/data/settings.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "lobby/widgets/list_rows.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input_field.h"
#include "platform/ui/recycled_list.h"
#include "platform/ui/ui_builder.h"
#include "replay/play_back_btn.h"
#include "replay/records_view.h"
#include "replay/win_lose_panel.h"
#include "replay/zhan_ji_history_init.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"
#include "support/harness.h"
#include "support/http_server.h"
#include "support/list_driver.h"
#include "support/scene_driver.h"
#include "support/screen_shot.h"
#include "table/base/tile_util.h"

namespace mj::test {
namespace {

// The first circle joins three game numbers with "=", and the tests expect its detail request to
// carry the first of them, 901. One nick holds markup, to show that it is kept as literal text.
// The second circle has two players and no "index" fields.
const char* kCircles = R"([
  {"gamecodesC":"901=902=903","dateT":"12-27 20:15","resultC":[
    {"index":0,"nick":"阿明","sum":35,"hutimes":2,"gangtimes":1},{"index":1,"nick":"<b>小红</b>","sum":-10},
    {"index":2,"nick":"老王","sum":-20},{"index":3,"nick":"丽丽","sum":-5}]},
  {"gamecodesC":"880","dateT":"12-26 19:02","resultC":[{"nick":"阿明","sum":12},{"nick":"老王","sum":-12}]}])";

// Every field of a row follows from its index, so a test can work out what to expect: row 2 is
// game 903 with dir 2, lin 2 and score 5 * 2 - 3 = 7.
std::string Games(int n) {
    nlohmann::json rows = nlohmann::json::array();
    for (int i = 0; i < n; ++i) {
        rows.push_back({{"id", i}, {"uid", 7}, {"room", "房间123456"}, {"gameno", std::to_string(901 + i)},
                        {"dir", i}, {"lin", i}, {"own", 0}, {"score", 5 * i - 3}, {"mouthscore", nlohmann::json::array()}});
    }
    return rows.dump();
}

// The members h and http are built before the constructor's body runs, so the engine exists and
// http.port() has a value there. The scene is loaded with the panel's requests already pointed at
// the loopback server; a test that needs another answer serves it on the same path before it opens
// the panel.
class Records : public ::testing::Test {
protected:
    Records() {
        Screen::SetSize(1280, 720);  // the same screen for every test, whatever the one before left
        // These classes hold static state that outlives a test. The resets come before the
        // assignments below, so that they cannot undo them.
        ConstInfo::ResetForTests();
        OnlineGameInfo::ResetForTests();
        Settings::ResetToDefaults();
        ConstInfo::ip = "127.0.0.1";
        ConstInfo::servletPort = http.port();
        OnlineGameInfo::uid = 7;
        OnlineGameInfo::token = std::string("secret-token");
        http.ServeText("/gameLzMahjong/GetCircleHistoryServlet", kCircles);
        http.ServeText("/gameLzMahjong/GetCircleDetailServlet", Games(3));
        // Built as a scene, so the objects wake once the whole panel exists (as in the lobby).
        h.engine().scenes().Register("records", [this] {
            canvas = GameObject::Create("Canvas");
            canvas->AddComponent<Canvas>();
            ui::Picture("bg", canvas, {0, 0}, {2000, 1200}, Resources::LoadSprite("ui/felt"), Image::Type::Simple,
                        false);
            panel = BuildRecordsPanel(canvas);
        });
        h.engine().scenes().LoadSceneNow("records");
        h.Frames(1);
    }
    // A test may set records.privilegedUids, and settings are shared by the whole process, so they
    // are put back for tests outside this fixture too.
    ~Records() override { Settings::ResetToDefaults(); }

    GameObject* CircleContent() { return panel->Find("box/circleList/Scroll_Content"); }
    GameObject* GameContent() { return panel->Find("historyDetail/box/gameList/gameContent"); }
    // Counts row objects, leaving out destroyed ones still listed among the children. A recycled
    // list builds objects for little more than a screenful, so this equals the number of entries
    // for short lists; the long-list tests ask list->count() instead.
    int Rows(GameObject* content) {
        int n = 0;
        for (GameObject* c : content->Children()) n += c->IsDestroyed() ? 0 : 1;
        return n;
    }
    // The object must have a Text on it or below it, since the result is dereferenced unchecked.
    std::string TextOf(GameObject* o) { return o->GetComponentInChildren<Text>(true)->text(); }
    // Waits for exactly two rows, so it suits kCircles and no list of another length. A failing
    // ASSERT_TRUE leaves just this helper; the calling test runs on with the failure recorded.
    void Open() {
        panel->SetActive(true);
        ASSERT_TRUE(h.Await([&] { return Rows(CircleContent()) == 2; }));
    }

    Harness h;
    TestHttpServer http;
    GameObject* canvas = nullptr;
    GameObject* panel = nullptr;
};

TEST_F(Records, CirclesAreListedWithEveryPlayersTotalAndOpenTheirGames) {
    Open();
    auto requests = http.RequestsTo("/gameLzMahjong/GetCircleHistoryServlet");
    // One request in all: loading the scene in the constructor sent none, and opening the panel
    // sent one.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Param("id"), "7");
    EXPECT_EQ(requests[0].Param("tk"), "secret-token");
    EXPECT_FALSE(h.log().Contains("secret-token"));  // the logged address leaves the token out
    GameObject* first = CircleContent()->Children()[0];
    auto* row = first->GetComponent<History_InitUI>();
    EXPECT_EQ(row->Players[0]->text(), "阿明\n35");
    EXPECT_EQ(row->Players[1]->text(), "<b>小红</b>\n-10");
    // With rich text off, the tags in the nick are shown as typed instead of being read as
    // formatting.
    EXPECT_FALSE(row->Players[1]->supportRichText());
    EXPECT_EQ(row->gameTime->text(), "12-27 20:15");
    // The share text is built from the record held by the row's button, with one line for each
    // player and a line break after the last one too.
    EXPECT_EQ(PlayBackBtn::ShareText(*first->GetComponent<PlayBackBtn>()->info),
              "阿明得分：35\n<b>小红</b>得分：-10\n老王得分：-20\n丽丽得分：-5\n");
    EXPECT_FALSE(first->Children()[4]->activeSelf());  // not a privileged player

    TapPath(h, first->Find("btnDetail")->Path());
    ASSERT_TRUE(h.Await([&] { return Rows(GameContent()) == 3; }));
    auto games = http.RequestsTo("/gameLzMahjong/GetCircleDetailServlet");
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].Param("game"), "901");  // the circle's first game
    // The children stand in the order of the answer, and each row object is named after its game
    // number, which is why index 1 is "902".
    std::vector<GameObject*> rows = GameContent()->Children();
    EXPECT_EQ(rows[1]->name(), "902");
    EXPECT_EQ(TextOf(rows[0]->Find("lin")), "东");  // lin 0
    EXPECT_EQ(TextOf(rows[1]->Find("lin")), "东");  // lin 1
    // lin counts from one, with 0 read like 1, while dir counts from zero. The same value 2
    // therefore gives 南 for lin but 西 for pos.
    EXPECT_EQ(TextOf(rows[2]->Find("lin")), "南");
    EXPECT_EQ(TextOf(rows[2]->Find("pos")), "西");
    EXPECT_EQ(TextOf(rows[2]->Find("score")), "7");
    EXPECT_GE(GameContent()->size().y, 315.0f);
}

TEST_F(Records, PrivilegedPlayersSeeTheTypedCodeControls) {
    Settings::Set("records.privilegedUids", "3,7");
    Open();
    // The controls are found by position, as children 4 and 5 of the row, so a child inserted
    // before them would make these checks look at something else. The fixture's uid 7 is the
    // second entry of the setting.
    EXPECT_TRUE(CircleContent()->Children()[0]->Children()[4]->activeSelf());
    EXPECT_TRUE(CircleContent()->Children()[0]->Children()[5]->activeSelf());
}

TEST_F(Records, ReopeningDropsTheOldRowsAndALateAnswer) {
    Open();
    // Served after Open() has its rows, so both reopenings below get the slow answer and there is
    // time to see the list empty.
    http.Serve("/gameLzMahjong/GetCircleHistoryServlet", {200, kCircles, "application/json", 300});
    panel->SetActive(false);
    panel->SetActive(true);  // the first, slow request of this opening
    h.Frames(1);
    // The old rows must go when the panel opens, not when the new answer comes.
    EXPECT_EQ(Rows(CircleContent()), 0);
    panel->SetActive(false);
    panel->SetActive(true);  // a second opening overtakes it
    // One request from Open() and one from each reopening. Waiting for the third proves that the
    // overtaken request was really followed by another.
    ASSERT_TRUE(h.Await([&] { return http.RequestsTo("/gameLzMahjong/GetCircleHistoryServlet").size() == 3; }));
    ASSERT_TRUE(h.Await([&] { return Rows(CircleContent()) == 2; }));
    // The condition is never true, so this simply runs frames until the time limit, and its result
    // is ignored on purpose. Had the late answer been added to the list, the next check would find
    // four rows.
    h.Await([] { return false; }, 0.5);  // let the overtaken answer arrive too
    EXPECT_EQ(Rows(CircleContent()), 2);
}

// The part of the room before "_" picks the rule set; entries are split by ";" and their fields by
// "=". Under rule set 4, "0=1=2" prints the third field, giving 自摸:2, while under rule set 2,
// "9=1" prints the second, giving 占庄X1. The trailing spaces belong to the expected line.
TEST(WinLoseItemLine, BuyMouthLinesPerRuleSet) {
    struct Case {
        const char* room;
        const char* mouths;
        const char* line;
    } cases[] = {
        {"4_12", "0=1=2;3=0=1", "自摸:2  暗杠:1    "},
        {"2_9", "9=1;1=0", "占庄X1  缺一X0    "},
        {"x_1", "0=3", "幺鸡X3    "},           // a rule set that is no number is 0
        {"4_1", "0=1;99=1=1;2=1", "自摸:0  杠:0    "},  // a missing third field reads 0; an unknown index is skipped
        {"2_1", "", ""},
    };
    for (const auto& c : cases) {
        Harness h;
        WinLoseItem* item = GameObject::Create("row")->AddComponent<WinLoseItem>();
        WinLoseItemUnit unit;
        unit.room = c.room;
        unit.mouthscore = c.mouths;
        // This has to come before MaiZui(), which gets the entries but not the room: the rule set
        // is taken from unit.room here.
        item->UpdatePanel(unit);
        // The bare item has no label, so UpdatePanel() has to cope with a null zuiText, and the
        // line is checked through MaiZui()'s return value.
        EXPECT_EQ(item->zuiText.get(), nullptr);
        EXPECT_EQ(item->MaiZui(c.mouths), c.line) << c.room << " " << c.mouths;
    }
    // The rule set is read anew for every board: a room without "_" is rule set 0.
    Harness h;
    WinLoseItem* item = GameObject::Create("row")->AddComponent<WinLoseItem>();
    WinLoseItemUnit four;
    four.room = "4_1";
    item->UpdatePanel(four);
    EXPECT_EQ(item->roomway, 4);
    WinLoseItemUnit plain;
    plain.room = "plain";
    // The same item is used twice, so a rule set left over from "4_1" would show up here as 4.
    item->UpdatePanel(plain);
    EXPECT_EQ(item->roomway, 0);
}

TEST_F(Records, TheScoreBoardShowsOneRowPerPlayerAndLooksRight) {
    OffscreenView view(h);
    ASSERT_TRUE(view.ok());
    Open();
    EXPECT_TRUE(view.Shoot("records_circles_1280x720.png"));
    view.Resize(1024, 768);
    EXPECT_TRUE(view.Shoot("records_circles_1024x768.png"));
    view.Resize(1280, 720);

    http.ServeText("/gameLzMahjong/GetPlayerBoardSevlet",
                   R"([{"uid":7,"room":"2_1","dir":0,"score":12,"mouthscore":"9=1;1=0","nickname":"阿明","head":""},)"
                   R"({"uid":8,"room":"2_1","dir":1,"score":-12,"mouthscore":"0=2","nickname":"老王","head":""}])");
    // The button sits on a bare object with no record attached; the object's name alone supplies
    // the game number that the request below must carry.
    GameObject* row = GameObject::Create("902", canvas);
    auto* btn = row->AddComponent<PlayBackBtn>();
    h.Frames(1);
    btn->ShowInfo();
    WinLosePanel* board = WinLosePanel::_instance;
    // The board must exist as soon as ShowInfo() returns, while its rows are filled later, when
    // the answer arrives.
    ASSERT_NE(board, nullptr);
    // The answer has two players, so the second row turning active marks its arrival, and the
    // third row must stay hidden.
    ASSERT_TRUE(h.Await([&] { return board->items[1]->gameObject()->activeSelf(); }));
    EXPECT_EQ(http.RequestsTo("/gameLzMahjong/GetPlayerBoardSevlet")[0].Param("game"), "902");
    EXPECT_FALSE(board->items[2]->gameObject()->activeSelf());
    EXPECT_EQ(board->items[0]->nameText->text(), "阿明");
    EXPECT_EQ(board->items[0]->dirText->text(), "东");
    EXPECT_EQ(board->items[0]->zuiText->text(), "占庄X1  缺一X0    ");
    EXPECT_TRUE(view.Shoot("records_board_1280x720.png"));
    view.Resize(1024, 768);
    EXPECT_TRUE(view.Shoot("records_board_1024x768.png"));
}

// Circle i has game number 900 + i and a single player whose total is i, so a row's label tells
// which entry it shows: entry 999 reads "阿明\n999" and holds game 1899. The extra braces around the
// player make resultC an array of one object.
std::string Circles(int n, const std::string& date) {
    nlohmann::json rows = nlohmann::json::array();
    for (int i = 0; i < n; ++i) {
        rows.push_back({{"gamecodesC", std::to_string(900 + i)}, {"dateT", date},
                        {"resultC", {{{"index", 0}, {"nick", "阿明"}, {"sum", i}}}}});
    }
    return rows.dump();
}

std::string BigGames(int n) {
    std::string out = "[";
    for (int i = 0; i < n; ++i) {
        // The comma goes before each row but the first, which keeps the joined text valid JSON for
        // any n, 0 included.
        out += std::string(i ? "," : "") + R"({"room":"房间)" + std::to_string(123456 + i) + R"(","gameno":")" +
               std::to_string(880201 + i) + R"(","dir":)" + std::to_string(i % 4) + R"(,"lin":)" +
               std::to_string(i % 5) + R"(,"score":)" + std::to_string(i - 50) + "}";
    }
    return out + "]";
}

// Row objects a list may build: a screenful, a row cut at each edge, and a spare.
std::size_t Screenful(const RecycledList* list) {
    // For example, a view 480 high with cells of 90 and a spacing of 10 gives 4.8, rounded up to
    // 5, plus 2 makes 7. The number of entries plays no part, so a list that built a row per entry
    // would go far past it.
    return static_cast<std::size_t>(std::ceil(list->view->size().y / (list->cell.y + list->spacing))) + 2;
}

// The games fit their panel at both screen sizes; 100,000 of them are all reached, each row named
// after its own game, and a reused row opens the board of the game it shows.
TEST_F(Records, TheGameListFitsItsPanelAndReachesEveryGame) {
    constexpr int kGames = 100000;
    http.ServeText("/gameLzMahjong/GetCircleDetailServlet", BigGames(kGames));
    // An empty board is enough, as this test looks only at the request that asks for it.
    http.ServeText("/gameLzMahjong/GetPlayerBoardSevlet", "[]");
    OffscreenView view(h);
    ASSERT_TRUE(view.ok());
    Open();
    TapPath(h, CircleContent()->Children()[0]->Find("btnDetail")->Path());
    RecycledList* list = ListOn(GameContent());
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(h.Await([&] { return list->count() == static_cast<std::size_t>(kGames); }));
    h.Frames(1);
    EXPECT_LE(list->rowsBuilt(), Screenful(list));

    GameObject* detail = panel->Find("historyDetail");
    for (auto [w, hgt] : {std::pair{1280, 720}, std::pair{1024, 768}}) {
        SCOPED_TRACE(w);
        view.Resize(w, hgt);
        EXPECT_TRUE(view.Shoot("records_games_" + std::to_string(w) + "x" + std::to_string(hgt) + ".png"));
        // Every text of every shown row lies across inside the list's view (and wholly, for a row not cut
        // at the view's edge), its whole text laid out.
        const Rect viewRect = WorldBounds(list->view.get());
        for (GameObject* row : ShownRowsOf(GameContent())) {
            const bool whole = InsideView(list, row);
            for (Text* t : row->GetComponentsInChildren<Text>()) {
                const Rect r = WorldBounds(t->gameObject());
                // Only the left and right edges are checked for every row, because a row scrolled
                // partly out of view may rightly cross the top or bottom.
                EXPECT_TRUE(r.x >= viewRect.x && r.xMax() <= viewRect.xMax()) << row->name() << "/" << t->gameObject()->name();
                if (whole) {
                    EXPECT_TRUE(InsideView(list, t->gameObject())) << row->name() << "/" << t->gameObject()->name();
                }
                // Joining the laid-out runs and comparing them with the full text shows that
                // nothing was dropped for lack of room.
                std::string laid;
                for (const TextRun& run : t->Runs()) laid += run.text;
                EXPECT_EQ(laid, t->text()) << t->gameObject()->name();
            }
        }
        // The window's title and close button are on the screen and not covered.
        const Rect screen{0, 0, static_cast<float>(w), static_cast<float>(hgt)};
        for (const char* part : {"box/titleBar/title", "box/btnClose"}) {
            GameObject* o = detail->Find(part);
            ASSERT_NE(o, nullptr) << part;
            const Rect r = WorldBounds(o);
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.xMax() <= screen.width && r.yMax() <= screen.height) << part;
            GameObject* hit = EventSystem::Get().Raycast(r.center());
            // The ray may meet the part itself, something inside it, or an object that contains
            // it; any other hit means that something lies on top.
            EXPECT_TRUE(hit && (hit == o || hit->IsChildOf(o) || o->IsChildOf(hit))) << part << " is covered";
        }
        // The circle list's own title bar and close button are covered whole, not cut at the window's edge.
        const Rect box = WorldBounds(detail->Find("box"));
        for (const char* part : {"box/titleBar", "box/btnClose"}) {
            const Rect r = WorldBounds(panel->Find(part));
            EXPECT_TRUE(r.x >= box.x && r.y >= box.y && r.xMax() <= box.xMax() && r.yMax() <= box.yMax()) << part;
        }
    }
    view.Resize(1280, 720);

    EXPECT_EQ(ShownRowsOf(GameContent()).at(0)->name(), "880201");
    // Entry 99999 is game 880201 + 99999 = 980200, in room 223455, with score 99949.
    GameObject* last = ScrollToEntry(h, list, kGames - 1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->name(), std::to_string(880201 + kGames - 1));
    EXPECT_EQ(TextOf(last->Find("ju")), std::to_string(880201 + kGames - 1));
    EXPECT_EQ(TextOf(last->Find("fang")), "房间" + std::to_string(123456 + kGames - 1));
    EXPECT_EQ(TextOf(last->Find("score")), std::to_string(kGames - 1 - 50));
    // Checked again after the jump to the end: rows have to be reused on the way, not added.
    EXPECT_LE(list->rowsBuilt(), Screenful(list));
    GameObject* row = ScrollToEntry(h, list, 777);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->name(), "880978");
    EXPECT_EQ(TextOf(row->Find("lin")), "南");  // lin 777 % 5 = 2
    EXPECT_EQ(TextOf(row->Find("pos")), "南");  // dir 777 % 4 = 1
    // The button must ask for the game its row shows now, 880201 + 777 = 880978, not one that the
    // row object showed earlier.
    TapPath(h, row->Find("btnBoard")->Path());
    ASSERT_TRUE(h.Await([&] { return !http.RequestsTo("/gameLzMahjong/GetPlayerBoardSevlet").empty(); }));
    EXPECT_EQ(http.RequestsTo("/gameLzMahjong/GetPlayerBoardSevlet")[0].Param("game"), "880978");
}

// A typed game number stays with its circle: the row object that showed it shows other circles empty.
TEST_F(Records, ATypedNumberFollowsItsCircleWhenItsRowIsReused) {
    Settings::Set("records.privilegedUids", "7");
    http.ServeText("/gameLzMahjong/GetCircleHistoryServlet", Circles(1000, "12-27 20:15"));
    // Open() is not used here because it waits for exactly two rows.
    panel->SetActive(true);
    RecycledList* list = ListOn(CircleContent());
    ASSERT_TRUE(h.Await([&] { return list->count() == 1000u; }));
    h.Frames(1);
    EXPECT_LE(list->rowsBuilt(), Screenful(list));
    GameObject* first = list->RowOf(0);
    ASSERT_NE(first, nullptr);
    TypeInto(h, first->Find("codeInput")->Path(), "4242");
    auto* field = first->Find("codeInput")->GetComponent<InputField>();
    EXPECT_EQ(field->text(), "4242");

    // Far enough away for the row object of entry 0 to be put to use for another circle. From here
    // on first and field may belong to a different entry, so the test works with the row that
    // ScrollToEntry() returns.
    GameObject* far = ScrollToEntry(h, list, 999);
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far->GetComponent<History_InitUI>()->Players[0]->text(), "阿明\n999");
    EXPECT_EQ(far->GetComponent<PlayBackBtn>()->info->gamecodesC.value_or(""), "1899");
    for (GameObject* row : ShownRowsOf(CircleContent())) {
        // The typed 4242 must not travel with the row object to any circle now on screen.
        EXPECT_EQ(row->Find("codeInput")->GetComponent<InputField>()->text(), "") << list->EntryOf(row);
        EXPECT_TRUE(row->Children()[4]->activeSelf());
    }
    GameObject* back = ScrollToEntry(h, list, 0);
    ASSERT_NE(back, nullptr);
    // The number returns with entry 0, whichever row object shows it, so it has to be kept by
    // entry and not just in the input field.
    EXPECT_EQ(back->Find("codeInput")->GetComponent<InputField>()->text(), "4242");
    EXPECT_EQ(back->GetComponent<History_InitUI>()->Players[0]->text(), "阿明\n0");
    // The reused row's detail opens its own circle.
    TapPath(h, back->Find("btnDetail")->Path());
    ASSERT_TRUE(h.Await([&] { return !http.RequestsTo("/gameLzMahjong/GetCircleDetailServlet").empty(); }));
    EXPECT_EQ(http.RequestsTo("/gameLzMahjong/GetCircleDetailServlet").back().Param("game"), "900");
}

// A circle with fewer players than the row shown before leaves the other places empty.
TEST_F(Records, AReusedCircleRowClearsThePlacesItsCircleDoesNotFill) {
    nlohmann::json rows = nlohmann::json::array();
    for (int i = 0; i < 60; ++i) {
        nlohmann::json people = nlohmann::json::array();
        // Even circles get four players and odd ones two, so neighbouring entries differ and a
        // reused row often changes between the two kinds.
        for (int p = 0; p < (i % 2 ? 2 : 4); ++p) people.push_back({{"nick", "p" + std::to_string(p)}, {"sum", i}});
        rows.push_back({{"gamecodesC", std::to_string(900 + i)}, {"dateT", "d"}, {"resultC", people}});
    }
    http.ServeText("/gameLzMahjong/GetCircleHistoryServlet", rows.dump());
    panel->SetActive(true);
    RecycledList* list = ListOn(CircleContent());
    ASSERT_TRUE(h.Await([&] { return list->count() == 60u; }));
    h.Frames(1);
    // Jumps to the end, back, near the start and forward again, so rows are refilled in both
    // directions. The explicit std::size_t gives the braced list a single element type.
    for (std::size_t target : {std::size_t{59}, std::size_t{30}, std::size_t{1}, std::size_t{44}}) {
        ASSERT_NE(ScrollToEntry(h, list, target), nullptr);
        for (GameObject* row : ShownRowsOf(CircleContent())) {
            const std::size_t entry = list->EntryOf(row);
            auto* ui = row->GetComponent<History_InitUI>();
            const bool two = entry % 2 == 1;
            // Place 1 is filled for both kinds of circle and must show its own entry's total.
            // Place 3 is filled only for even ones: entry 44 reads "p3\n44", entry 59 must be
            // empty.
            EXPECT_EQ(ui->Players[1]->text(), "p1\n" + std::to_string(entry));
            EXPECT_EQ(ui->Players[3]->text(), two ? "" : "p3\n" + std::to_string(entry)) << entry;
        }
    }
}

TEST_F(Records, AListAnswerTooLargeToKeepSaysSoOnThePanel) {
    // Blanks between brackets are valid JSON for an empty list, two bytes longer than
    // kListAnswerMaxBytes, so size is the only reason to refuse this answer.
    http.ServeText("/gameLzMahjong/GetCircleHistoryServlet", "[" + std::string(kListAnswerMaxBytes, ' ') + "]");
    panel->SetActive(true);
    RecycledList* list = ListOn(CircleContent());
    // No row will ever appear, so the notice is what the test waits for.
    ASSERT_TRUE(h.Await([&] { return !list->notice().empty(); }));
    EXPECT_EQ(list->notice(), kListTooLargeText);
    EXPECT_TRUE(ShownRowsOf(CircleContent()).empty());
    EXPECT_TRUE(h.log().Contains("list answer too large to keep"));
}

TEST_F(Records, AHugeDateIsCutToWhatItsLabelShows) {
    const std::string date(5 * 1000 * 1000, '9');
    http.ServeText("/gameLzMahjong/GetCircleHistoryServlet", Circles(1, date));
    panel->SetActive(true);
    ASSERT_TRUE(h.Await([&] { return Rows(CircleContent()) == 1; }));
    auto* row = CircleContent()->Children()[0]->GetComponent<History_InitUI>();
    ASSERT_NE(row, nullptr);
    // The label keeps the whole string of five million digits; the cut applies to what is laid out
    // for drawing.
    EXPECT_EQ(row->gameTime->text().size(), date.size());
    std::size_t laid = 0;
    for (const TextRun& run : row->gameTime->Runs()) laid += run.text.size();
    // The digits are one byte each, so these sizes are also character counts. The lower bound
    // rules out a label cut to nothing.
    EXPECT_GT(laid, 4u);
    EXPECT_LE(laid, row->gameTime->ShownLimit());
    // A fixed ceiling beside ShownLimit(), so the check still means something if that limit itself
    // grew with the text.
    EXPECT_LE(laid, 2000u);
}

}  // namespace
}  // namespace mj::test
