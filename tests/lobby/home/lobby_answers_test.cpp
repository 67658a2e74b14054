// Reading the lobby servlets' answers: arrays of room, player, member, report and rank rows, and the answers that fail.
#include "lobby/home/lobby_answers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mj {
namespace {

// Feeds JSON texts to ReadServletRows for several row types and checks the typed rows or the error
// that comes back. The result tests true when value() holds rows and false when error() holds a
// text, so it is checked before either is read. Absent numbers read as 0 and unknown members are
// passed over, but one member of the wrong type fails the whole answer. The tests share no state.
TEST(LobbyAnswers, RoomRows) {
    auto rows = ReadServletRows<JsonRoomItem>(
        R"([{"name":"room_1001","roomcode":123456,"maxusers":4,"caotype":0,"playway":2,"payway":4,"roomway":3,)"
        R"("playnum":2,"playing":0,"waiting":2,"loc":2,"status":1},)"
        R"({"name":"room_1002","roomcode":222,"maxusers":3,"payway":1,"roomway":0,"playnum":0,"loc":1}])");
    ASSERT_TRUE(rows) << rows.error();
    ASSERT_EQ(rows.value().size(), 2u);
    const JsonRoomItem& a = rows.value()[0];
    EXPECT_EQ(a.name, "room_1001");
    EXPECT_EQ(a.roomcode, 123456);
    EXPECT_EQ(a.maxusers, 4);
    EXPECT_EQ(a.playway, 2);
    EXPECT_EQ(a.payway, 4);
    EXPECT_EQ(a.roomway, 3);
    EXPECT_EQ(a.playnum, 2);
    EXPECT_EQ(a.waiting, 2);
    EXPECT_EQ(a.loc, 2);
    EXPECT_EQ(a.status, 1);
    const JsonRoomItem& b = rows.value()[1];
    EXPECT_EQ(b.roomcode, 222);
    EXPECT_EQ(b.status, 0);  // absent: not playing
    EXPECT_EQ(b.caotype, 0);
}

TEST(LobbyAnswers, PlayerMemberAndRankRows) {
    auto players = ReadServletRows<JsonRoomDetail>(
        R"([{"uid":7,"isready":true,"index":1,"pos":2,"doubletype":0,"username":"小王","head":"http://h/1.png",)"
        R"("credit":-5,"isowner":true,"sum":-12}])");
    ASSERT_TRUE(players) << players.error();
    ASSERT_EQ(players.value().size(), 1u);
    EXPECT_EQ(players.value()[0].username, "小王");
    EXPECT_EQ(players.value()[0].head, "http://h/1.png");
    EXPECT_TRUE(players.value()[0].isready);
    EXPECT_TRUE(players.value()[0].isowner);
    // Credit and sum are signed, so losses such as -5 and -12 come through unchanged.
    EXPECT_EQ(players.value()[0].credit, -5);
    EXPECT_EQ(players.value()[0].sum, -12);

    auto users = ReadServletRows<JsonUser>(
        R"([{"uid":10001,"name":"阿明","head":null,"sex":1,"online":1,"cards":30},{"uid":10002,"name":"B","online":0}])");
    ASSERT_TRUE(users) << users.error();
    ASSERT_EQ(users.value().size(), 2u);
    EXPECT_EQ(users.value()[0].name, "阿明");
    // A null head leaves the optional unset, which a caller can tell apart from an empty string.
    EXPECT_FALSE(users.value()[0].head.has_value());
    EXPECT_EQ(users.value()[0].online, 1);
    EXPECT_EQ(users.value()[0].cards, 30);
    EXPECT_EQ(users.value()[1].online, 0);
    EXPECT_EQ(users.value()[1].cards, 0);

    // The first row has an empty head and the second has none; neither stops the row from being
    // read.
    auto ranks = ReadServletRows<JsonRank>(R"([{"sum":980,"uid":3,"name":"第一","head":""},{"sum":-40,"uid":4,"name":"第二"}])");
    ASSERT_TRUE(ranks) << ranks.error();
    ASSERT_EQ(ranks.value().size(), 2u);
    EXPECT_EQ(ranks.value()[0].name, "第一");
    EXPECT_EQ(ranks.value()[0].sum, 980);
    EXPECT_EQ(ranks.value()[1].sum, -40);
}

TEST(LobbyAnswers, BattleReportsKeepTheirResultsInOrder) {
    // The three rows give result as a filled array, an empty array and an absent member. The
    // second also has "x" as its start time, which passes because the time is kept as text and not
    // parsed.
    auto reports = ReadServletRows<JsonZhanKuang>(
        R"([{"id":55,"uid":1001,"name":"room_1001","code":"A1","startTimeT":"2019-03-02 20:15:07","type":1,)"
        R"("info":"","playnumber":4,"result":[{"index":0,"nick":"东","sum":12,"hutimes":2,"gangtimes":1},)"
        R"({"index":1,"nick":"南","sum":-12}]},)"
        R"({"id":56,"name":"room_1001","startTimeT":"x","result":[]},)"
        R"({"id":57,"name":"room_1001"}])");
    ASSERT_TRUE(reports) << reports.error();
    ASSERT_EQ(reports.value().size(), 3u);
    const JsonZhanKuang& first = reports.value()[0];
    EXPECT_EQ(first.id, 55);
    EXPECT_EQ(first.startTimeT, "2019-03-02 20:15:07");
    // The optional must hold a value before the lines below dereference it, so a failure here ends
    // the test.
    ASSERT_TRUE(first.result.has_value());
    ASSERT_EQ(first.result->size(), 2u);
    EXPECT_EQ((*first.result)[0].nick, "东");
    EXPECT_EQ((*first.result)[0].sum, 12);
    EXPECT_EQ((*first.result)[0].hutimes, 2);
    EXPECT_EQ((*first.result)[1].nick, "南");
    EXPECT_EQ((*first.result)[1].sum, -12);
    EXPECT_TRUE(HasResults(first));
    EXPECT_FALSE(HasResults(reports.value()[1]));  // empty result
    EXPECT_FALSE(HasResults(reports.value()[2]));  // no result at all
    // HasResults is false for an empty and for an absent result alike; has_value() shows that the
    // absent one leaves the optional unset.
    EXPECT_FALSE(reports.value()[2].result.has_value());
}

TEST(LobbyAnswers, WhatAnAnswerMayAndMayNotBe) {
    struct Case {
        const char* what;
        std::string body;
        bool ok;
        // Compared only when the answer is accepted, so the rejected cases leave it at 0.
        std::size_t rows = 0;
    };
    // Types are not converted: the text "123" and the boolean true both fail as numbers. A float
    // passes only when it is whole, so 12.0 is read and 1.5 is not. 4294967296 is 2 to the power
    // of 32, one more than 32 bits can hold. In the last two cases a good first row does not save
    // the answer, so a caller never gets part of a list.
    const std::vector<Case> cases = {
        {"empty array", "[]", true, 0},
        {"empty array with blanks and a line break", " [ ]\r\n", true, 0},
        {"extra column", R"([{"roomcode":1,"owner":"x","tags":[1,2]}])", true, 1},
        {"null member", R"([{"roomcode":null,"name":null}])", true, 1},
        {"whole number written as a float", R"([{"roomcode":12.0}])", true, 1},
        {"object instead of array", R"({"roomcode":1})", false},
        {"empty body", "", false},
        {"HTML error page", "<html>500</html>", false},
        {"array of numbers", "[1,2]", false},
        {"code as text", R"([{"roomcode":"123"}])", false},
        {"name as number", R"([{"name":5}])", false},
        {"status as boolean", R"([{"status":true}])", false},
        {"fraction", R"([{"roomcode":1.5}])", false},
        {"beyond 32 bits", R"([{"roomcode":4294967296}])", false},
        {"second row bad", R"([{"roomcode":1},{"maxusers":"4"}])", false},
        {"truncated", R"([{"roomcode":1},{"ro)", false},
    };
    for (const Case& c : cases) {
        auto rows = ReadServletRows<JsonRoomItem>(c.body);
        // The error text is read only from a failed result. The case label goes into the message
        // because the loop carries on after a mismatch.
        EXPECT_EQ(rows.ok(), c.ok) << c.what << (rows.ok() ? "" : ": " + rows.error());
        if (rows.ok()) {
            EXPECT_EQ(rows.value().size(), c.rows) << c.what;
        }
    }
}

TEST(LobbyAnswers, TheErrorNamesTheRowAndTheMember) {
    // Rows count from 0, so the fault in the row with id 2 is reported as row 1. The wrong member
    // sits one level deeper, in the second result entry, where sum is the text "3". Only these two
    // fragments are checked, which leaves the rest of the wording free to change.
    auto rows = ReadServletRows<JsonZhanKuang>(R"([{"id":1},{"id":2,"result":[{"nick":"a"},{"sum":"3"}]}])");
    ASSERT_FALSE(rows);
    EXPECT_NE(rows.error().find("row 1"), std::string::npos) << rows.error();
    EXPECT_NE(rows.error().find("sum"), std::string::npos) << rows.error();
}

TEST(LobbyAnswers, AResultThatIsNoArrayFails) {
    // A lone object is not taken as an array of one.
    EXPECT_FALSE(ReadServletRows<JsonZhanKuang>(R"([{"id":1,"result":{"nick":"a"}}])"));
    // The number 1 is not taken as true, just as true is not taken as 1 for a numeric member.
    EXPECT_FALSE(ReadServletRows<JsonRoomDetail>(R"([{"isready":1}])"));
}

}  // namespace
}  // namespace mj
