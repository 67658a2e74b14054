// Location reports: the reading task on a scripted location service, on the virtual clock.
#include <gtest/gtest.h>

#include "connection/socket/test_loom.h"
#include "device/bridge/get_gps.h"
#include "platform/core/game_object.h"
#include "platform/host/location_service.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"
#include "table/base/table_hooks.h"
#include "support/game_server.h"
#include "support/harness.h"

namespace mj::test {
namespace {

// Connects a real client to a scripted game server, so that the reports can be checked as the
// lines the server received. The server is declared before the harness and is therefore built
// first and destroyed last.
class GpsTest : public ::testing::Test {
protected:
    GpsTest() {
        ConstInfo::ResetForTests();
        OnlineGameInfo::ResetForTests();
        ConstInfo::ip = std::string(ScriptedGameServer::kHost);
        ConstInfo::port = server.port();
        GameObject* root = GameObject::Create("NetworkRoot");
        loom = root->AddComponent<TestLoom>();
        // Lets the new component start before Connect is called on it.
        h.Frames(1);
        EXPECT_TRUE(loom->Connect());
        EXPECT_TRUE(server.WaitForConnections(1));
        // A reading is sent only while signed in, so this is the default here and a single case
        // turns it off.
        OnlineGameInfo::islogined = true;
    }
    // The location script is static, so it is removed here and the next test does not read from
    // it.
    ~GpsTest() override { LocationService::UseScripted(std::nullopt); }

    // The object is inactive while the component is added, so the reading task starts at the final
    // SetActive. That call is the moment from which the tests measure their seconds.
    GetGps* Enable() {
        gpsObject = GameObject::Create("gps");
        gpsObject->SetActive(false);
        GetGps* gps = gpsObject->AddComponent<GetGps>();
        gpsObject->SetActive(true);
        return gps;
    }
    int Reports() { return server.CountContaining("responseLocation"); }

