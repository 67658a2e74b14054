// The rank board against the loopback servlets: its request, own standings, prizes per period, top-list rows, the rule text, and the answers it must survive.
#include <gtest/gtest.h>

#include <string>

#include "connection/startup/head_picture.h"
#include "lobby/account/account_panels_view.h"
#include "lobby/account/que_wang_bang_init.h"
#include "lobby/account/rank_player_item.h"
#include "lobby/account_fixture.h"
#include "platform/net/http_client.h"
#include "platform/data/texture.h"
#include "platform/ui/image.h"

namespace mj::test {
namespace {

constexpr const char* kRankPath = "/gameLzMahjong/GetRankServlet";
constexpr const char* kRulePath = "/gameLzMahjong/awardimg/rule.txt";

// The day list has four rows, one more than there are medals. The month list is empty, the year
// has a list but no prizes, and an unknown key is mixed in, so the tests can tell which parts are
// used, left empty or ignored.
const char* kAnswer =
    R"({"day":5,"week":12,"month":30,"year":101,)"
    R"("daylist":[{"sum":980,"uid":1,"name":"东风","head":""},{"sum":900,"uid":2,"name":"南风","head":""},)"
    R"({"sum":850,"uid":3,"name":"西风","head":""},{"sum":700,"uid":4,"name":"北风","head":""}],)"
    R"("weeklist":[{"sum":3000,"uid":9,"name":"周冠军","head":""}],"monthlist":[],"yearlist":[{"sum":1,"name":"年"}],)"
    R"("dayprice":[{"cards":10},{"cards":5},{"cards":2}],"weekprice":[{"cards":30},{"cards":20},{"cards":10}],)"
    R"("monthprice":[{"cards":100},{"cards":60},{"cards":30}],"extra":"ignored"})";

class RankBoard : public AccountTest {
protected:
    // The rule text is served before the board is built, so it is there whenever the board asks.
    // The component is found on its own object under the canvas, not under the returned panel.
    RankBoard() {
        http.ServeText(kRulePath, "第一名：10张房卡\n第二名：5张房卡\n第三名：2张房卡");
        panel = BuildRankBoard(canvas, nullptr);
        board = canvas->Find("QueWangBangInit")->GetComponent<QueWangBangInit>();
        h.Frames(1);
    }

    // Opens the board and waits for its answer. An opening logs the prefix twice and the log is
    // not cleared, so the second opening has to wait for four lines; passing 1 again would return
    // at once with the old answer still shown. A failed ASSERT in here leaves this helper and not
    // the calling test.
    void Open(int nthAnswer) {
        board->GetQueWangBangData();
        ASSERT_TRUE(AwaitLog("雀王榜的信息：", 2 * nthAnswer));  // the URL, then the body's size
    }

    std::string Text(const std::string& name) { return TextAt(panel, name); }
    // Collects the list's rows in child order. Rows replaced by a rebuild stay among the children
    // until the frame ends, so the destroyed ones are skipped; otherwise a count taken right after
    // ShowPanel would include old rows.
    std::vector<RankPlayerItem*> Rows() {
        std::vector<RankPlayerItem*> out;
        for (GameObject* row : board->dayRankRoot.get()->Children()) {
            if (!row->IsDestroyed()) out.push_back(row->GetComponent<RankPlayerItem>());
        }
        return out;
    }
    std::vector<std::string> Prizes() { return {Text("cardsFirst"), Text("cardSecond"), Text("cardThree")}; }

