// The client from nothing against the loopback cloud and game server: the start scene, an account sign-in, a new room and the table scene; screenshots of the lobby.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "connection/startup/init_singleton.h"
#include "connection/popups/popup_message.h"
#include "connection/socket/test_loom.h"
#include "connection/startup/virsion_controller.h"
#include "platform/core/application.h"
#include "platform/data/crypto.h"
#include "platform/core/game_object.h"
#include "platform/render/renderer.h"
#include "platform/data/texture.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"
#include "support/scene_driver.h"
#include "support/screen_shot.h"
#include "support/start_scene_fixture.h"

namespace mj::test {
namespace {

// The room code 4321 appears in this message and not in the join message, so finding it later
// shows that this one was handled.
const char* kOnCreateRoom =
    R"({"method":"onCreateRoom","roomname":"room_10086","roomid":1,"basecoin":1,"roomcode":4321,"play":1})";
// The pieces are joined into one literal without a line break, so the message stays a single line.
// The user 10086 is the signed-in player and the room's owner, which is what makes isMaster true.
const char* kOnRoomJoin =
    R"({"method":"onRoomJoin","status":0,"way":1,"dou":1,"pay":1,"maxusers":4,"loc":1,"playway":1,"roomstatus":0,)"
    R"("other":[{"uid":10086,"isready":false,"index":0,"pos":0,"doubletype":0,"username":"张三丰","head":"",)"
    R"("credit":0,"readyrun":false,"readydismiss":false,"isowner":true}]})";

// Drives the complete start scene as a player would, by taps and typed text on objects named by
// their path. The cloud, the game server and the harness come from the base fixture.
class ClientFromNothing : public StartSceneTest {
protected:
    ClientFromNothing()
        : StartSceneTest(StartSceneOptions(R"({"feedBackUrlStr":"http://127.0.0.1:1/feedback"})")
                             .OnLogin(OnLoginLine(""))
                             .WithoutHost()) {
        // One request gets two answers, in this order: first the room is created, then the player
        // joins it. The join is what loads the table scene.
        game.AnswerWhen("\"method\":\"createRoom\"", kOnCreateRoom);
        game.AnswerWhen("\"method\":\"createRoom\"", kOnRoomJoin);
    }

    void Boot(int width, int height) {
        // The screen gets its size before the scene is loaded, and the view is made with the same
        // size, so layout and picture agree.
        Screen::SetSize(width, height);
        view.emplace(h, width, height);
        ASSERT_TRUE(view->ok()) << view->error();
        h.engine().scenes().LoadSceneNow("roomMenu");
    }

    GameObject* Find(const std::string& path) { return FindPath(path); }
    // The qualifier is needed: inside the class a plain Shown() would find this member and call
    // itself without end.
    bool Shown(const std::string& path) { return test::Shown(path); }
    void Tap(const std::string& path) { TapPath(h, path); }
    // Reads the field back after typing, so a wrong path or a field that did not get the text
    // fails here and not later at the server. The object has to exist.
    void Type(const std::string& path, const std::string& text) {
        TypeInto(h, path, text);
        EXPECT_EQ(Find(path)->GetComponent<InputField>()->text(), text);
    }
    std::string TextOf(const std::string& path) {
        GameObject* o = Find(path);
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text() : "<none>";
    }
    void Shot(const std::string& name) {
        // One frame first, so the picture shows what the last tap changed.
        h.Frames(1);
        auto st = ScreenCapture::SaveScreenshot(test::ShotDir() + "/" + name);
        ASSERT_TRUE(st) << st.error();
        auto pixels = view->renderer()->ReadPixels();
        ASSERT_TRUE(pixels);
        // Looks at every fourth pixel in both directions. At 1280x720 that is 320 x 180 = 57600
        // samples, among which more than 200 different colours must turn up.
        std::set<std::uint32_t> colours;
        for (int y = 0; y < pixels.value()->height(); y += 4)
            for (int x = 0; x < pixels.value()->width(); x += 4) colours.insert(pixels.value()->GetPixel(x, y));
        EXPECT_GT(colours.size(), 200u) << name << " is close to blank";
    }

    // Optional because the size is known only when a test calls Boot(). As a member of the derived
    // class it is destroyed before the harness it was made with.
    std::optional<OffscreenView> view;
};

TEST_F(ClientFromNothing, SignsInCreatesARoomAndSitsDownAtTheTable) {
    Boot(1280, 720);
    // The version check shows the sign-in panel and starts the network root; WeChat is
    // absent on the desktop, so the WeChat panel comes first.
    ASSERT_TRUE(h.Await([&] { return TestLoom::_instance && Shown("Canvas/weChatLoginPanel"); }))
        << h.log().Joined();
    EXPECT_FALSE(Shown("Canvas/loginPanel"));
    EXPECT_NE(PopupMessage::_instance, nullptr);
    EXPECT_NE(Find("manager"), nullptr);
    // Showing the sign-in panel must not open a connection yet.
    EXPECT_EQ(game.connectionCount(), 0);
    // The remote configuration arrives on its own time, so its log line is awaited before the link
    // is read.
    ASSERT_TRUE(h.Await([&] { return h.log().Contains("feedBackUrlStr"); }));
    EXPECT_EQ(ConstInfo::feedBackUrlStr.get(), "http://127.0.0.1:1/feedback");
    Shot("roomMenu_signin_wechat_1280x720.png");

    Tap("Canvas/weChatLoginPanel/btnAccount");
    ASSERT_TRUE(Shown("Canvas/loginPanel"));
    Type("Canvas/loginPanel/box/username", "alice");
    // The object's name is spelled with three s, and the path has to match it.
    Type("Canvas/loginPanel/box/passsword", "s3cret");
    Shot("roomMenu_signin_account_1280x720.png");
    Tap("Canvas/loginPanel/box/btnLogin");

    ASSERT_TRUE(game.WaitForLineContaining("\"method\":\"login\""));
    // The login must be the very first line the server gets.
    std::string login = game.Lines().front();
    EXPECT_NE(login.find("\"uname\":\"alice\""), std::string::npos) << login;
    const std::string time = OnlineGameInfo::timestamp.get();
    // The hash is worked out again here: upper-case MD5 over name, timestamp and password joined
    // without separators. The timestamp is read after the login went out, so it is the one that
    // was used.
    EXPECT_NE(login.find("\"pass\":\"" + Md5HexUpper("alice" + time + "s3cret") + "\""), std::string::npos) << login;

    // Signed in: the panels go, the player's texts fill the top bar.
    ASSERT_TRUE(h.Await([&] { return OnlineGameInfo::logined.load() && !Shown("Canvas/loginPanel"); }))
        << h.log().Joined();
    h.Frames(2);
    EXPECT_FALSE(Shown("Canvas/weChatLoginPanel"));
    EXPECT_EQ(TextOf("Canvas/topBar/playerName"), "张三丰");
    EXPECT_EQ(TextOf("Canvas/topBar/playerUid"), "10086");
    EXPECT_EQ(TextOf("Canvas/topBar/cardPill/playerGold"), "28");
    EXPECT_EQ(TextOf("Canvas/topBar/showIP"), "127.0.0.1");
    // No id card: the registration view opens 0.2 s later.
    h.Advance(0.3);
    ASSERT_TRUE(Shown("Canvas/RegPanel"));
    // The registration view is closed before the lobby is photographed and tapped.
    Tap("Canvas/RegPanel/box/btnOk");
    EXPECT_FALSE(Shown("Canvas/RegPanel"));
    Shot("roomMenu_lobby_1280x720.png");

    Tap("Canvas/mainPanel_active/btnCreateRoom");
    ASSERT_TRUE(Shown("Canvas/creatRoomPanel_deactive"));
    Shot("roomMenu_create_1280x720.png");
    // Searched at any depth, so the test does not depend on where in the panel the button sits.
    GameObject* create = Find("Canvas/creatRoomPanel_deactive")->FindDeep("SetBtn");
    ASSERT_NE(create, nullptr);
    ASSERT_TRUE(EventSystem::Get().TapObject(create));
    h.Frames(2);
    ASSERT_TRUE(game.WaitForLineContaining("\"method\":\"createRoom\""));

    // "onRoomJoin" in the lobby loads the table scene.
    ASSERT_TRUE(h.Await([&] { return h.engine().scenes().activeSceneName() == "game"; })) << h.log().Joined();
    EXPECT_EQ(OnlineGameInfo::roomcode.load(), 4321);
    EXPECT_TRUE(OnlineGameInfo::isMaster.load());
    EXPECT_EQ(game.connectionCount(), 1) << "one connection all the way";
    EXPECT_NE(TestLoom::_instance, nullptr) << "the network root survives the scene load";
    h.Frames(3);
    Shot("roomMenu_table_placeholder_1280x720.png");
}

TEST_F(ClientFromNothing, LobbyFitsAFourByThreeScreen) {
    Boot(1024, 768);
    ASSERT_TRUE(h.Await([&] { return TestLoom::_instance && Shown("Canvas/weChatLoginPanel"); }));
    Tap("Canvas/weChatLoginPanel/btnAccount");
    Type("Canvas/loginPanel/box/username", "bob");
    Type("Canvas/loginPanel/box/passsword", "pw");
    Tap("Canvas/loginPanel/box/btnLogin");
    ASSERT_TRUE(h.Await([&] { return OnlineGameInfo::logined.load() && !Shown("Canvas/loginPanel"); }));
    h.Advance(0.3);
    // Closes the registration view, which opens after the sign-in here too.
    Tap("Canvas/RegPanel/box/btnOk");
    Shot("roomMenu_lobby_1024x768.png");
    // Every main and bottom button is on screen and takes its touch.
    for (const char* path :
         {"Canvas/mainPanel_active/btnCreateRoom", "Canvas/mainPanel_active/btnJoinRoom",
          "Canvas/mainPanel_active/btnRecords", "Canvas/mainPanel_active/btnClubs", "Canvas/bottomBar/btnPersonal",
          "Canvas/bottomBar/btnServer", "Canvas/topBar/cardPill/playerGold"}) {
        // The bounds are compared with the screen in pixels: from 0 up to 1024 across and 768
        // down.
        Rect r = WorldBounds(Find(path));
        EXPECT_GE(r.x, 0) << path;
        EXPECT_GE(r.y, 0) << path;
        EXPECT_LE(r.xMax(), 1024) << path;
        EXPECT_LE(r.yMax(), 768) << path;
    }
    Tap("Canvas/mainPanel_active/btnJoinRoom");
    EXPECT_TRUE(Shown("Canvas/joinRoomPanel"));
    Shot("roomMenu_join_1024x768.png");
}

TEST_F(ClientFromNothing, FailedVersionCheckShowsTheAlertAndTheSignInRetries) {
    // Served before Boot(), because loading the scene starts the version check.
    cloud.ServeText("/gameLzMahjong/SetCorpinfo", "", 503);
    Boot(1280, 720);
    // ischecked tells that an answer was handled, not that it was good; a failed check sets it
    // too.
    ASSERT_TRUE(h.Await([] { return VirsionController::ischecked; }));
    h.Frames(3);
    EXPECT_TRUE(Shown("Canvas/panelAlert"));
    EXPECT_TRUE(Shown("Canvas/weChatLoginPanel")) << "the sign-in stays reachable";
    EXPECT_EQ(TestLoom::_instance, nullptr);
    Shot("roomMenu_version_alert_1280x720.png");
    Tap("Canvas/panelAlert/box/btnOk");

    // The server recovers before the sign-in, so the check that the sign-in starts again can pass.
    cloud.ServeText("/gameLzMahjong/SetCorpinfo", "110=110");
    Tap("Canvas/weChatLoginPanel/btnAccount");
    Type("Canvas/loginPanel/box/username", "alice");
    Type("Canvas/loginPanel/box/passsword", "pw");
    Tap("Canvas/loginPanel/box/btnLogin");
    // The version check ran again, the network root came up, and the login went out.
    ASSERT_TRUE(h.Await([&] { return game.CountContaining("\"method\":\"login\"") > 0; })) << h.log().Joined();
    // One request that failed at the start and one made by the sign-in.
    EXPECT_EQ(cloud.RequestsTo("/gameLzMahjong/SetCorpinfo").size(), 2u);
    ASSERT_TRUE(h.Await([&] { return OnlineGameInfo::logined.load(); }));
    EXPECT_FALSE(Shown("Canvas/panelAlert"));
}

TEST_F(ClientFromNothing, ASignInBeforeTheAddressFileComesIsTheOnlyOne) {
    // The address file is slow; the player signs in meanwhile and the sign-in saves the login.
    cloud.Serve("/lanshimj/ip.txt", HttpRoute{200, "127.0.0.1\n", "text/plain", 2000});
    Boot(1280, 720);
    ASSERT_TRUE(h.Await([&] { return TestLoom::_instance && Shown("Canvas/weChatLoginPanel"); }))
        << h.log().Joined();
    Tap("Canvas/weChatLoginPanel/btnAccount");
    Type("Canvas/loginPanel/box/username", "alice");
    Type("Canvas/loginPanel/box/passsword", "pw");
    Tap("Canvas/loginPanel/box/btnLogin");
    ASSERT_TRUE(h.Await([&] { return OnlineGameInfo::logined.load(); })) << h.log().Joined();
    // When the file comes, the saved login is not sent again over a new connection.
    ASSERT_TRUE(h.Await([&] { return h.log().Contains("当前ip："); }, 10.0)) << h.log().Joined();
    h.Frames(3);
    // The sign-in left a saved login behind, and the start-up would send it once the address is
    // known. A second login line, a second connection or a closed first one would mean it did.
    EXPECT_EQ(game.CountContaining("\"method\":\"login\""), 1) << h.log().Joined();
    EXPECT_EQ(game.connectionCount(), 1);
    EXPECT_TRUE(game.IsOpen(0));
}

}  // namespace
}  // namespace mj::test
