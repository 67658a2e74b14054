// Hostile server lines at the whole table scene, through the socket: every answer ends with the table
// responsive and what it builds bounded by what four seats can hold.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/text.h"
#include "table/chat/room_chat_manager.h"
#include "table/hud/get_location_ui.h"
#include "table/seats/player_ui_item.h"
#include "table/signed_in_table.h"

namespace mj::test {
namespace {

// Four seated players: 老王 (1002, index 0), 小林 (1001, us, index 1), 阿梅 (1003, index 2), 大刘 (1004, index 3).
std::string FourSeats(const std::string& nameOf1003 = "阿梅") {
    std::string members;
    // The position in this array becomes both index and pos, and the first player is the owner.
    // Names are inserted unescaped, so a replacement must not contain quotes or backslashes.
    const std::pair<int, std::string> players[] = {{1002, "老王"}, {1001, "小林"}, {1003, nameOf1003}, {1004, "大刘"}};
    for (int i = 0; i < 4; ++i) {
        members += std::string(i ? "," : "") + "{\"uid\":" + std::to_string(players[i].first) +
                   ",\"isready\":false,\"index\":" + std::to_string(i) + ",\"pos\":" + std::to_string(i) +
                   ",\"username\":\"" + players[i].second + "\",\"head\":\"\",\"credit\":100,\"isowner\":" +
                   (i == 0 ? "true" : "false") + "}";
    }
    return "{\"method\":\"onRoomJoin\",\"status\":1,\"way\":1,\"dou\":0,\"pay\":1,\"maxusers\":4,\"loc\":1,"
           "\"playway\":1,\"roomstatus\":0,\"other\":[" +
           members + "]}";
}

std::string Entry(int uid, int index, const std::string& location) {
    // The location is latitude, "=", longitude, as in "30.0=120.0". It is passed as text so that
    // tests can send values that are no valid number.
    return "{\"uid\":" + std::to_string(uid) + ",\"index\":" + std::to_string(index) + ",\"location\":\"" + location +
           "\"}";
}

// The characters a label lays out.
std::size_t LaidOut(const Text* text) {
    std::size_t n = 0;
    for (const TextRun& run : text->Runs()) {
        // Counts characters, not bytes: in UTF-8 every byte after a character's first has the form
        // 10xxxxxx and is skipped. "碰" has three bytes and adds 1.
        for (unsigned char c : run.text) n += (c & 0xC0) != 0x80;
    }
    return n;
}

// The server's answer to the sign-in after a drop, mid-hand: the same four players, 小林 holding 13 tiles.
std::string ReLoginMidHand() {
    // Uids and positions repeat those of FourSeats(), so the restored table must hold the same
    // people. The dealer flag goes to 1002 at position 0, in line with "zjidx":0 below.
    auto member = [](int uid, int pos, const char* name, int zhuang) {
        return R"({"uid":)" + std::to_string(uid) + R"(,"isready":false,"index":)" + std::to_string(pos) +
               R"(,"pos":)" + std::to_string(pos) + R"(,"sum":0,"doubletype":0,"username":")" + name +
               R"(","head":"","credit":100,"iszhuang":)" + std::to_string(zhuang) +
               R"(,"doorsinfo":"","bonelen":13,"oldbones":"","readyrun":true,"readydismiss":false,"flower":0})";
    };
    return R"({"method":"onReLogin","directTo":"main","uid":1001,"head":"","token":"TOKEN-2","username":"小林",)"
           R"("ip":"10.0.0.7","sex":1,"gold":"0","roomstatus":1,"zjidx":0,"gamecode":2048001,"boardNum":1,)"
           R"("roomcode":386521,"roomname":"room_1002","maxusers":4,"left":82,"onedice":3,"twodice":5,)"
           R"("threedice":0,"fourdice":0,"sideIdx":0,"leaveNum":0,"curpos":0,"curbone":0,"canhu":false,)"
           R"("cangang":false,"canpeng":false,"hasting":false,"bones":"1=2=3=5=5=5=14=14=20=20=20=31=33",)"
           R"("fetchnumber":0,"circleTimes":1,"card":12,"reportTo":0,"anbones":"","other":[)" +
           member(1002, 0, "老王", 1) + "," + member(1001, 1, "小林", 0) + "," + member(1003, 2, "阿梅", 0) + "," +
           member(1004, 3, "大刘", 0) + R"(],"pay":1,"playway":1,"roomway":4,"phone":"","truename":"","idcard":"","flag":"0"})";
}

// The helpers count what is active instead of taking list sizes, because the panel's lists may
// hold empty handles or hidden objects.
class HostileTable : public SignedInTable {
protected:
    std::size_t ShownCount(const std::vector<Handle<GameObject>>& list) {
        std::size_t n = 0;
        for (const auto& o : list) n += o && o->activeSelf();
        return n;
    }
    std::vector<std::string> ShownLabels() {
        std::vector<std::string> out;
        for (const auto& o : GetLocationUI::_instance->distanceText) {
            if (o && o->activeSelf()) out.push_back(o->GetComponentInChildren<Text>(true)->text());
        }
        return out;
    }
};