    GameObject* panel = nullptr;
    QueWangBangInit* board = nullptr;
};

TEST_F(RankBoard, RequestStandingsPrizesAndRule) {
    http.ServeText(kRankPath, kAnswer);
    Open(1);
    auto requests = http.RequestsTo(kRankPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Param("id"), "10086");
    EXPECT_EQ(requests[0].Param("tk"), kToken);
    // Param gives the decoded value, so the raw query is searched as well: slash, plus and
    // ampersand must travel as %2F, %2B and %26, and way must still follow as a parameter of its
    // own.
    EXPECT_NE(requests[0].query.find("tk=tok%2Fen%2B9%26x&way=2"), std::string::npos) << requests[0].query;
    EXPECT_EQ(requests[0].Param("way"), "2");

    EXPECT_EQ(Text("daySelfText"), "5");
    EXPECT_EQ(Text("weekSelfText"), "12");
    EXPECT_EQ(Text("moonSelfText"), "30");
    EXPECT_EQ(Text("yearSelfText"), "101");
    EXPECT_EQ(Prizes(), (std::vector<std::string>{"10", "5", "2"}));
    // The rule text comes by a request of its own and may arrive after the standings. Its last
    // line begins with 第三名, so finding that means the whole text is in.
    ASSERT_TRUE(AwaitThat([&] { return Text("awardRuleText").find("第三名") != std::string::npos; }));
    EXPECT_EQ(Text("awardRuleText"), "第一名：10张房卡\n第二名：5张房卡\n第三名：2张房卡");

    struct Case {
        int period;
        std::vector<std::string> prizes;
    };
    // The day's prizes are on show already, so the order is week, month, then day: coming back to
    // 0 proves that the day's prizes are written again and not merely left standing.
    for (const Case& c : {Case{1, {"30", "20", "10"}}, Case{2, {"100", "60", "30"}}, Case{0, {"10", "5", "2"}}}) {
        board->SelectPanel(c.period);
        EXPECT_EQ(Prizes(), c.prizes) << c.period;
        // The second set of prize texts has to follow the chosen period together with the first.
        EXPECT_EQ((std::vector<std::string>{Text("MorePricesFirst"), Text("MorePricesSecond"), Text("MorePricesThree")}),
                  c.prizes);
    }
    // Names and the token stay out of the log.
    EXPECT_FALSE(h.log().Contains("东风"));
    EXPECT_FALSE(h.log().Contains("tok/en"));
    // Opening the board logs the request's URL, so the escaped form of the token has to be looked
    // for besides the plain one.
    EXPECT_FALSE(h.log().Contains("tok%2Fen"));
}

TEST_F(RankBoard, TopListRowsShowMedalsThenPlaces) {
    http.ServeText(kRankPath, kAnswer);
    Open(1);
    // The argument does not choose the list. 7 is no period, yet the day's rows appear, because
    // the list follows the period set by SelectPanel; the number itself turns up in the log line
    // checked below.
    board->ShowPanel(7);
    // Panel 0 is the overview and panel 1 the list; exactly one of the two is active.
    EXPECT_FALSE(board->rankPanels[0].get()->activeSelf());
    EXPECT_TRUE(board->rankPanels[1].get()->activeSelf());
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 4u);
    const char* kNames[] = {"东风", "南风", "西风", "北风"};
    const char* kSums[] = {"980", "900", "850", "700"};
    for (int r = 0; r < 4; ++r) {
        RankPlayerItem* row = rows[static_cast<std::size_t>(r)];
        EXPECT_EQ(row->uname.get()->text(), kNames[r]);
        EXPECT_EQ(row->sum.get()->text(), kSums[r]);
        // Rows 0 to 2 show a medal in place of the number. Row 3 is the first with a number, its
        // index plus one, hence "4".
        bool medal = r < 3;
        EXPECT_EQ(row->rankImage.get()->gameObject()->activeSelf(), medal) << r;
        EXPECT_EQ(row->rankText.get()->gameObject()->activeSelf(), !medal) << r;
        if (medal) {
            EXPECT_EQ(row->rankImage.get()->sprite(), row->rankTopSprites[static_cast<std::size_t>(r)]);
        }
    }
    EXPECT_EQ(rows[3]->rankText.get()->text(), "4");
    EXPECT_TRUE(h.log().Contains("点击查看更多数据的：7"));
    EXPECT_TRUE(h.log().Contains("排行榜的数量：4"));
}

TEST_F(RankBoard, OpeningAgainShowsTheSecondAnswerOnce) {
    http.ServeText(kRankPath, kAnswer);
    Open(1);
    board->ShowPanel(0);
    ASSERT_EQ(Rows().size(), 4u);
    // The second answer is shorter and has no week, so anything kept from the first would show:
    // appended rows would make six instead of two, and the week would still hold its champion and
    // its prizes.
    http.ServeText(kRankPath, R"({"day":1,"daylist":[{"sum":5,"name":"新人"},{"sum":4,"name":"老人"}],)"
                              R"("dayprice":[{"cards":8},{"cards":4},{"cards":1}]})");
    Open(2);
    EXPECT_EQ(Text("daySelfText"), "1");
    EXPECT_EQ(Prizes(), (std::vector<std::string>{"8", "4", "1"}));
    board->ShowPanel(0);
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->uname.get()->text(), "新人");
    // The week's list of the first answer is gone too.
    board->SelectPanel(1);
    // The week is selected and the answer has none, so the list is empty although the day still
    // has two rows and the argument is 0.
    board->ShowPanel(0);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(Prizes(), (std::vector<std::string>{"", "", ""}));
}

