// The location panel: points of the seated players, a line and distance for every pair, or each player's text.
#include <gtest/gtest.h>

#include "connection/records/table_messages.h"
#include "connection/socket/test_loom.h"
#include "platform/core/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "platform/data/wire.h"
#include "shared/const_info.h"
#include "support/game_server.h"
#include "support/harness.h"
#include "table/hud/get_location_ui.h"
#include "table/hud/table_hud_view.h"
#include "table/seats/player_fetch_card.h"
#include "table/seats/player_node.h"
#include "table/seats/player_out_bone.h"
#include "table/seats/player_pg.h"
#include "table/seats/player_result.h"
#include "table/seats/player_show_hu.h"

namespace mj::test {
namespace {

class LocationPanel : public ::testing::Test {
protected:
    LocationPanel() {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        for (int i = 0; i < 4; ++i) {
            PlayerNode* seat = ui::Make(PlayerNode::kSeatPrefix + std::to_string(i), canvas, {0, 0}, {10, 10})
                                   ->AddComponent<PlayerNode>();
            // The shift keeps player index and display seat different for every player, so code
            // that mixes up the two fails these tests.
            seat->index = (i + 1) % 4;  // display seat i shows player index i + 1
            seats.push_back(seat);
        }
        panel = BuildLocationPanel(canvas, TableShape::Wide)->GetComponent<GetLocationUI>();
        // Gives the new components a first frame before a test uses the panel.
        h.Frames(1);
    }

    // Seats players 0..n-1 and shows their locations.
    void Show(const std::vector<std::string>& locations) {
        // Uid 0 marks an empty seat. With two locations, players 0 and 1 get uids 100 and 101,
        // matching the entries built below, and the other two seats are emptied.
        for (PlayerNode* s : seats) s->uid = s->index < static_cast<int>(locations.size()) ? 100 + s->index : 0;
        std::string line = "{\"info\":[";
        for (std::size_t k = 0; k < locations.size(); ++k) {
            line += (k ? "," : "") + std::string("{\"uid\":") + std::to_string(100 + k) + ",\"index\":" +
                    std::to_string(k) + ",\"location\":\"" + locations[k] + "\"}";
        }
        line += "],\"method\":\"onGetRoomLocation\"}";
        // The record goes through the real parser, so the panel gets it in the form a server line
        // would give.
        auto record = wire::Parse<onGetRoomLocation>(line);
        // A failed assertion leaves Show but not the test that called it.
        ASSERT_TRUE(record) << record.error();
        panel->ShowLocationUI(record.value());
    }
    // The display point of player `index`.
    std::string Point(int index) { return "P" + std::to_string((index + 3) % 4); }
    std::vector<std::string> Shown(const std::vector<Handle<GameObject>>& list) {
        std::vector<std::string> out;
        for (const auto& o : list) {
            if (o && o->activeSelf()) out.push_back(o->name());
        }
        return out;
    }
    std::string LabelOf(const std::string& a, const std::string& b) {
        for (const auto& o : panel->distanceText) {
            // A pair's object is named after its two points, in either order. The two bracketed
            // results tell a label that exists but is hidden from one that does not exist.
            if (o->name() == a + "-" + b + "Text" || o->name() == b + "-" + a + "Text") {
                return o->activeSelf() ? o->GetComponentInChildren<Text>(true)->text() : "(hidden)";
            }
        }
        return "(none)";
    }

