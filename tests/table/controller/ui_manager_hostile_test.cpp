// Hostile table answers through the scripted server: counts at the ends of int, thousands of re-login entries and
// tens of thousands of restored discards; the table stays responsive and lays no more than its four seats hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "support/http_server.h"
#include "table/seats/player_node.h"
#include "table/seats/player_ui_item.h"
#include "table/table_fixture.h"

namespace mj::test {
namespace {

const std::string kIntMin = std::to_string(INT_MIN);

// A draw notice of server seat 3 with the wall count `left`.
std::string FetchLine(const std::string& left, int tile = 5) {
    return R"({"method":"ShowUserFetchCanOper","pos":3,"boneVal":)" + std::to_string(tile) +
           R"(,"hu":false,"angang":false,"bonelen":14,"left":)" + left + R"(,"anbones":"","flower":0})";
}

class Hostile : public TableTest {
protected:
    Hostile() {
        relogin = LoadOneLine("relogin_mid_hand.txt");
    }
    // `text` with its first `from` replaced by `to`.
    static std::string Patched(std::string text, const std::string& from, const std::string& to) {
        std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    }
    // The entries array of the re-login line, without its brackets.
    std::string Entries() const {
        std::size_t from = relogin.find("\"other\":[") + 9;
        std::size_t to = relogin.find("}]", from) + 1;
        return relogin.substr(from, to - from);
    }
    // The table still takes lines: a ready mark lands on its seat.
    void ExpectResponsive() {
        Send(R"({"method":"onShowReady","index":3,"number":7})");
        EXPECT_TRUE(m->SeatByIndex(3)->readyUI.get()->activeSelf());
        EXPECT_TRUE(loom->isConnect());
    }

    std::string relogin;
};

TEST_F(Hostile, TheLowestIntAsTheWallCountShowsNothingAndBreaksNothing) {
    Send(relogin);
    ASSERT_EQ(TextOf(m->leftNumText), "60");
    struct Case {
        std::string line;
        const char* warning;
    };
    const std::vector<Case> cases{
        {Patched(Patched(relogin, "\"left\":61", "\"left\":" + kIntMin), "\"boardNum\":3", "\"boardNum\":4"),
         "onReLogin: left out of range"},
        {FetchLine(kIntMin), "ShowUserFetchCanOper: left out of range"},
        {FetchLine("145", 6), "ShowUserFetchCanOper: left out of range: 145"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        Send(c.line);
        EXPECT_EQ(TextOf(m->leftNumText), "60");
        EXPECT_TRUE(h.log().Contains(c.warning));
    }
    // The ends of the range still count down.
    Send(FetchLine("0"));
    EXPECT_EQ(TextOf(m->leftNumText), "-1");
    Send(FetchLine("144"));
    EXPECT_EQ(TextOf(m->leftNumText), "143");
    ExpectResponsive();
}

TEST_F(Hostile, TheLowestIntAsTheRoomLocationLeavesTheLocationAlone) {
    OnlineGameInfo::locway = 1;
    Send(R"({"method":"onRoomJoin","status":1,"way":1,"dou":0,"pay":1,"maxusers":4,"loc":)" + kIntMin +
         R"(,"playway":1,"roomstatus":0,"other":[]})");
    EXPECT_EQ(OnlineGameInfo::locway.load(), 1);
    EXPECT_TRUE(h.log().Contains("onRoomJoin: loc out of range"));
    Send(R"({"method":"onRoomJoin","status":1,"way":1,"dou":0,"pay":1,"maxusers":4,"loc":3,"playway":1,)"
         R"("roomstatus":0,"other":[]})");
    EXPECT_EQ(OnlineGameInfo::locway.load(), 2);
    ExpectResponsive();
}

TEST_F(Hostile, ThreeThousandReloginEntriesMakeFourPlatesAndFourHeadRequests) {
    TestHttpServer http;
    http.ServeText("/head.png", "not a picture");
    const std::string url = http.Url("/head.png");
    std::string entries = Entries();
    for (std::size_t at = 0; (at = entries.find("\"head\":\"\"", at)) != std::string::npos;) {
        entries.replace(at, 9, "\"head\":\"" + url + "\"");
        at += url.size();
    }
    std::string many = entries;
    while (std::count(many.begin(), many.end(), '{') < 3000) many += "," + entries;
    Send(Patched(relogin, Entries(), many));
    Pass(0.2);

    for (int pos = 0; pos < 4; ++pos) {
        GameObject* root = m->SeatByPos(pos)->gameObject()->Find("ui_root");
        EXPECT_EQ(root->childCount(), 1) << pos;
    }
    // The first entry of each seat took part.
    EXPECT_EQ(m->SeatByPos(1)->plate()->playerName.get()->text(), "阿梅");
    EXPECT_EQ(h.log().Count("entries beyond the four seats skipped"), 1);
    EXPECT_TRUE(h.log().Contains("onReLogin: 2996 entries"));
    ASSERT_TRUE(http.WaitForRequests(4));
    Pass(0.5);
    EXPECT_FALSE(http.WaitForRequests(5, 0.3)) << http.Requests().size();
    ExpectResponsive();
}

TEST_F(Hostile, FortyThousandRestoredDiscardsLayOneSetAndLogOnce) {
    std::string discards = "28";
    for (int i = 1; i < 40000; ++i) discards += "=" + std::to_string(1 + i % 27);
    Send(Patched(relogin, "\"oldbones\":\"28=34=9\"", "\"oldbones\":\"" + discards + "\""));
    Pass(0.2);
    GameObject* row = m->SeatByPos(0)->gameObject()->Find("table_root");
    EXPECT_EQ(row->childCount(), UIManager::kMaxTiles);
    EXPECT_EQ(row->GetChild(0)->name(), "28");
    EXPECT_EQ(h.log().Count("discards beyond a seat's row skipped"), 1);
    EXPECT_TRUE(h.log().Contains("onReLogin: 39856 discards"));
    // The other seats' rows are as sent.
    EXPECT_EQ(Names(m->SeatByPos(1)->gameObject()->Find("table_root")), (std::vector<std::string>{"31", "30"}));
    ExpectResponsive();
}

}  // namespace
}  // namespace mj::test