TEST_F(RankBoard, YearShowsItsPictureKeepsPrizesAndListsNothing) {
    http.ServeText(kRankPath, kAnswer);
    Open(1);
    // The week is selected first to give the year something to keep. The answer has no prizes for
    // the year, so 30, 20 and 10 must stay on show instead of the day's 10, 5 and 2.
    board->SelectPanel(1);
    board->SelectPanel(3);
    EXPECT_TRUE(board->yearAward.get()->activeSelf());
    EXPECT_EQ(board->Index, 3);
    EXPECT_EQ(Prizes(), (std::vector<std::string>{"30", "20", "10"}));
    board->ShowPanel(3);
    // The answer does hold one entry for the year, so an empty list here means that the year is
    // not listed, not that data was lacking.
    EXPECT_TRUE(Rows().empty());
    board->SelectPanel(0);
    EXPECT_FALSE(board->yearAward.get()->activeSelf());
}

TEST_F(RankBoard, ShortMissingAndBrokenAnswers) {
    struct Case {
        const char* body;
        std::vector<std::string> dayPrizes;
        std::size_t dayRows;
    };
    // A prize without an entry is blank, so a single entry of 7 fills the first text and leaves
    // two empty. A null list counts as an empty one, and prizes and rows are independent: the last
    // case has no prizes but one row.
    const Case cases[] = {
        {R"({"day":3})", {"", "", ""}, 0},
        {R"({"day":3,"dayprice":[{"cards":7}],"daylist":null,"weekprice":null})", {"7", "", ""}, 0},
        {R"({"day":3,"dayprice":[],"daylist":[{"sum":1,"name":"甲"}]})", {"", "", ""}, 1},
    };
    // Counts the answers taken so far, because Open needs the ordinal: the three rounds wait for
    // two, four and six log lines.
    int answers = 0;
    for (const Case& c : cases) {
        http.ServeText(kRankPath, c.body);
        Open(++answers);
        EXPECT_EQ(Text("daySelfText"), "3") << c.body;
        EXPECT_EQ(Prizes(), c.dayPrizes) << c.body;
        // Walks through all four periods although their lists are short or absent; none of them
        // may be indexed past its end. The day is chosen again before its rows are counted.
        for (int period : {0, 1, 2, 3}) board->SelectPanel(period);
        board->SelectPanel(0);
        board->ShowPanel(0);
        EXPECT_EQ(Rows().size(), c.dayRows) << c.body;
    }
    // A body that is no rank answer, an empty one and a failed request leave the board as it was.
    for (const char* bad : {"<html>busy</html>", R"({"day":"five"})"}) {
        http.ServeText(kRankPath, bad);
        board->GetQueWangBangData();
        // The error lines add up over the loop: the HTML body is awaited as the first, the body
        // that begins with a brace as the second.
        ASSERT_TRUE(AwaitLog("雀王榜错误信息：", 1 + (bad[0] == '{' ? 1 : 0)));
        EXPECT_EQ(Text("daySelfText"), "3");
    }
    // An empty body is logged with a different text and so does not add to the error count; the
    // failed request after it is therefore the third and not the fourth.
    http.ServeText(kRankPath, "");
    board->GetQueWangBangData();
    ASSERT_TRUE(AwaitLog("没有下载到对战信息"));
    http.ServeText(kRankPath, "oops", 500);
    board->GetQueWangBangData();
    ASSERT_TRUE(AwaitLog("雀王榜错误信息：", 3));
    EXPECT_EQ(Text("daySelfText"), "3");
    // The row of the last good answer is still there, so the bad answers neither cleared nor
    // rebuilt the list.
    EXPECT_EQ(Rows().size(), 1u);
}

