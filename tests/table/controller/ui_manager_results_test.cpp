// The hand result panels of every rule set through the real dispatch of the "game" scene: rows, scores, scoring items and the mouths text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/panels/mouths_text.h"
#include "table/panels/show_game_end.h"
#include "table/result_fixture.h"
#include "table/seats/player_ui_item.h"

namespace mj::test {
namespace {

// Feeds hand-end lines to the table controller and reads back what the result panels show.
// GameEndLine turns short Result and Score lists into one onGameEnd line; ShowResult sets the rule
// set, sends the line and waits out the panel delay, so the checks after it see the filled panel.
// Rule sets 2 and 3 are checked on the score and buy-mouth rows, 1 on the push-down panel, and 4
// to 6 on the ShowGameEnd singleton. Seats, dealer and creator come from the ResultPanels
// constructor and have to be in place before a result is sent.
std::vector<int> Zeros() { return std::vector<int>(16, 0); }

// One element of the line's "score" array. The order of these elements decides the row order in
// the score panels, and mouths carries the sixteen scoring values already joined into text.
struct Score {
    int index;
    int uid;
    std::string mouths;
    int score;
};
// One element of the line's "result" array, matched to a player by pos. The tile strings have
// defaults so that tests about scores only need to give the three numbers.
struct Result {
    int pos;
    int sum;
    int score;
    std::string bone = "1=2=3";
    std::string hubone = "0";
    std::string doors = "";
};

// Writes both arrays in the order given, because several tests depend on the two orders being
// different. The strings go in unescaped, so they must not contain quotes or backslashes. "hu" and
// "doorsNumber" stay 0 whatever the melds are.
std::string GameEndLine(int roomway, const std::vector<Result>& results, const std::vector<Score>& scores) {
    std::string line = R"({"method":"onGameEnd","roomway":)" + std::to_string(roomway) + R"(,"result":[)";
    for (std::size_t i = 0; i < results.size(); ++i) {
        const Result& r = results[i];
        // The comma goes before each element except the first, so an empty list still gives a
        // valid "[]".
        if (i) line += ",";
        line += R"({"pos":)" + std::to_string(r.pos) + R"(,"hu":0,"sum":)" + std::to_string(r.sum) +
                R"(,"score":)" + std::to_string(r.score) + R"(,"bone":")" + r.bone + R"(","hubone":")" + r.hubone +
                R"(","doorsNumber":0,"doorsinfo":")" + r.doors + R"("})";
    }
    line += R"(],"score":[)";
    for (std::size_t i = 0; i < scores.size(); ++i) {
        const Score& s = scores[i];
        if (i) line += ",";
        line += R"({"index":)" + std::to_string(s.index) + R"(,"uid":)" + std::to_string(s.uid) + R"(,"mouths":")" +
                s.mouths + R"(","score":)" + std::to_string(s.score) + "}";
    }
    return line + "]}";
}

// Four players seated: 老王 (1002, pos 0, the
// creator), 小林 (1001, us, pos 1), 阿梅 (1003, pos 2), 大刘 (1004, pos 3).
class ResultPanels : public QuietTable {
protected:
    // The three join lines have to be handled first, since the index loop and the later checks
    // work on occupied seats. With zjidx 2 the dealer is 阿梅 at pos 2, and the uid inside
    // "room_1002" makes 老王 the creator; the expected icons in the tests follow from these two
    // values.
    ResultPanels() {
        Send(std::vector<std::string>{kJoin, kJoin3, kJoin4});
        // players' order indexes as the server numbers them: the seat's pos
        for (PlayerNode* seat : m->Seats()) seat->index = seat->pos;
        OnlineGameInfo::creatRoom = std::string("room_1002");
        OnlineGameInfo::zjidx = 2;
        OnlineGameInfo::playway = 1;
    }

    // The rule set is stored before the line goes out so that it is already current when the line
    // is handled. The panel opens only after kResultDelay, and the extra 0.1 s carries the wait
    // past that moment.
    void ShowResult(int way, const std::string& line) {
        OnlineGameInfo::way = way;
        Send(line);
        Idle(UIManager::kResultDelay + 0.1);
    }

