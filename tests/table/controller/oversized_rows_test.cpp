// Lines whose tile lists a hostile server inflates: every row a line builds holds no more than a hand can
// (14 tiles, 4 melds), what is skipped is logged in one line, and an honest hand with all its melds shows whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/panels/show_game_end.h"
#include "table/result_fixture.h"
#include "table/seats/player_pg.h"
#include "table/seats/player_result.h"
#include "table/seats/player_show_hu.h"

namespace mj::test {
namespace {

// `n` entries joined by `sep`, entry k made by `entry(k)`.
template <class Fn>
std::string Joined(int n, char sep, Fn entry) {
    // The separator goes in front of each entry but the first, so n = 0 gives an empty string and
    // n = 3 gives two separators with none trailing.
    std::string out;
    for (int k = 0; k < n; ++k) {
        if (k) out += sep;
        out += entry(k);
    }
    return out;
}
// Codes run from 1 to 27 and start over, so entry 27 is "1" again.
std::string CodeList(int n) {
    return Joined(n, '=', [](int k) { return std::to_string(1 + k % 27); });
}
// Entries "x0" to "x9", none of which reads as a number.
std::string JunkList(int n) {
    return Joined(n, '=', [](int k) { return "x" + std::to_string(k % 10); });
}
// `n` melds of kind `kind`, codes cycling through the tiles.
std::string MeldList(int n, int kind) {
    // MeldList(3, 4) gives "1=4;2=4;3=4".
    return Joined(n, ';', [kind](int k) { return std::to_string(1 + k % 27) + "=" + std::to_string(kind); });
}

// Both positions are the same, as in a self-drawn win, and the winning tile 5 travels apart from
// `huarr`.
std::string ShowHuLine(int pos, const std::string& huarr) {
    return R"({"method":"ShowUserHu","pos":)" + std::to_string(pos) + R"(,"frompos":)" + std::to_string(pos) +
           R"(,"huarr":")" + huarr + R"(","boneVal":5})";
}

// One result entry for `pos`, with its score entry so the panel shows.
std::string GameEndLine(int roomway, int pos, const std::string& bone, const std::string& doors) {
    // `doorsNumber` stays 0 whatever `doors` holds, so the melds the tests expect have to come
    // from `doorsinfo`.
    return R"({"method":"onGameEnd","roomway":)" + std::to_string(roomway) + R"(,"result":[{"pos":)" +
           std::to_string(pos) + R"(,"hu":0,"sum":8,"score":8,"bone":")" + bone +
           R"(","hubone":"6","doorsNumber":0,"doorsinfo":")" + doors + R"("}],"score":[{"index":)" +
           std::to_string(pos) + R"(,"uid":1001,"mouths":")" + Mouths(std::vector<int>(16, 0)) + R"(","score":8}]})";
}

class OversizedRows : public QuietTable {
protected:
    OversizedRows() {
        Send(std::vector<std::string>{kJoin, kJoin3, kJoin4});
        // A result entry names its seat by `pos`, a score entry by `index`. Making them equal lets
        // the one number given to GameEndLine mean the same seat in both.
        for (PlayerNode* seat : m->Seats()) seat->index = seat->pos;
    }
};

