// The real start scene reports the desktop's position ("location.position") to the loopback game server:
// after the sign-in, and again when the room's answer opens a location room's table; a re-login's table,
// whose answer holds no location setting, reads nothing new. A service that times out reports what it holds.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/core/game_object.h"
#include "platform/host/location_service.h"
#include "connection/socket/test_loom.h"
#include "platform/data/wire.h"
#include "shared/online_game_info.h"
#include "table/controller/ui_manager.h"
#include "support/scene_driver.h"
#include "support/start_scene_fixture.h"

namespace mj::test {
namespace {

constexpr const char* kReport = "\"method\":\"responseLocation\"";
constexpr const char* kPosition = "31.5,121.25";
constexpr const char* kPoints = "31.500000=121.250000";

// The room's join answer: `loc` 1 a room without locations, 2 a location room.
std::string RoomJoinLine(int loc) {
    return R"({"method":"onRoomJoin","status":1,"way":1,"dou":0,"pay":1,"maxusers":4,"loc":)" + std::to_string(loc) +
           R"(,"playway":1,"roomstatus":0,"other":[{"uid":10086,"isready":false,"index":0,"pos":0,"doubletype":0,)"
           R"("username":"张三丰","head":"","credit":100,"readyrun":false,"readydismiss":false,"isowner":true}]})";
}

// A sign-in while the player's game runs: the whole table, and no location setting of its room.
std::string ReloginLine() {
    return R"({"method":"onReLogin","directTo":"main","uid":10086,"head":"","token":"tk","username":"张三丰",)"
           R"("ip":"127.0.0.1","sex":1,"gold":"0","roomstatus":1,"zjidx":0,"gamecode":7,"boardNum":1,"roomcode":4321,)"
           R"("roomname":"room_10086","maxusers":4,"left":60,"onedice":2,"twodice":6,"threedice":0,"fourdice":0,)"
           R"("sideIdx":0,"leaveNum":0,"curpos":0,"curbone":0,"canhu":false,"cangang":false,"canpeng":false,)"
           R"("hasting":false,"bones":"1=2=3=8=9=17=17=20=21=22=29=29=33","fetchnumber":0,"circleTimes":1,"card":1,)"
           R"("reportTo":0,"anbones":"","other":[{"uid":10086,"isready":false,"index":0,"pos":0,"sum":0,)"
           R"("doubletype":0,"username":"张三丰","head":"","credit":100,"iszhuang":1,"doorsinfo":"","bonelen":13,)"
           R"("oldbones":"","readyrun":true,"readydismiss":false,"flower":0}],"pay":1,"playway":1,"roomway":1,)"
           R"("phone":"","truename":"","idcard":"","flag":"0"})";
}

class Location : public StartSceneTest {
protected:
    // `service`: a scripted position service instead of the desktop's.
    explicit Location(const std::string& position, std::optional<ScriptedLocation> service = std::nullopt)
        : StartSceneTest(StartSceneOptions().Setting("location.position", position)) {
        LocationService::UseScripted(service);  // nothing left from another test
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

    // The room's join answer opens its table from the lobby.
    void OpenTable(int locway) {
        const int joins = h.log().Count("进入其它人的房间");
        ASSERT_TRUE(game.SendLine(RoomJoinLine(locway + 1)));
        ASSERT_TRUE(h.StepUntil([&] { return h.log().Count("进入其它人的房间") > joins; }, 3.0)) << h.log().Joined();
        Settle();
    }
    // Every line the client sent before now has reached the server.
    void Flush() {
        const std::string marker = R"({"method":"marker","n":)" + std::to_string(markers_++) + "}";
        ASSERT_NE(TestLoom::_instance, nullptr);
        TestLoom::_instance->SocketSendMessage(marker + "\r\n");
        ASSERT_TRUE(game.WaitForLineContaining(marker));
    }

private:
    int markers_ = 0;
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
    h.engine().scenes().LoadSceneNow("roomMenu");
    Settle();
    OpenTable(1);
    ASSERT_TRUE(h.StepUntil([&] { return h.log().Contains("N:31.500000 E:121.250000"); }, 2.0)) << h.log().Joined();
    const std::string read = h.log().Joined();
    const std::size_t at = read.find("N:31.500000");
    EXPECT_NE(read.find("\"points\":\"31.500000=121.250000\"", at), std::string::npos)
        << "the table's reading is reported: " << read;
    ASSERT_TRUE(h.StepUntil([&] { return Reports() >= before + 1; }, 2.0));
    EXPECT_EQ(OnlineGameInfo::locationInfo.get(), kPoints);
}

TEST_F(Located, AReloginsTableReadsNothingNew) {
    SignIn();
    ASSERT_TRUE(game.WaitForLineContaining(kReport)) << h.log().Joined();
    Settle();
    h.log().Clear();
    const int before = Reports();
    // The connection came back and the sign-in found the player's game running: the table is restored.
    ASSERT_TRUE(game.SendLine(ReloginLine()));
    ASSERT_TRUE(h.StepUntil([] { return UIManager::_instance && OnlineGameInfo::roomcode.load() == 4321; }, 3.0))
        << h.log().Joined();
    Settle();
    h.Advance(2.0);
    Flush();
    EXPECT_FALSE(h.log().Contains("N:31.5")) << "the restored table reads nothing: " << h.log().Joined();
    // What it sends is the stored position, as every table does when it opens; no second reading.
    EXPECT_EQ(Reports() - before, h.log().Count("SendLocation31.500000=121.250000")) << h.log().Joined();
    // The room's own answer, when it comes, still decides.
    OpenTable(1);
    ASSERT_TRUE(h.StepUntil([&] { return h.log().Contains("N:31.500000 E:121.250000"); }, 2.0)) << h.log().Joined();
}

// A service still starting after its twenty one-second waits: the reader goes on and reports what it holds.
class SlowService : public Location {
protected:
    SlowService() : Location(kPosition, NeverReady()) {}
    static ScriptedLocation NeverReady() {
        ScriptedLocation s;
        s.readyAfterSeconds = 1000;
        s.fix = {31.5, 121.25, 1700000000};
        return s;
    }
};

TEST_F(SlowService, ATimeOutReportsWhatTheServiceHolds) {
    SignIn();
    Settle();
    EXPECT_EQ(Reports(), 0);
    ASSERT_TRUE(h.StepUntil([&] { return h.log().Contains("Init GPS service time out"); }, 10.0))
        << h.log().Joined();
    ASSERT_TRUE(h.StepUntil([&] { return Reports() > 0; }, 5.0)) << h.log().Joined();
    Flush();
    EXPECT_EQ(Reports(), 1);
    EXPECT_EQ(OnlineGameInfo::locationInfo.get(), "0.000000=0.000000");
    EXPECT_EQ(game.CountContaining(R"("points":"0.000000=0.000000")"), 1) << h.log().Joined();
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