    // Gives null for a missing panel as well as for a missing path, so a check on it fails instead
    // of crashing the run.
    GameObject* Under(const Handle<GameObject>& panel, const std::string& path) {
        GameObject* p = panel.get();
        return p ? p->Find(path) : nullptr;
    }
    std::string TextAt(const Handle<GameObject>& panel, const std::string& path) {
        GameObject* o = Under(panel, path);
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text() : "<none>";
    }
};

TEST_F(ResultPanels, RowsFollowTheScoreEntriesAndTakeTheirOwnSeatsResult) {
    // score entries listed in another order than the result entries
    std::vector<Score> scores = {{2, 1003, Mouths(Zeros()), -10},
                                 {0, 1002, Mouths(Zeros()), -10},
                                 {3, 1004, Mouths(Zeros()), -10},
                                 {1, 1001, Mouths(Zeros()), 30}};
    // The scores here differ from those in the score entries so that the source of the number is
    // visible: 阿梅 has -10 in her score entry and -12 in her result entry, and her row has to show
    // -12.
    std::vector<Result> results = {{0, 90, -11}, {1, 130, 33}, {2, 80, -12}, {3, 70, -10}};
    ShowResult(2, GameEndLine(2, results, scores));
    ASSERT_TRUE(Shown(m->resultPanel));
    EXPECT_TRUE(Shown(m->resultToggleBtn));
    struct Row {
        const char* name;
        const char* score;
        bool dealer;
        bool creator;
    };
    // Rows in score-entry order, pos 2, 0, 3, 1. Row 0 is therefore the dealer (zjidx 2) and row 1
    // the creator (uid 1002), which would be swapped if the rows followed the seats.
    const Row rows[] = {{"阿梅", "-12", true, false}, {"老王", "-11", false, true}, {"大刘", "-10", false, false},
                        {"小林", "33", false, false}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_TRUE(Shown(m->playerScorePanel[i]));
        EXPECT_TRUE(Shown(m->playerMazuiPanel[i]));
        EXPECT_EQ(TextAt(m->playerScorePanel[i], "nickname"), rows[i].name);
        EXPECT_EQ(TextAt(m->playerMazuiPanel[i], "nickname"), rows[i].name);
        EXPECT_EQ(TextAt(m->playerScorePanel[i], "scoreText"), rows[i].score);
        EXPECT_EQ(Shown(m->zhuangIcon[i]), rows[i].dealer);
        EXPECT_EQ(Shown(m->zuizhuangIcon[i]), rows[i].dealer);
        EXPECT_EQ(Shown(m->creatorImgArr[i]), rows[i].creator);
    }
    EXPECT_EQ(OnlineGameInfo::MasterUid.load(), 1002);
    EXPECT_FALSE(Shown(m->tuidaohuResultPanel));
}