// Makes a PNG of one flat colour, so that a scaled copy can still be checked at any pixel. If
// encoding fails the result is an empty string.
std::string Png(int w, int h) {
    Texture t(w, h);
    t.Fill(0x3366CCFF);
    auto png = t.EncodeToPNG();
    return png ? std::string(png.value().begin(), png.value().end()) : std::string();
}

TEST_F(RankBoard, EveryRowsHeadPictureArrivesAFewAtATimeAndSmall) {
    // A full board of 200 rows; every tenth row's picture passes the head-picture cap.
    constexpr std::size_t kRows = QueWangBangInit::kMaxRows;
    std::string rows;
    for (std::size_t i = 0; i < kRows; ++i) {
        // Indexes 9, 19 and so on up to 199 get the padded picture, which makes 20 refusals and
        // 180 pictures to show.
        std::string path = i % 10 == 9 ? "/heads/padded.png" : "/heads/head.png";
        // The number in the query gives each row a URL of its own, while the server is asked for
        // its counts by path, so the totals below compare directly with the number of rows.
        rows += (i ? "," : "") + std::string(R"({"sum":)") + std::to_string(1000 - i) + R"(,"name":"p","head":")" +
                http.Url(path + "?n=" + std::to_string(i)) + "\"}";
    }
    http.ServeText(kRankPath, R"({"day":1,"daylist":[)" + rows + "]}");
    http.Serve("/heads/head.png", HttpRoute{200, Png(160, 120), "image/png", 5});
    std::string padded = Png(64, 64);
    // Zero bytes behind a small valid picture bring the body to 2097153 bytes, one more than 2
    // MiB. The picture itself is 64 by 64, so its size in bytes and not its dimensions is what
    // gets it refused.
    padded += std::string((std::size_t{2} << 20) + 1 - padded.size(), '\0');
    ASSERT_GT(padded.size(), kHeadPictureMaxBytes);
    http.Serve("/heads/padded.png", HttpRoute{200, padded, "image/png", 5});
    Open(1);
    // The rule text has to be in before the counters are reset, or its transfer could still be
    // counted among those of the pictures.
    ASSERT_TRUE(AwaitThat([&] { return Text("awardRuleText").find("第三名") != std::string::npos; }));

    HttpClient::ResetCounters();
    board->ShowPanel(0);
    auto shown = Rows();
    ASSERT_EQ(shown.size(), kRows);
    // Taken before another frame runs, while row 0 still shows the placeholder. A row has its own
    // picture once its texture is no longer this one.
    std::shared_ptr<Texture> logo = shown[0]->head.get()->texture();
    const std::size_t refused = kRows / 10;
    // 200 downloads a few at a time: more wall time than one answer takes.
    ASSERT_TRUE(h.Await(
        [&] {
            // Done when the rows with an ordinary picture have left the placeholder and the log
            // holds a failure for each of the 20 padded ones. Waiting for the pictures alone could
            // end before the last refusal.
            for (std::size_t i = 0; i < kRows; ++i) {
                if (i % 10 != 9 && shown[i]->head.get()->texture() == logo) return false;
            }
            return h.log().Count("头像加载失败的原因：") >= static_cast<int>(refused);
        },
        60.0));
    for (std::size_t i = 0; i < kRows; ++i) {
        SCOPED_TRACE(i);
        std::shared_ptr<Texture> picture = shown[i]->head.get()->texture();
        if (i % 10 == 9) {
            EXPECT_EQ(picture, logo) << "a picture over the cap is not shown";
            continue;
        }
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->width(), RankPlayerItem::kHeadPictureSide) << "rows keep small copies";
        // The source is 160 by 120, so the copy keeps the proportion: its height is three quarters
        // of the side.
        EXPECT_EQ(picture->height(), RankPlayerItem::kHeadPictureSide * 120 / 160);
        EXPECT_EQ(picture->GetPixel(10, 10), 0x3366CCFFu);
    }
    EXPECT_EQ(http.RequestsTo("/heads/head.png").size(), kRows - refused) << "one download a row";
    EXPECT_EQ(http.RequestsTo("/heads/padded.png").size(), refused);
    EXPECT_EQ(HttpClient::Counters().refusedTooLarge, static_cast<long>(refused));
    // The limit is checked from both ends: the client's count of running transfers, and the number
    // of requests the server had open at once.
    EXPECT_LE(HttpClient::Counters().transfersPeak, kHeadPictureDownloads);
    EXPECT_LE(http.PeakConcurrent(), kHeadPictureDownloads);
    EXPECT_LE(kHeadPictureDownloads, 8) << "a few at a time, not the board at once";
    // The padded body is larger than the cap, so this holds only if its download is given up
    // before the whole body is in memory.
    EXPECT_LE(HttpClient::Counters().largestBodyHeld, kHeadPictureMaxBytes);
}

