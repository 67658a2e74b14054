// Hostile server lines at the whole table scene, through the socket: every answer ends with the table
// responsive and what it builds bounded by what four seats can hold.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/text.h"
#include "table/get_location_ui.h"
#include "table/player_ui_item.h"
#include "table/room_chat_manager.h"
#include "table/signed_in_table.h"

namespace mj::test {
namespace {

// Four seated players: 老王 (1002, index 0), 小林 (1001, us, index 1), 阿梅 (1003, index 2), 大刘 (1004, index 3).
std::string FourSeats(const std::string& nameOf1003 = "阿梅") {
    std::string members;
    // The position in this array is sent as both index and pos, so reordering the players moves
    // them to other seats. The player at position 0 is also sent as the owner.
    const std::pair<int, std::string> players[] = {{1002, "老王"}, {1001, "小林"}, {1003, nameOf1003}, {1004, "大刘"}};
    for (int i = 0; i < 4; ++i) {
        // The names are pasted in without JSON escaping, so a name passed by a test must not hold
        // quotes or backslashes.
        members += std::string(i ? "," : "") + "{\"uid\":" + std::to_string(players[i].first) +
                   ",\"isready\":false,\"index\":" + std::to_string(i) + ",\"pos\":" + std::to_string(i) +
                   ",\"username\":\"" + players[i].second + "\",\"head\":\"\",\"credit\":100,\"isowner\":" +
                   (i == 0 ? "true" : "false") + "}";
    }
    return "{\"method\":\"onRoomJoin\",\"status\":1,\"way\":1,\"dou\":0,\"pay\":1,\"maxusers\":4,\"loc\":1,"
           "\"playway\":1,\"roomstatus\":0,\"other\":[" +
           members + "]}";
}

// The location is "latitude=longitude" in degrees, again pasted in unescaped.
std::string Entry(int uid, int index, const std::string& location) {
    return "{\"uid\":" + std::to_string(uid) + ",\"index\":" + std::to_string(index) + ",\"location\":\"" + location +
           "\"}";
}

// The characters a label lays out.
std::size_t LaidOut(const Text* text) {
    std::size_t n = 0;
    for (const TextRun& run : text->Runs()) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so 碰, three bytes
        // long, adds 1.
        for (unsigned char c : run.text) n += (c & 0xC0) != 0x80;
    }
    return n;
}

// The label helper reads the panel through GetLocationUI::_instance without a null check, so a
// test has to seat the players with FourSeats first.
class HostileTable : public SignedInTable {
protected:
    std::size_t ShownCount(const std::vector<Handle<GameObject>>& list) {
        std::size_t n = 0;
        // The lists also hold hidden objects and possibly empty handles, so their size says
        // nothing about what is drawn.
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
    for (int k = 0; k < 400; ++k) info += "," + Entry(1002, 0, "31.0=121.0");
    // 4 real entries, 400 repeats and these 9596 strangers make 10000. Uids from 2000 and indexes
    // from 4 match none of the four seats.
    for (int k = 0; k < 9596; ++k) info += "," + Entry(2000 + k, 4 + k, "31.0=121.0");
    const std::string line = "{\"info\":[" + info + "],\"method\":\"onGetRoomLocation\"}";
    // Checks the test's own input: at about 50 bytes an entry the line is roughly half a megabyte.
    ASSERT_LT(line.size(), std::size_t{1} << 20);
    // Seating the players may have logged too; the counts below must come from the big line alone.
    h.log().Clear();
    Send(line);

    GetLocationUI* panel = GetLocationUI::_instance;
    EXPECT_EQ(ShownCount(panel->points), 4u);
    // Four points make 4 * 3 / 2 = 6 pairs, and each pair gets one line and one distance label.
    EXPECT_EQ(ShownCount(panel->lines), 6u);
    EXPECT_EQ(ShownCount(panel->distanceText), 6u);
    // The log bounds the work done and not just the result: one entry per point placed and one per
    // pair measured, whatever the length of the list.
    EXPECT_EQ(h.log().Count("添加位置节点排序:"), 4);
    EXPECT_EQ(h.log().Count("dis:"), 6);
    // 400 repeats + 9596 strangers = 9996, reported in one summary line instead of one per entry.
    // On failure just the first 2000 characters of the log are printed.
    EXPECT_EQ(h.log().Count("locations skipped: 9996 of 10000"), 1) << h.log().Joined().substr(0, 2000);
    // The first entry of a seat counts: 老王 is at 30.0=120.0, 85 m from 小林.
    std::vector<std::string> labels = ShownLabels();
    EXPECT_NE(std::find(labels.begin(), labels.end(), "85米"), labels.end());
    // The table goes on: the next line is taken in the next frame.
    Send(R"({"method":"onShowTime","index":1})");
}

// The cases cover huge finite numbers, a number beyond the range of double, infinity, a latitude
// past 90 and a longitude past -180.
TEST_F(HostileTable, CoordinatesThatAreNoPlaceOnEarthAreSkipped) {
    Send(FourSeats());
    struct Case {
        const char* location;
    } cases[] = {{"1e308=-1e308"}, {"-1e308=1e308"}, {"1e400=120.0"}, {"30.0=inf"}, {"91.0=120.0"}, {"30.0=-180.5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        // The bad entry sits between two good ones, so dropping it must leave 1002 and 1003
        // paired: two points and the single label 85米.
        Send("{\"info\":[" + Entry(1002, 0, "30.0=120.0") + "," + Entry(1001, 1, c.location) + "," +
             Entry(1003, 2, "30.001=120.0") + "],\"method\":\"onGetRoomLocation\"}");
        GetLocationUI* panel = GetLocationUI::_instance;
        EXPECT_EQ(ShownCount(panel->points), 2u);
        EXPECT_EQ(ShownLabels(), std::vector<std::string>{"85米"});
        // This is the smallest 32-bit int, a common result of converting a float that is out of
        // range. Finding it in the log would mean that a distance was computed from a bad
        // coordinate.
        EXPECT_FALSE(h.log().Contains("-2147483648"));
    }
}

TEST_F(HostileTable, AHugeChatLineIsCutToWhatTheBubbleShows) {
    Send(FourSeats());
    RoomChatManager* chat = RoomChatManager::_instance;
    ASSERT_NE(chat, nullptr);
    PlayerNode* speaker = nullptr;
    for (const auto& s : m->nodeList) {
        if (s && s->index == 2) speaker = s.get();
    }
    ASSERT_NE(speaker, nullptr);
    Text* bubble = speaker->quickChat->GetComponentInChildren<Text>(true);
    ASSERT_NE(bubble, nullptr);
    struct Case {
        std::string piece;
        std::size_t count;
    } cases[] = {{"w", 1000 * 1000}, {"碰", 300 * 1000}};
    // 1000000 one-byte letters, then 300000 three-byte characters (900000 bytes): both lines stay
    // below 1 MiB.
    for (const auto& c : cases) {
        std::string words;
        for (std::size_t k = 0; k < c.count; ++k) words += c.piece;
        ASSERT_TRUE(DeliverLine("{\"method\":\"onShowWords\",\"index\":2,\"words\":\"" + words + "\"}"));
        // The label keeps the whole text and cuts only what it lays out. Comparing the size also
        // tells the second message from the first, which the bubble may still be showing.
        ASSERT_TRUE(Await([&] { return speaker->quickChat->activeSelf() && bubble->text().size() == words.size(); }));
        const std::size_t shown = LaidOut(bubble);
        // The lower bound keeps an empty bubble from passing as a well cut one.
        EXPECT_GT(shown, 20u);
        EXPECT_LE(shown, bubble->ShownLimit());
        EXPECT_LE(shown, 2000u);  // a bubble's worth, not the line's
        const std::string laid = bubble->DisplayedText();
        EXPECT_EQ(laid.size() % c.piece.size(), 0u);  // cut on a whole character
        // What is laid out must be the beginning of the words, with nothing added at the cut.
        EXPECT_EQ(words.compare(0, laid.size(), laid), 0);
    }
}

TEST_F(HostileTable, AHugePlayerNameIsCutToWhatThePlateShows) {
    // 921600 bytes, which leaves room for the rest of the join line within 1 MiB.
    std::string name(900 * 1024, 'n');
    Send(FourSeats(name));
    PlayerUIItem* plate = nullptr;
    for (const auto& s : m->nodeList) {
        if (s && s->uid == 1003) plate = s->plate();
    }
    ASSERT_NE(plate, nullptr);
    for (const Handle<Text>& label : {plate->playerName, plate->playerNameP}) {
        // A plate may lack one of the two name labels.
        if (!label.get()) continue;
        // As with the bubble, the full name stays in the label and the bound applies to the
        // characters laid out.
        EXPECT_EQ(label->text().size(), name.size());
        EXPECT_GT(LaidOut(label.get()), 3u);
        EXPECT_LE(LaidOut(label.get()), 2000u);
    }
}

}  // namespace
}  // namespace mj::test