TEST_F(HostileTable, TenThousandLocationsDrawOnlyTheSeatedPlayersOnceEach) {
    Send(FourSeats());
    ASSERT_NE(GetLocationUI::_instance, nullptr);
    // The four players, then repeats of one seat and players that have no seat.
    std::string info = Entry(1002, 0, "30.0=120.0") + "," + Entry(1001, 1, "30.001=120.0") + "," +
                       Entry(1003, 2, "30.0=120.01") + "," + Entry(1004, 3, "30.1=120.0");
    // 400 repeats and 9596 strangers with index 4 and up, together with the four real entries,
    // make 10000. The skipped count expected below is 400 + 9596 = 9996.
    for (int k = 0; k < 400; ++k) info += "," + Entry(1002, 0, "31.0=121.0");
    for (int k = 0; k < 9596; ++k) info += "," + Entry(2000 + k, 4 + k, "31.0=121.0");
    const std::string line = "{\"info\":[" + info + "],\"method\":\"onGetRoomLocation\"}";
    ASSERT_LT(line.size(), std::size_t{1} << 20);
    // The counts below are exact, so messages from seating the players must not be among them.
    h.log().Clear();
    Send(line);

    GetLocationUI* panel = GetLocationUI::_instance;
    EXPECT_EQ(ShownCount(panel->points), 4u);
    // One line and one distance for each pair of players: 4 * 3 / 2 = 6.
    EXPECT_EQ(ShownCount(panel->lines), 6u);
    EXPECT_EQ(ShownCount(panel->distanceText), 6u);
    EXPECT_EQ(h.log().Count("添加位置节点排序:"), 4);
    EXPECT_EQ(h.log().Count("dis:"), 6);
    EXPECT_EQ(h.log().Count("locations skipped: 9996 of 10000"), 1) << h.log().Joined().substr(0, 2000);
    // The first entry of a seat counts: 老王 is at 30.0=120.0, 85 m from 小林.
    std::vector<std::string> labels = ShownLabels();
    // Had a repeat replaced the first entry, 老王 would stand at 31.0=121.0, far from 小林, and no
    // pair would show this distance.
    EXPECT_NE(std::find(labels.begin(), labels.end(), "85米"), labels.end());
    // The table goes on: the next line is taken in the next frame.
    Send(R"({"method":"onShowTime","index":1})");
}