TEST_F(ResultPanels, HuRowsMapTheWinAndTheThirteenOrphansItem) {
    struct Case {
        int hu;        // entry 12
        int shisan;    // entry 15
        const char* huRow;
        const char* zimoRow;
        const char* shisanLabel;
        const char* shisanValue;
    };
    // Entry 12 feeds two rows: 2 gives 1 and 1, 1 gives 1 and 0, and 6 gives 3 and 3, with
    // negative values mirrored. Entry 15 gets an X prefix at 3 but none at 0, while 102 changes
    // the label to 十三幺 and is shown bare. That case comes first, so the next one also proves that
    // the label changes back on the same panel.
    const Case cases[] = {
        {2, 102, "1", "1", "十三幺", "102"}, {1, 3, "1", "0", "显听自摸", "X3"}, {0, 0, "0", "0", "显听自摸", "0"},
        {-1, 0, "-1", "0", "显听自摸", "0"}, {-2, 0, "-1", "-1", "显听自摸", "0"}, {6, 0, "3", "3", "显听自摸", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("hu " + std::to_string(c.hu) + " shisan " + std::to_string(c.shisan));
        std::vector<int> v = Zeros();
        v[10] = 4;  // seven pairs
        v[12] = c.hu;
        v[15] = c.shisan;
        ShowResult(2, GameEndLine(2, {{1, 0, 5}}, {{1, 1001, Mouths(v), 5}}));
        // Panels are numbered by row, not by seat: the only score entry belongs to seat 1 but
        // fills hupanels[0]. In detailsText, 0 holds entry 10, 2 and 6 hold the two halves of
        // entry 12, and 3 to 5 hold entries 13 to 15.
        UIManager::HuPanel& hu = m->hupanels[0];
        EXPECT_EQ(TextOf(hu.detailsText[0]), "4");
        EXPECT_EQ(TextOf(hu.detailsText[2]), c.huRow);
        EXPECT_EQ(TextOf(hu.detailsText[6]), c.zimoRow);
        EXPECT_EQ(TextAt(m->playerScorePanel[0], "grid/shisan/Text"), c.shisanLabel);
        EXPECT_EQ(TextOf(hu.detailsText[5]), c.shisanValue);
        // one entry: the other rows stay hidden
        EXPECT_FALSE(Shown(m->playerScorePanel[1]));
    }
}

TEST_F(ResultPanels, BuyMouthRowsAndTheirTotal) {
    // All sixteen entries are non-zero so that a total reaching too far would show. Entries 0 to 9
    // give 10 and entry 10 adds 2, which makes 12; entry 11 with its 7 and the ones in 12 to 15
    // stay out.
    std::vector<int> v(16, 1);
    v[10] = 2;
    v[11] = 7;  // not part of the buy-mouth total
    ShowResult(3, GameEndLine(3, {{0, 0, 0}}, {{0, 1002, Mouths(v), 0}}));
    UIManager::ZuiPanel& zui = m->zuipanels[0];
    for (int j = 0; j < 10; ++j) EXPECT_EQ(TextOf(zui.detailsText[j]), "1") << j;
    EXPECT_EQ(TextOf(zui.scoreText), "12");
}

TEST_F(ResultPanels, PushDownPanelForRuleSetOne) {
    std::vector<int> v = Zeros();
    v[9] = 1;
    v[12] = 2;
    v[13] = 1;
    v[14] = 3;
    v[15] = 0;
    // The result entries are in the opposite order to the score entries, so 老王 in row 0 gets his
    // -20 only if the row looks up its result by seat.
    ShowResult(1, GameEndLine(1, {{2, 40, 20}, {0, -40, -20}}, {{0, 1002, Mouths(Zeros()), -20}, {2, 1003, Mouths(v), 20}}));
    ASSERT_TRUE(Shown(m->tuidaohuResultPanel));
    EXPECT_FALSE(Shown(m->resultPanel));
    EXPECT_EQ(TextAt(m->tuidaohuPlayerPanel[0], "nickname"), "老王");
    EXPECT_EQ(TextAt(m->tuidaohuPlayerPanel[0], "scoreText"), "-20");
    EXPECT_TRUE(Shown(m->tdCreatorImgArr[0]));
    EXPECT_EQ(TextAt(m->tuidaohuPlayerPanel[1], "nickname"), "阿梅");
    EXPECT_EQ(TextAt(m->tuidaohuPlayerPanel[1], "scoreText"), "20");
    EXPECT_TRUE(Shown(m->tuidaohuzhuangIcon[1]));
    EXPECT_FALSE(Shown(m->tuidaohuzhuangIcon[0]));
    // Entries 9, 12, 13, 14 and 15 in that order. Here entry 12 is shown whole as 2, not split
    // over two rows, and entry 15 keeps its X even at zero.
    const char* expected[] = {"1", "2", "1", "3", "X0"};
    for (int r = 0; r < 5; ++r) EXPECT_EQ(TextOf(m->tuidaopanels[1].detailsText[r]), expected[r]) << r;
    EXPECT_FALSE(Shown(m->playerScorePanel[2]));
}

TEST_F(ResultPanels, MouthsTextKeepsEmptyPartsAndReadsMissingEntriesAsZero) {
    // entry 12 without its middle part, only 14 entries, entry 3 cut short
    std::string mouths = "0=0=1;1=0=1;2=0=1;3=1;4=0=1;5=0=1;6=0=1;7=0=1;8=0=1;9=0=1;10=0=2;11=0=0;12==2;13=0=5";
    MouthsText text(mouths);
    EXPECT_EQ(text.count(), 14);
    // The value is the third part. If the empty middle part of "12==2" were dropped, only two
    // parts would remain and the entry would read as "0", just as the short entry 3 does.
    EXPECT_EQ(text.ValueAt(12), "2");
    EXPECT_EQ(text.ValueAt(3), "0");
    EXPECT_EQ(text.ValueAt(15), "0");
    EXPECT_EQ(MouthsText("").count(), 0);
    ShowResult(2, GameEndLine(2, {{3, 0, 1}}, {{3, 1004, mouths, 1}}));
    // The controller logs the malformed text but still fills the row, with zeros where a value is
    // missing.
    EXPECT_TRUE(h.log().Contains("发送买嘴数据不对！！！！！"));
    UIManager::HuPanel& hu = m->hupanels[0];
    EXPECT_EQ(TextOf(hu.detailsText[2]), "1");  // entry 12 = 2: hu 1, zimo 1
    EXPECT_EQ(TextOf(hu.detailsText[6]), "1");
    EXPECT_EQ(TextOf(hu.detailsText[3]), "5");
    EXPECT_EQ(TextOf(hu.detailsText[4]), "0");  // entry 14 missing
    EXPECT_EQ(TextOf(hu.detailsText[5]), "0");  // entry 15 missing
    EXPECT_EQ(TextOf(m->zuipanels[0].detailsText[3]), "0");
    EXPECT_EQ(TextOf(m->zuipanels[0].scoreText), "11");  // 1×9 - entry 3 + 2
}

// Adds access to the panel that rule sets 4, 5 and 6 use. Its rows follow the result entries,
// unlike the score panels of the parent's tests, whose rows follow the score entries.
class GameEndPanel : public ResultPanels {
protected:
    ShowGameEnd* Panel() {
        ShowGameEnd* p = ShowGameEnd::_instance;
        // EXPECT is used because a gtest ASSERT can only stand in a function that returns void.
        EXPECT_NE(p, nullptr);
        return p;
    }
    // Keeps the sibling order, so comparing the list checks the order in which tiles hang under
    // the row as well as their places.
    std::vector<std::pair<std::string, Vec3>> Tiles(GameObject* root) {
        std::vector<std::pair<std::string, Vec3>> out;
        for (GameObject* c : root->Children()) out.push_back({c->name(), c->localPosition()});
        return out;
    }
};

TEST_F(GameEndPanel, NamesTheItemsOfTheRuleSetAndColoursTheScores) {
    std::vector<int> won = Zeros();
    won[0] = 2;   // 幺鸡头 / 自摸 / 胡
    won[12] = 1;  // 自摸 / 一条龙 / 十二
    won[4] = 0;   // not listed
    std::vector<int> lost = Zeros();
    // A negative value is not listed either, so the loser's style text is expected to be empty.
    lost[1] = -1;
    struct Case {
        int way;
        const char* style;
    };
    // The same sixteen values are sent for each rule set; only the names differ. Each item is the
    // name, the value and a closing space, and the name 十二 brings a space of its own before the
    // value.
    for (Case c : {Case{5, "幺鸡头2 自摸1 "}, Case{4, "自摸2 一条龙1 "}, Case{6, "胡2 十二 1 "}}) {
        SCOPED_TRACE("rule set " + std::to_string(c.way));
        ShowResult(c.way, GameEndLine(c.way, {{0, 10, 10}, {1, -10, -10}},
                                      {{1, 1001, Mouths(lost), -10}, {0, 1002, Mouths(won), 10}}));
        ShowGameEnd* p = Panel();
        ASSERT_TRUE(p->panel.get() && p->panel->activeSelf());
        EXPECT_FALSE(Shown(m->resultPanel));
        EXPECT_TRUE(Shown(m->resultToggleBtn));
        // row 0 is result entry 0 (pos 0, 老王) with its own score entry's items
        EXPECT_EQ(TextOf(p->infos[0].nickname), "老王");
        EXPECT_EQ(TextOf(p->infos[0].style), c.style);
        EXPECT_EQ(TextOf(p->infos[0].score), "10");
        EXPECT_EQ(TextOf(p->infos[0].sum), "10");
        EXPECT_EQ(p->infos[0].score->color(), ShowGameEnd::kWinColor);
        EXPECT_EQ(TextOf(p->infos[1].nickname), "小林");
        EXPECT_EQ(TextOf(p->infos[1].style), "");
        EXPECT_EQ(p->infos[1].score->color(), ShowGameEnd::kLoseColor);
        EXPECT_TRUE(p->items[1]->activeSelf());
        // Two result entries use two rows, and the unused third row has to be hidden.
        EXPECT_FALSE(p->items[2]->activeSelf());
    }
}

TEST_F(GameEndPanel, MeldsThenTheSortedHandThenTheWinningTile) {
    // The hand is given unsorted and the winning tile 6 separately. Each meld is a tile and a
    // kind: kind 1 lays three tiles, kinds 3 and 4 lay four.
    Result r{1, 0, 8, "9=3=7=1=5=4=2", "6", "14=1;20=3;30=4"};
    ShowResult(4, GameEndLine(4, {r}, {{1, 1001, Mouths(Zeros()), 8}}));
    ShowGameEnd* p = Panel();
    auto tiles = Tiles(p->infos[0].boneRoot.get());
    const float x = p->xoffset;
    // Each meld moves the start on by three widths, even a kong, because its fourth tile lies on
    // the middle one, raised by 10. The three melds fill 0x to 8x, so the hand starts at 9x and
    // its seven tiles end at 15x, eighteen tiles in all.
    std::vector<std::pair<std::string, Vec3>> expected = {
        {"14", {0, 0, 0}},      {"14", {x, 0, 0}},      {"14", {2 * x, 0, 0}},                  // pung
        {"20", {3 * x, 0, 0}},  {"20", {4 * x, 0, 0}},  {"20", {5 * x, 0, 0}}, {"20", {4 * x, 10, 0}},  // kong
        {"30", {6 * x, 0, 0}},  {"30", {7 * x, 0, 0}},  {"30", {8 * x, 0, 0}}, {"30", {7 * x, 10, 0}},  // second kong
        {"1", {9 * x, 0, 0}},   {"2", {10 * x, 0, 0}},  {"3", {11 * x, 0, 0}}, {"4", {12 * x, 0, 0}},
        {"5", {13 * x, 0, 0}},  {"7", {14 * x, 0, 0}},  {"9", {15 * x, 0, 0}},
    };
    ASSERT_EQ(tiles.size(), expected.size());
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_EQ(tiles[i].first, expected[i].first) << i;
        EXPECT_FLOAT_EQ(tiles[i].second.x, expected[i].second.x) << i;
        EXPECT_FLOAT_EQ(tiles[i].second.y, expected[i].second.y) << i;
    }
    EXPECT_EQ(p->infos[0].gangCount, 2);
    auto fetch = Tiles(p->infos[0].fetchRoot.get());
    ASSERT_EQ(fetch.size(), 1u);
    // The 6 lies under fetchRoot alone; it is not sorted into the hand between 5 and 7.
    EXPECT_EQ(fetch[0].first, "6");
    // shown again, the rows are rebuilt, not added to
    ShowResult(4, GameEndLine(4, {r}, {{1, 1001, Mouths(Zeros()), 8}}));
    EXPECT_EQ(Tiles(p->infos[0].boneRoot.get()).size(), expected.size());
}

TEST(ShowGameEndSort, OrdersChildrenByTheirNumbers) {
    Harness h;
    GameObject* root = GameObject::Create("root");
    // The names tell a numeric order from a text order, in which "12" would come before "3". The
    // second "3" checks that duplicates survive.
    for (const char* n : {"12", "3", "27", "3", "1"}) GameObject::Create(n, root);
    ShowGameEnd::SortCard(root);
    std::vector<std::string> names;
    for (GameObject* c : root->Children()) names.push_back(c->name());
    EXPECT_EQ(names, (std::vector<std::string>{"1", "3", "3", "12", "27"}));
    GameObject::Create("x", root)->SetSiblingIndex(0);
    ShowGameEnd::SortCard(root);
    EXPECT_EQ(root->GetChild(0)->name(), "x");  // a name that is no number: left as it was
    EXPECT_EQ(root->GetChild(1)->name(), "1");
}

}  // namespace
}  // namespace mj::test
