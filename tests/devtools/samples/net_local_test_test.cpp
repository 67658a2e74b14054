// The local message harness: pasted table messages applied to the live table scene without a server.
#include <gtest/gtest.h>

#include "devtools/samples/net_local_test.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"
#include "support/harness.h"
#include "table/controller/game_scene.h"
#include "table/controller/ui_manager.h"
#include "table/seats/player_fetch_card.h"
#include "table/seats/player_node.h"
#include "table/seats/player_out_bone.h"
#include "table/seats/player_pg.h"
#include "table/seats/player_result.h"
#include "table/seats/player_show_hu.h"

namespace mj::test {
namespace {

// Feeds hand-written JSON messages to the live table scene and checks what the table shows
// afterwards. The fixture builds the scene, seats four players through the table's own message
// handler and leaves a NetLocalTest component ready to be filled in. A test assigns a text to one
// of that component's public strings, calls the matching method and, where the effect takes time,
// advances the harness clock before it looks at nodes or buttons. The %s in this template is the
// isSkyhu flag, so the same fourteen-tile hand can be dealt with and without it.
const char* kStart =
    R"({"method":"onStartGame","isSkyhu":%s,"BoardNumb":"1","bones":"1=2=3=5=5=9=14=14=20=21=22=31=33=33","colors":"",)"
    R"("hu":true,"zjidx":0,"onedice":3,"twodice":5,"sideIdx":0,"leaveNum":0,"gamecode":77,"boardNum":1,"left":83,)"
    R"("threedice":0,"fourdice":0,"circleTimes":1,"anbones":""})";

std::string Start(bool sky) {
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer, kStart, sky ? "true" : "false");
    return buffer;
}

class LocalTest : public ::testing::Test {
protected:
    // The shared game state outlives a test, so it is reset before the scene that reads it is
    // built.
    LocalTest() {
        ConstInfo::ResetForTests();
        OnlineGameInfo::ResetForTests();
        h.engine().scenes().Register("table", [] { BuildGameScene(false); });
        h.engine().scenes().LoadSceneNow("table");
        h.Frames(1);
        table = UIManager::_instance;
        harness = GameObject::Create("NetLocalTest")->AddComponent<NetLocalTest>();
        // Every seat seated (the deal skips seats without a plate); the own player at seat 0.
        OnlineGameInfo::uid = 100;
        std::string members;
        // For i = 2 this adds uid 102 with index and pos 2. The comma goes before each entry but
        // the first, which keeps the array valid JSON.
        for (int i = 0; i < 4; ++i) {
            members += std::string(i ? "," : "") + "{\"uid\":" + std::to_string(100 + i) + ",\"isready\":false,\"index\":" +
                       std::to_string(i) + ",\"pos\":" + std::to_string(i) +
                       ",\"username\":\"p\",\"head\":\"\",\"credit\":0,\"isowner\":false}";
        }
        table->HandleLine("{\"method\":\"onRoomJoin\",\"status\":1,\"way\":1,\"dou\":0,\"pay\":1,\"maxusers\":4,"
                          "\"loc\":1,\"playway\":1,\"roomstatus\":0,\"other\":[" + members + "]}");
        h.Frames(1);
    }
    Harness h;
    UIManager* table = nullptr;
    NetLocalTest* harness = nullptr;
};

TEST_F(LocalTest, TheDealAndTheSkyWinOffer) {
    harness->onStartGame = Start(true);
    ASSERT_TRUE(harness->SendCard());
    h.Advance(1.0);
    // Both roots are counted, so the check holds however the fourteen tiles are split between
    // them.
    EXPECT_EQ(table->nodeList[0]->handCardRoot->childCount() + table->nodeList[0]->fetchCard->fetchRoot->childCount(),
              14);
    EXPECT_FALSE(table->fetchHuBtn->activeSelf());
    // Hidden after 1 s and shown by 6.2 s: the offer waits for the deal instead of appearing with
    // the message.
    h.Advance(5.2);
    EXPECT_TRUE(table->fetchHuBtn->activeSelf());

    harness->onStartGame = Start(false);  // hu without a sky win: no offer
    // Puts away the button left by the first deal, which would otherwise fail the last check.
    table->HideFetchBtn();
    ASSERT_TRUE(harness->SendCard());
    h.Advance(7.0);
    EXPECT_FALSE(table->fetchHuBtn->activeSelf());
}

TEST_F(LocalTest, MeldWinAndUnreadableTexts) {
    harness->onStartGame = Start(false);
    ASSERT_TRUE(harness->SendCard());
    h.Advance(1.0);
    // The dealt hand holds 5 twice; with the 5 from position 1 the first meld group must show
    // three tiles.
    harness->pgStr = R"({"method":"ShowUserPG","frompos":1,"pos":0,"way":3,"setted":false,"boneVal":5,"eatboneVal":0,"bonelen":11})";
    ASSERT_TRUE(harness->PG());
    EXPECT_EQ(table->nodeList[0]->pgCard->pgRoots[0]->childCount(), 3);
    harness->showHu = R"({"method":"ShowUserHu","frompos":1,"pos":0,"huarr":"33","boneVal":33,"fan":1,"readyGrabNum":0})";
    EXPECT_TRUE(harness->ShowHu());
    // Position 7 is outside the four seats, so the message parses but must still be refused.
    harness->showHu = R"({"method":"ShowUserHu","pos":7})";
    EXPECT_FALSE(harness->ShowHu());
    harness->reloginStr = "not json";
    EXPECT_FALSE(harness->Relogin());
    harness->onGameEndStr = R"({"method":"onGameEnd","roomway":1,"result":[],"score":[]})";
    EXPECT_TRUE(harness->GameEnd());
    EXPECT_TRUE(harness->ClearAllCard());
    EXPECT_EQ(table->nodeList[0]->handCardRoot->childCount(), 0);
}

}  // namespace
}  // namespace mj::test