TEST_F(HostileTable, CoordinatesThatAreNoPlaceOnEarthAreSkipped) {
    Send(FourSeats());
    struct Case {
        const char* location;
    } cases[] = {{"1e308=-1e308"}, {"-1e308=1e308"}, {"1e400=120.0"}, {"30.0=inf"}, {"91.0=120.0"}, {"30.0=-180.5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        // The bad entry sits between two good ones, so skipping it must not end the list. The two
        // left form one pair and therefore one label.
        Send("{\"info\":[" + Entry(1002, 0, "30.0=120.0") + "," + Entry(1001, 1, c.location) + "," +
             Entry(1003, 2, "30.001=120.0") + "],\"method\":\"onGetRoomLocation\"}");
        GetLocationUI* panel = GetLocationUI::_instance;
        // The same panel serves every case, so an exact count also shows that nothing from the
        // case before is still on display.
        EXPECT_EQ(ShownCount(panel->points), 2u);
        EXPECT_EQ(ShownLabels(), std::vector<std::string>{"85米"});
        // This is the smallest 32-bit int, a common result of converting an out-of-range double.
        // In the log it would mean a distance had been worked out from the bad place.
        EXPECT_FALSE(h.log().Contains("-2147483648"));
    }
}

TEST_F(HostileTable, AHugeChatLineIsCutToWhatTheBubbleShows) {
    Send(FourSeats());
    RoomChatManager* chat = RoomChatManager::_instance;
    ASSERT_NE(chat, nullptr);
    PlayerNode* speaker = nullptr;
    // Matched by player index, the number the chat line carries, not by place in the list.
    for (const auto& s : m->nodeList) {
        if (s && s->index == 2) speaker = s.get();
    }
    ASSERT_NE(speaker, nullptr);
    Text* bubble = speaker->quickChat->GetComponentInChildren<Text>(true);
    ASSERT_NE(bubble, nullptr);
    struct Case {
        std::string piece;
        // The cases are 1,000,000 and 900,000 bytes long, since "碰" takes three bytes.
        std::size_t count;
    } cases[] = {{"w", 1000 * 1000}, {"碰", 300 * 1000}};
    for (const auto& c : cases) {
        std::string words;
        for (std::size_t k = 0; k < c.count; ++k) words += c.piece;
        ASSERT_TRUE(DeliverLine("{\"method\":\"onShowWords\",\"index\":2,\"words\":\"" + words + "\"}"));
        // In the second case the bubble may still be up from the first, so being active is not
        // enough. The differing text sizes tell which line has arrived. The label keeps the full
        // text, and only its layout is cut.
        ASSERT_TRUE(Await([&] { return speaker->quickChat->activeSelf() && bubble->text().size() == words.size(); }));
        const std::size_t shown = LaidOut(bubble);
        // A lower bound as well, since a label that laid out nothing would pass the limits below.
        EXPECT_GT(shown, 20u);
        EXPECT_LE(shown, bubble->ShownLimit());
        EXPECT_LE(shown, 2000u);  // a bubble's worth, not the line's
        const std::string laid = bubble->DisplayedText();
        EXPECT_EQ(laid.size() % c.piece.size(), 0u);  // cut on a whole character
        // What is shown must be the exact beginning of the words, with nothing added at the cut.
        EXPECT_EQ(words.compare(0, laid.size(), laid), 0);
    }
}

TEST_F(HostileTable, AHugePlayerNameIsCutToWhatThePlateShows) {
    std::string name(900 * 1024, 'n');
    Send(FourSeats(name));
    PlayerUIItem* plate = nullptr;
    for (const auto& s : m->nodeList) {
        // 1003 is the player whose name FourSeats() replaces.
        if (s && s->uid == 1003) plate = s->plate();
    }
    ASSERT_NE(plate, nullptr);
    for (const Handle<Text>& label : {plate->playerName, plate->playerNameP}) {
        // A plate need not have both labels, so an empty handle is passed over.
        if (!label.get()) continue;
        EXPECT_EQ(label->text().size(), name.size());
        EXPECT_GT(LaidOut(label.get()), 3u);
        EXPECT_LE(LaidOut(label.get()), 2000u);
    }
}

TEST_F(HostileTable, UnreadablePiecesAreLoggedOnceAndCloseTheConnectionThenTheClientSignsInAgain) {
    SignedIn();
    Send(FourSeats());
    h.log().Clear();
    std::string endless;
    for (int k = 0; k < 200 * 1000; ++k) endless += "x";
    // Every second byte becomes a zero, which ends a piece, so the client sees up to 100,000
    // separate unreadable pieces of one "x".
    for (std::size_t k = 1; k < endless.size(); k += 2) endless[k] = '\0';
    (void)server.Send(endless);  // the client hangs up part way
    // Connection 0 is the original one. The sign-in awaited next comes over a new connection,
    // which makes the count two.
    ASSERT_TRUE(server.WaitForClosed(0));
    ASSERT_TRUE(Await([&] { return server.CountContaining("\"method\":\"login\"") == 1; }));
    EXPECT_EQ(server.connectionCount(), 2);
    // The first piece and the closing, with the count.
    EXPECT_EQ(h.log().Count("received line dropped"), 1) << h.log().Joined().substr(0, 2000);
    EXPECT_EQ(h.log().Count("received 8 unreadable lines in a row; connection closed"), 1);
    EXPECT_LE(h.log().Lines().size(), 200u);
    // The server's answer to that sign-in restores the table.
    AnswerSignIn(ReLoginMidHand());
    h.Frames(2);
    EXPECT_TRUE(OnlineGameInfo::logined.load());
    std::vector<int> uids;
    // An empty seat gives -1, which cannot match the list below. Sorting removes the seat order,
    // so the comparison checks only that each player is there exactly once.
    for (const auto& s : m->nodeList) uids.push_back(s ? s->uid : -1);
    std::sort(uids.begin(), uids.end());
    EXPECT_EQ(uids, (std::vector<int>{1001, 1002, 1003, 1004}));
}

TEST_F(HostileTable, AFewUnreadableLinesBetweenGoodOnesAreOneLogLineAndKeepTheConnection) {
    Send(FourSeats());
    h.log().Clear();
    std::string bytes;
    // The explicit length 2 keeps the zero byte, which a plain C string would lose. Seven pieces
    // are one fewer than the eight that close the connection.
    for (int k = 0; k < 7; ++k) bytes += std::string("x\0", 2);
    // The readable line in the middle starts the count again: 14 bad pieces arrive in all, but
    // never more than seven in a row. Each run is logged separately, hence the two of each message
    // below.
    ASSERT_TRUE(Deliver(bytes + "{\"method\":\"onShowTime\",\"index\":2}\r\n" + bytes));
    EXPECT_EQ(h.log().Count("received line dropped"), 2) << h.log().Joined();
    EXPECT_EQ(h.log().Count("received 7 unreadable lines in a row, dropped"), 2) << h.log().Joined();
    // The good line comes through whole, without its line ending and without any of the bytes
    // around it.
    EXPECT_EQ(m->oldInfo, "{\"method\":\"onShowTime\",\"index\":2}");
    EXPECT_TRUE(server.IsOpen(0));
    EXPECT_EQ(server.connectionCount(), 1);
}

}  // namespace
}  // namespace mj::test