TEST_F(OversizedRows, TheWinningHandShowsAtMostAHand) {
    struct Case {
        const char* name;
        std::string huarr;
        int tiles;
        const char* first;  // in the server's order
        int logged;
    };
    // In the third case 1000 junk entries come before the codes, and still 14 tiles starting with
    // "1" are expected: junk uses up none of the 14 places. Junk and surplus together cost one log
    // line.
    const Case cases[] = {
        {"honest", "4=4=4=6=7=8=10=11=12=16=17=18=33=33", 14, "4", 0},
        {"300000 codes", CodeList(300000), 14, "1", 1},
        {"junk and codes", JunkList(1000) + "=" + CodeList(1000), 14, "1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.log().Clear();
        Send(ShowHuLine(2, c.huarr));
        PlayerShowHu* hu = m->SeatByPos(2)->showhu.get();
        ASSERT_NE(hu, nullptr);
        EXPECT_EQ(hu->resultRoot->childCount(), c.tiles);
        EXPECT_EQ(hu->resultRoot->GetChild(0)->name(), c.first);
        // The winning tile has a root of its own and is not among the 14.
        EXPECT_EQ(hu->resultfetchRoot->childCount(), 1);
        EXPECT_EQ(h.log().Count("winning hand"), c.logged) << h.log().Joined();
        // The next case counts children again, so the row is emptied and a frame runs before it.
        hu->ClearResultCard();
        h.Frames(1);
    }
}

TEST_F(OversizedRows, TheFinalHandShowsAtMostAHand) {
    OnlineGameInfo::way = 2;
    struct Case {
        const char* name;
        std::string bone;
        int tiles;
        int logged;
    };
    const Case cases[] = {
        {"honest", "9=1=5=3=3=3=7=8=20=21=22=30=30=30", 14, 0},
        {"300000 codes", CodeList(300000), 14, 1},
        {"200000 junk entries", JunkList(200000) + "=5", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.log().Clear();
        Send(GameEndLine(2, 3, c.bone, ""));
        PlayerResult* res = m->SeatByPos(3)->result.get();
        ASSERT_NE(res, nullptr);
        // Nothing clears the row between cases: 14 tiles rather than 28 after the second line
        // shows that a new hand replaces the old one.
        EXPECT_EQ(res->resultRoot->childCount(), c.tiles);
        EXPECT_EQ(res->resultfetchRoot->childCount(), 1);
        EXPECT_EQ(h.log().Count("final hand"), c.logged) << h.log().Joined();
    }
    // Each case clears the log first, so it now holds the last case. Its 200000 junk entries are
    // the named "x0" plus 199999 others; another case in last place would break this check.
    EXPECT_TRUE(h.log().Contains("final hand entry skipped: \"x0\" and 199999 more"));
}

TEST_F(OversizedRows, TheResultPanelLaysAtMostFourMeldsAndAHand) {
    OnlineGameInfo::way = 4;
    struct Case {
        const char* name;
        std::string bone, doors;
        int tiles;     // in the panel row: melds, then the hand
        int gangs;     // raised fourth tiles
        int panelLog;  // "result panel" warnings
    };
    // Four kongs and a pair give 4 * 4 + 2 = 18 tiles, and 120000 kongs are cut to the same 18.
    // The last case overflows both lists, so it shows 12 + 14 = 26 tiles and logs twice, once for
    // the melds and once for the hand.
    const Case cases[] = {
        {"four kongs and a pair", "9=9", "14=4;20=3;30=5;2=2", 18, 4, 0},
        {"a whole hand", "1=2=3=4=5=6=7=8=9=10=11=12=13=14", "", 14, 0, 0},
        {"120000 kongs", "9=9", MeldList(120000, 4), 18, 4, 1},
        {"100000 pungs and 100000 codes", CodeList(100000), MeldList(100000, 1), 4 * 3 + 14, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.log().Clear();
        Send(GameEndLine(4, 1, c.bone, c.doors));
        Idle(UIManager::kResultDelay + 0.1);
        ShowGameEnd* p = ShowGameEnd::_instance;
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(p->panel->activeSelf());
        // The line carries a single result entry, which fills row 0 although its seat is 1.
        EXPECT_EQ(p->infos[0].boneRoot->childCount(), c.tiles);
        EXPECT_EQ(p->infos[0].gangCount, c.gangs);
        EXPECT_EQ(p->infos[0].fetchRoot->childCount(), 1);
        EXPECT_EQ(h.log().Count("result panel"), c.panelLog) << h.log().Joined();
        EXPECT_LE(h.log().Count("onGameEnd meld"), 1);
        EXPECT_LE(h.log().Count("final hand"), 1);
        // The concealed kongs the controller picks from the melds: at most four.
        EXPECT_LE(h.log().Count("出现杠了"), 4);
    }
}

TEST_F(OversizedRows, TheDealLogsItsJunkOnce) {
    std::string start = kStartGame;
    const std::string bones = "1=2=3=5=5=9=14=14=20=20=20=31=33";
    // If the bones were not found, replace() would throw std::out_of_range, so a changed start
    // line cannot quietly turn this into an honest deal.
    start.replace(start.find(bones), bones.size(), JunkList(200000) + "=" + bones);
    Send(std::vector<std::string>{kStartProcess, start});
    Idle(1.0);
    EXPECT_EQ(m->SeatByPos(1)->gameObject()->Find("hand_root")->childCount(), 13);
    EXPECT_EQ(h.log().Count("deal entry skipped"), 1);
}

class OversizedRestore : public TableTest {
protected:
    OversizedRestore() { relogin = LoadOneLine("relogin_mid_hand.txt"); }
    // Replaces the first match. A missing `from` is a non-fatal failure, since ASSERT macros need
    // a void function, and the text comes back unchanged.
    static std::string Patched(std::string text, const std::string& from, const std::string& to) {
        std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    }
    // Counts melds, not tiles: a slot with children adds 1, an unset or empty slot adds 0.
    static int Laid(PlayerPG* pg) {
        int n = 0;
        for (auto& slot : pg->pgRoots) n += slot && slot->childCount() > 0;
        return n;
    }
    std::string relogin;
};

TEST_F(OversizedRestore, RestoredMeldsAreAtMostFour) {
    struct Case {
        const char* name;
        std::string doors;
        int laid;
        std::size_t concealed;
        int logged;
    };
    // Kind 4 is the concealed kong: the honest list has one, "7=4", and the pungs behind the junk
    // have none. The junk takes up none of the four places.
    const Case cases[] = {
        {"honest", "5=1;7=4;2=3;8=5", 4, 1, 0},
        {"100000 concealed kongs", MeldList(100000, 4), 4, 4, 1},
        {"junk and melds", Joined(50000, ';', [](int) { return std::string("x=1"); }) + ";" + MeldList(50000, 1), 4,
         0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.log().Clear();
        // The left number differs each time, so every restore is a new line.
        std::string line = Patched(relogin, "\"doorsinfo\":\"5=1;7=4;2=9;x=1;6\"", "\"doorsinfo\":\"" + c.doors + "\"");
        // `&c - cases` is the index of the case, so the lines carry 50, 51 and 52.
        line = Patched(line, "\"left\":61", "\"left\":" + std::to_string(50 + (&c - cases)));
        Send(line);
        Pass(0.2);
        PlayerNode* seat = m->SeatByPos(0);
        EXPECT_EQ(Laid(seat->pgCard.get()), c.laid);
        EXPECT_EQ(seat->anboneList.size(), c.concealed);
        EXPECT_EQ(h.log().Count("onReLogin meld"), c.logged) << h.log().Joined().substr(0, 2000);
        // The surplus has to be dropped before a slot is looked for, not refused by full slots.
        EXPECT_EQ(h.log().Count("no free meld slot"), 0);
        // Emptied by hand so that the next case's size counts its own kongs alone.
        seat->anboneList.clear();
    }
}

TEST_F(OversizedRestore, TheRestoredHandIsAtMostFourteenTiles) {
    struct Case {
        const char* name;
        std::string bones;
        int tiles;
        int logged;
    };
    // The limit is 14, not 13, because a player who has just drawn holds one tile more.
    const Case cases[] = {
        {"honest drawn hand", "1=2=3=8=9=17=17=20=21=22=29=29=33=34", 14, 0},
        {"200000 junk entries", JunkList(200000) + "=1=2=3", 3, 1},
        {"200000 codes", CodeList(200000), 14, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.log().Clear();
        std::string line = Patched(relogin, "\"bones\":\"1=2=3=8=9=17=17=20=21=22=29=29=33\"",
                                   "\"bones\":\"" + c.bones + "\"");
        line = Patched(line, "\"left\":61", "\"left\":" + std::to_string(50 + (&c - cases)));
        Send(line);
        Pass(0.2);
        EXPECT_EQ(m->SeatByPos(2)->gameObject()->Find("hand_root")->childCount(), c.tiles);
        EXPECT_EQ(h.log().Count("restored hand"), c.logged) << h.log().Joined().substr(0, 2000);
    }
    // Checks the log of the last case: 200000 codes less the 14 laid leave 199986.
    EXPECT_TRUE(h.log().Contains("restored hand: 199986 entries beyond 14 skipped"));
}

}  // namespace
}  // namespace mj::test