TEST_F(RankBoard, ABoardRebuiltMidwayDropsTheOldRowsDownloads) {
    std::string rows;
    for (int i = 0; i < 20; ++i) {
        rows += (i ? "," : "") + std::string(R"({"sum":1,"name":"p","head":")") + http.Url("/heads/slow.png") + "\"}";
    }
    http.ServeText(kRankPath, R"({"day":1,"daylist":[)" + rows + "]}");
    // The delay of 150 keeps the first downloads running while the board is rebuilt.
    http.Serve("/heads/slow.png", HttpRoute{200, Png(8, 8), "image/png", 150});
    Open(1);
    board->ShowPanel(0);
    ASSERT_TRUE(AwaitThat([&] { return http.RequestsTo("/heads/slow.png").size() >= 1; }));
    // One request at the server means that the first batch has started: the rest of the 20 rows
    // are still waiting for a turn.
    EXPECT_EQ(HeadPictureQueue().waiting(), 20 - kHeadPictureDownloads);
    board->ShowOverview();
    board->ShowPanel(0);  // the rows are rebuilt: the old ones' turns and transfers go
    // Had the old rows kept their turns, running and waiting together would come to 40.
    EXPECT_EQ(HeadPictureQueue().running() + HeadPictureQueue().waiting(), 20);
    // The old rows' transfers end with their rows, which go at the frame's end.
    EXPECT_TRUE(AwaitThat([&] { return HttpClient::Counters().transfersNow <= HeadPictureQueue().running(); }))
        << "the old rows' transfers ended";
    ASSERT_TRUE(AwaitThat([&] {
        // The served picture is 8 pixels wide, which tells it from the placeholder in a new row.
        for (RankPlayerItem* row : Rows()) {
            if (row->head.get()->texture()->width() != 8) return false;
        }
        return true;
    }));
    // The new rows ask 20 times. To these come the old downloads that were already running; the
    // old rows still waiting must never have reached the server.
    EXPECT_EQ(http.RequestsTo("/heads/slow.png").size(), 20u + kHeadPictureDownloads);
}

TEST_F(RankBoard, AStaleAnswerOfAnEarlierOpeningIsDropped) {
    // The first opening's server answers late; the board is opened again on another one meanwhile.
    TestHttpServer slow;
    slow.Serve(kRankPath, HttpRoute{200, R"({"day":77,"dayprice":[{"cards":1},{"cards":1},{"cards":1}]})",
                                    "text/plain", 400});
    http.ServeText(kRankPath, R"({"day":2,"dayprice":[{"cards":9},{"cards":8},{"cards":7}]})");
    // The port is switched back right after the call, so the first request must have taken its
    // address during the call. This sends the first opening to the slow server and the second to
    // the fixture's.
    ConstInfo::servletPort = slow.port();
    board->GetQueWangBangData();
    ConstInfo::servletPort = http.port();
    board->GetQueWangBangData();
    // The drop is logged when the late answer arrives, so waiting for it first makes sure that the
    // 2 read below has outlasted the 77 and was not simply read too early.
    ASSERT_TRUE(AwaitLog("丢弃过期的回答"));
    ASSERT_TRUE(AwaitThat([&] { return Text("daySelfText") == "2"; }));
    EXPECT_EQ(Prizes(), (std::vector<std::string>{"9", "8", "7"}));
}

}  // namespace
}  // namespace mj::test