    Harness h;
    std::vector<PlayerNode*> seats;
    GetLocationUI* panel = nullptr;
};

TEST(Disatcne, SinglePrecisionMetresAndTheirLabels) {
    struct Case {
        const char* a;
        const char* b;
        int metres;
        const char* label;
    } cases[] = {
        {"30.0=120.0", "30.001=120.0", 85, "85米"},
        {"30.0=120.0", "30.0=120.01", 1110, "1公里"},
        {"30.0=120.0", "30.0=120.0", 0, "0米"},
        {"30.0=120.0", "nowhere", 0, "0米"},
        {"30.0=", "30.0=120.0", 0, "0米"},
        {"==30.0==120.0", "30.0=120.0", 0, "0米"},  // empty parts are dropped
    };
    // The metres are what the method itself yields in single precision, so a change of formula or
    // number type shows up here first. The labels switch from metres to whole kilometres: 1110
    // becomes 1公里.
    for (const auto& c : cases) {
        InfoItem a, b;
        a.location = c.a;
        b.location = c.b;
        // The cast drops the fraction; the label is made from whole metres.
        int d = static_cast<int>(GetLocationUI::Disatcne(a, b));
        EXPECT_EQ(d, c.metres) << c.a << " / " << c.b;
        EXPECT_EQ(GetLocationUI::DistanceLabel(d), c.label);
    }
}

// n players make n * (n - 1) / 2 pairs: 1, 3 and 6. The same panel is used for the three rounds,
// so each one also has to replace what the last one drew.
TEST_F(LocationPanel, EveryPairOfTwoThreeAndFourPlayersGetsALineAndItsDistance) {
    Show({"30.0=120.0", "30.001=120.0"});
    EXPECT_EQ(Shown(panel->lines).size(), 1u);
    EXPECT_EQ(LabelOf(Point(0), Point(1)), "85米");

    Show({"30.0=120.0", "30.001=120.0", "30.0=120.01"});
    EXPECT_EQ(Shown(panel->points).size(), 3u);
    EXPECT_EQ(Shown(panel->lines).size(), 3u);
    EXPECT_EQ(LabelOf(Point(0), Point(2)), "1公里");
    EXPECT_EQ(LabelOf(Point(1), Point(2)), "1公里");

    Show({"30.0=120.0", "30.001=120.0", "30.0=120.01", "30.1=120.0"});
    EXPECT_EQ(Shown(panel->lines).size(), 6u);
    EXPECT_EQ(Shown(panel->distanceText).size(), 6u);
    EXPECT_EQ(LabelOf(Point(0), Point(3)), "8公里");
    // Locations given as coordinates leave the text labels hidden.
    EXPECT_TRUE(Shown(panel->pointsText).empty());
}

TEST_F(LocationPanel, TextLocationsShowAtTheirOwnPlayersPoints) {
    // Neither text is a coordinate pair, so there is nothing to measure and no line to draw.
    Show({"定位未开启", "北京"});
    EXPECT_TRUE(Shown(panel->lines).empty());
    EXPECT_EQ(Shown(panel->pointsText).size(), 2u);
    // The points are matched by name because their order follows the display seats: player 0's
    // text belongs at P3, player 1's at P0.
    for (const auto& p : panel->points) {
        std::string text = p->GetComponentInChildren<Text>(true)->text();
        if (p->name() == Point(0)) {
            EXPECT_EQ(text, "定位未开启");
        } else if (p->name() == Point(1)) {
            EXPECT_EQ(text, "北京");
        }
    }
}

TEST_F(LocationPanel, EntriesWithoutASeatAreSkippedSoTheRestStayPaired) {
    // Player 1 has left (seat empty): the distance of players 0 and 2 is theirs.
    for (PlayerNode* s : seats) s->uid = 100 + s->index;
    // Player 1's entry still arrives in the list, between the other two.
    seats[0]->uid = 0;  // display seat 0 shows player 1
    auto record = wire::Parse<onGetRoomLocation>(
        R"({"info":[{"uid":100,"index":0,"location":"30.0=120.0"},{"uid":101,"index":1,"location":"31.0=120.0"},)"
        R"({"uid":102,"index":2,"location":"30.001=120.0"}],"method":"onGetRoomLocation"})");
    ASSERT_TRUE(record);
    panel->ShowLocationUI(record.value());
    EXPECT_EQ(Shown(panel->points).size(), 2u);
    // Player 1's entry lies a whole degree away, so if skipping it shifted the pairing the label
    // would no longer read 85米.
    EXPECT_EQ(LabelOf(Point(0), Point(2)), "85米");

    // An empty answer and a missing list draw nothing.
    panel->ShowLocationUI(wire::Parse<onGetRoomLocation>(R"({"info":[],"method":"onGetRoomLocation"})").value());
    // Two points were showing before this call, so an empty list has to clear the earlier drawing
    // as well.
    EXPECT_TRUE(Shown(panel->points).empty());
    // Here the field is absent altogether, which must be handled like an empty list.
    panel->ShowLocationUI(wire::Parse<onGetRoomLocation>(R"({"method":"onGetRoomLocation"})").value());
    EXPECT_TRUE(Shown(panel->points).empty());
}

TEST(LocationRequest, AsksTheServerWithTheBareMethod) {
    // Declared before the harness and therefore destroyed after it, so the server outlives the
    // client side.
    ScriptedGameServer server;
    Harness h;
    ConstInfo::ResetForTests();
    // The address and port have to be in place before Connect; the port is whatever the scripted
    // server was given.
    ConstInfo::ip = std::string(ScriptedGameServer::kHost);
    ConstInfo::port = server.port();
    TestLoom* loom = GameObject::Create("NetworkRoot")->AddComponent<TestLoom>();
    GetLocationUI* panel = GameObject::Create("panel")->AddComponent<GetLocationUI>();
    // Lets both components start before the connection is made.
    h.Frames(1);
    ASSERT_TRUE(loom->Connect());
    panel->RequestLocation();
    // The request travels over a real socket, so the line has to be waited for before it is read.
    ASSERT_TRUE(server.WaitForLines(1));
    // Compared as a whole string, so an extra field in the request would fail the test.
    EXPECT_EQ(server.Lines()[0], R"({"method":"responseGetRoomLocation"})");
}

}  // namespace
}  // namespace mj::test
