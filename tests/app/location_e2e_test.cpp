// The real start scene reports the desktop's position ("location.position") to the loopback game server:
// after the sign-in, and again when a location room's table opens.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/game_object.h"
#include "platform/location_service.h"
#include "platform/wire.h"
#include "shared/online_game_info.h"
#include "support/scene_driver.h"
#include "support/start_scene_fixture.h"

namespace mj::test {
namespace {

constexpr const char* kReport = "\"method\":\"responseLocation\"";
constexpr const char* kPosition = "31.5,121.25";
constexpr const char* kPoints = "31.500000=121.250000";

class Location : public StartSceneTest {
protected:
    explicit Location(const std::string& position)
        : StartSceneTest(StartSceneOptions().Setting("location.position", position)) {
        LocationService::UseScripted(std::nullopt);  // the desktop's service, nothing left from another test
        h.engine().scenes().LoadSceneNow("roomMenu");
    }
    ~Location() override { LocationService::UseScripted(std::nullopt); }

    void SignIn() {
        SignInWithAccount();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(game.WaitForLineContaining("\"method\":\"login\""));
        CloseGuide();
    }
    // Frames enough for anything the scene sends at once.
    void Settle() { h.Frames(5); }
    int Reports() { return game.CountContaining(kReport); }

    void OpenTable(int locway) {
        OnlineGameInfo::locway = locway;
        h.engine().scenes().LoadSceneNow("game");
        Settle();
    }
};

class Located : public Location {
protected:
    Located() : Location(kPosition) {}
};

class Unlocated : public Location {
protected:
    Unlocated() : Location("") {}
};

TEST_F(Located, TheSignInReportsThePositionOnceAndALocationRoomsTableAgain) {
    SignIn();
    ASSERT_TRUE(game.WaitForLineContaining(kReport)) << h.log().Joined();
    Settle();
    EXPECT_EQ(Reports(), 1);
    EXPECT_EQ(OnlineGameInfo::locationInfo.get(), kPoints);
    std::string report;
    for (const std::string& line : game.Lines()) {
        if (line.find(kReport) != std::string::npos) report = line;
    }
    auto sent = wire::ParseTree(report);
    ASSERT_TRUE(sent) << report;
    EXPECT_EQ(sent.value()["address"], "");
    EXPECT_EQ(sent.value()["points"], kPoints);
    // The login went out before the report: the position travels once signed in.
    const auto lines = game.Lines();
    std::size_t login = 0, located = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find("\"method\":\"login\"") != std::string::npos && !login) login = i + 1;
        if (lines[i].find(kReport) != std::string::npos && !located) located = i + 1;
    }
    EXPECT_LT(login, located);

    // Back in the lobby: the position was read once per run, and the lobby reports nothing new.
    h.log().Clear();
    h.engine().scenes().LoadSceneNow("roomMenu");
    Settle();
    EXPECT_EQ(Reports(), 1);
    EXPECT_FALSE(h.log().Contains("N:31.5"));

    // Every table sends the stored position as it opens; a location room's
    // table reads it anew as well and reports that reading.
    OpenTable(0);
    h.Advance(1.0);
    EXPECT_FALSE(h.log().Contains("N:31.5")) << "a room without locations reads nothing";
    const int before = Reports();
    h.log().Clear();
    OpenTable(1);
    ASSERT_TRUE(h.StepUntil([&] { return h.log().Contains("N:31.500000 E:121.250000"); }, 2.0)) << h.log().Joined();
    const std::string read = h.log().Joined();
    const std::size_t at = read.find("N:31.500000");
    EXPECT_NE(read.find("\"points\":\"31.500000=121.250000\"", at), std::string::npos)
        << "the table's reading is reported: " << read;
    ASSERT_TRUE(h.StepUntil([&] { return Reports() >= before + 1; }, 2.0));
    EXPECT_EQ(OnlineGameInfo::locationInfo.get(), kPoints);
}

TEST_F(Unlocated, WithoutAPositionNothingIsReported) {
    SignIn();
    Settle();
    h.Advance(2.0);
    OpenTable(1);
    h.Advance(2.0);
    Settle();
    EXPECT_EQ(Reports(), 0) << h.log().Joined();
    EXPECT_EQ(OnlineGameInfo::locationInfo.get(), "");
    EXPECT_TRUE(h.log().Contains("Unable to determine device location")) << h.log().Joined();
}

}  // namespace
}  // namespace mj::test