    ScriptedGameServer server;
    Harness h;
    TestLoom* loom = nullptr;
    GameObject* gpsObject = nullptr;
};

// The position is fixed so that the expected text is known: with six decimals, 31.5 and 121.25 are
// sent as "31.500000=121.250000".
ScriptedLocation At(double readyAfter, bool enabled = true, bool fails = false) {
    ScriptedLocation s;
    s.enabledByUser = enabled;
    s.readyAfterSeconds = readyAfter;
    s.fails = fails;
    s.fix = {31.5, 121.25, 1700000000};
    return s;
}

TEST_F(GpsTest, AServiceReadyAfterThreeSecondsReportsOnceAfterThreeToFourSeconds) {
    LocationService::UseScripted(At(3.0));
    double start = h.engine().time();
    Enable();
    h.Frames(1);
    // The report goes out in the frame that logs the reading.
    while (!h.log().Contains("N:31.500000") && h.engine().time() - start < 5.0) h.Frames(1);
    double at = h.engine().time() - start;
    // The small allowance covers rounding in the summed frame times. The upper bound leaves a
    // second after readiness, because the task need not notice it at once, and two frames for the
    // report.
    EXPECT_GE(at, 3.0 - 1e-6);
    EXPECT_LE(at, 4.0 + 2 * Harness::kFrame);
    ASSERT_TRUE(server.WaitForLineContaining("responseLocation"));
    EXPECT_EQ(Reports(), 1);
    EXPECT_EQ(server.Lines().back(),
              "{\"method\":\"responseLocation\",\"directTo\":\"main\",\"address\":\"\",\"points\":\"31.500000=121.250000\"}");
    EXPECT_EQ(OnlineGameInfo::locationInfo.get(), "31.500000=121.250000");
    // A long stretch of virtual time shows that one enabling gives one report and not a repeating
    // one.
    h.Advance(50.0);
    EXPECT_EQ(Reports(), 1);
}

// One situation without a report. The status is only the beginning of the text that the component
// must show.
struct Silent {
    const char* name;
    ScriptedLocation script;
    bool signedIn;
    const char* status;
};

class GpsSilent : public GpsTest, public ::testing::WithParamInterface<Silent> {};

TEST_P(GpsSilent, ReportsNothing) {
    OnlineGameInfo::islogined = GetParam().signedIn;
    LocationService::UseScripted(GetParam().script);
    GetGps* gps = Enable();
    h.Advance(25.0);
    // a line sent now would be on the wire before this heartbeat's answer
    loom->SocketSendMessage("{\"method\":\"heartbeat\"}\r\n");
    ASSERT_TRUE(server.WaitForLineContaining("heartbeat"));
    EXPECT_EQ(Reports(), 0);
    // rfind with position 0 can match only at the start, so this is a prefix test. For the case
    // that is not signed in, the prefix is a real position: the reading took place and only the
    // sending was left out.
    EXPECT_EQ(gps->txtGetGps.rfind(GetParam().status, 0), 0u) << gps->txtGetGps;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GpsSilent,
    ::testing::Values(Silent{"Failed", At(2.0, true, true), true, "Unable to determine device location"},
                      Silent{"DisabledAndFailing", At(0.0, false, true), true, "Unable to determine device location"},
                      Silent{"NotSignedIn", At(1.0), false, "N:31.500000 E:121.250000"}),
    [](const auto& info) { return std::string(info.param.name); });

// A service that does not fail reports what it holds, even when it is off or still starting after its waits.
TEST_F(GpsTest, AServiceThatDoesNotFailReportsWhatItHolds) {
    struct Case {
        const char* name;
        ScriptedLocation script;
        double reportAfter;  // seconds from the enable
        const char* points;
    };
    // The first service needs 1000 s, far beyond the waits, so the report comes after kInitWaits
    // seconds with the zeros it still holds. The second is switched off by the user, is not waited
    // for, and reports its position at once.
    const Case cases[] = {
        {"still starting after its waits", At(1000.0), GetGps::kInitWaits, "0.000000=0.000000"},
        {"disabled by the user", At(0.0, false), 0.0, "31.500000=121.250000"},
    };
    int reports = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocationService::UseScripted(c.script);
        const double start = h.engine().time();
        Enable();
        while (!h.log().Contains("N:") && h.engine().time() - start < GetGps::kInitWaits + 2.0) h.Frames(1);
        EXPECT_GE(h.engine().time() - start, c.reportAfter - 1e-6);
        EXPECT_LE(h.engine().time() - start, c.reportAfter + 0.1);
        // The server keeps its lines across the cases, so the awaited count grows by one in each
        // round.
        ASSERT_TRUE(server.WaitForLines(++reports));
        EXPECT_EQ(server.Lines().back(),
                  std::string("{\"method\":\"responseLocation\",\"directTo\":\"main\",\"address\":\"\",\"points\":\"") +
                      c.points + "\"}");
        EXPECT_EQ(OnlineGameInfo::locationInfo.get(), c.points);
        DestroyImmediate(gpsObject);
        // The loop waits for "N:" in the log. A line left from the case before would end that wait
        // at once.
        h.log().Clear();
    }
}

// Switching the object off and on starts a new reading, with no memory of the report already sent.
TEST_F(GpsTest, EnablingAgainReadsAndReportsAgain) {
    LocationService::UseScripted(At(0.0));
    Enable();
    h.Frames(2);
    ASSERT_TRUE(server.WaitForLineContaining("responseLocation"));
    gpsObject->SetActive(false);
    gpsObject->SetActive(true);
    h.Frames(2);
    // Waiting for the text alone would be met by the first report, so the number of lines is
    // awaited.
    ASSERT_TRUE(server.WaitForLines(2));
    EXPECT_EQ(Reports(), 2);
}

TEST_F(GpsTest, ATablesReaderStartsOnceTheRoomsAnswerRequiresLocations) {
    LocationService::UseScripted(At(0.0));
    // Left from an earlier room (or the default): not this room's answer, so it starts nothing.
    OnlineGameInfo::locway = LocationRoomGps::kLocationRoom;
    GameObject* holder = BuildLocationRoomGps(nullptr);
    GameObject* reader = holder->Find("GetGps");
    ASSERT_NE(reader, nullptr);
    ASSERT_NE(reader->GetComponent<GetGps>(), nullptr);
    // Gives the holder time to react to the old value in locway. The reader must stay inactive,
    // since only an answer through the hook may start it.
    h.Advance(2.0);
    EXPECT_FALSE(reader->activeSelf());
    // The room's answer: no locations, then (another answer) a location room.
    TableHooks::roomLocationSetting(0);
    h.Frames(2);
    EXPECT_FALSE(reader->activeSelf());
    TableHooks::roomLocationSetting(LocationRoomGps::kLocationRoom);
    h.Frames(2);
    EXPECT_TRUE(reader->activeSelf());
    ASSERT_TRUE(server.WaitForLineContaining("responseLocation"));
    // Once per table: a later answer reads nothing new.
    TableHooks::roomLocationSetting(LocationRoomGps::kLocationRoom);
    h.Advance(2.0);
    // The heartbeat marks the end: once it has arrived, a second report sent before it would have
    // been counted too.
    loom->SocketSendMessage("{\"method\":\"heartbeat\"}\r\n");
    ASSERT_TRUE(server.WaitForLineContaining("heartbeat"));
    EXPECT_EQ(Reports(), 1);
}

// The text is a latitude and a longitude separated by a comma, with blanks allowed around the
// numbers. 91 is past the latitude limit of 90 and 181 past the longitude limit of 180. A wrong
// separator, trailing letters, nan and an empty text are refused.
TEST(LocationServiceDesktop, ThePositionSettingIsTheService) {
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {{"31.2304,121.4737", true}, {" -33.9 , 18.4 ", true}, {"", false},
                 {"91,0", false}, {"0,181", false}, {"1;2", false}, {"1,2x", false}, {"nan,1", false}};
    for (const auto& c : cases) EXPECT_EQ(LocationService::ParsePosition(c.text).has_value(), c.ok) << c.text;
}

}  // namespace
}  // namespace mj::test
