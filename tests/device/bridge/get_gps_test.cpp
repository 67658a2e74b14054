// Location reports: the reading task on a scripted location service, on the virtual clock.
#include <gtest/gtest.h>

#include "connection/test_loom.h"
#include "device/bridge/get_gps.h"
#include "platform/game_object.h"
#include "platform/location_service.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"
#include "support/game_server.h"
#include "support/harness.h"

namespace mj::test {
namespace {

class GpsTest : public ::testing::Test {
protected:
    GpsTest() {
        ConstInfo::ResetForTests();
        OnlineGameInfo::ResetForTests();
        ConstInfo::ip = std::string(ScriptedGameServer::kHost);
        ConstInfo::port = server.port();
        GameObject* root = GameObject::Create("NetworkRoot");
        loom = root->AddComponent<TestLoom>();
        h.Frames(1);
        EXPECT_TRUE(loom->Connect());
        EXPECT_TRUE(server.WaitForConnections(1));
        OnlineGameInfo::islogined = true;
    }
    ~GpsTest() override { LocationService::UseScripted(std::nullopt); }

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
    EXPECT_GE(at, 3.0 - 1e-6);
    EXPECT_LE(at, 4.0 + 2 * Harness::kFrame);
    ASSERT_TRUE(server.WaitForLineContaining("responseLocation"));
    EXPECT_EQ(Reports(), 1);
    EXPECT_EQ(server.Lines().back(),
              "{\"method\":\"responseLocation\",\"directTo\":\"main\",\"address\":\"\",\"points\":\"31.500000=121.250000\"}");
    EXPECT_EQ(OnlineGameInfo::locationInfo.get(), "31.500000=121.250000");
    h.Advance(50.0);
    EXPECT_EQ(Reports(), 1);
}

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
    EXPECT_EQ(gps->txtGetGps.rfind(GetParam().status, 0), 0u) << gps->txtGetGps;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GpsSilent,
    ::testing::Values(Silent{"Failed", At(2.0, true, true), true, "Unable to determine device location"},
                      Silent{"DisabledAndFailing", At(0.0, false, true), true, "Unable to determine device location"},
                      Silent{"NeverReady", At(1000.0), true, "Init GPS service time out"},
                      Silent{"NotSignedIn", At(1.0), false, "N:31.500000 E:121.250000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GpsTest, EnablingAgainReadsAndReportsAgain) {
    LocationService::UseScripted(At(0.0));
    Enable();
    h.Frames(2);
    ASSERT_TRUE(server.WaitForLineContaining("responseLocation"));
    gpsObject->SetActive(false);
    gpsObject->SetActive(true);
    h.Frames(2);
    ASSERT_TRUE(server.WaitForLines(2));
    EXPECT_EQ(Reports(), 2);
}

TEST_F(GpsTest, ATablesReaderStartsOnceTheRoomRequiresLocations) {
    LocationService::UseScripted(At(0.0));
    OnlineGameInfo::locway = 0;  // the room's answer has not said so yet
    GameObject* holder = BuildLocationRoomGps(nullptr);
    GameObject* reader = holder->Find("GetGps");
    ASSERT_NE(reader, nullptr);
    ASSERT_NE(reader->GetComponent<GetGps>(), nullptr);
    h.Advance(2.0);
    EXPECT_FALSE(reader->activeSelf());
    // The room's answer: a location room.
    OnlineGameInfo::locway = LocationRoomGps::kLocationRoom;
    h.Frames(2);
    EXPECT_TRUE(reader->activeSelf());
    ASSERT_TRUE(server.WaitForLineContaining("responseLocation"));
    // Once per table: going off and on again in the same table reads nothing new.
    OnlineGameInfo::locway = 0;
    h.Frames(1);
    OnlineGameInfo::locway = LocationRoomGps::kLocationRoom;
    h.Advance(2.0);
    loom->SocketSendMessage("{\"method\":\"heartbeat\"}\r\n");
    ASSERT_TRUE(server.WaitForLineContaining("heartbeat"));
    EXPECT_EQ(Reports(), 1);
}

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
