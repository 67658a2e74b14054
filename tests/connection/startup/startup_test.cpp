// Cold start over loopback: the address file, the version answer, the start-up objects, the saved login and the remote links; the table scene by screen shape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scenes.h"
#include "connection/signin/cookie_helper.h"
#include "connection/signin/heart_beat.h"
#include "connection/socket/hooks.h"
#include "connection/startup/init_singleton.h"
#include "connection/socket/loom_protect.h"
#include "connection/popups/popup_message.h"
#include "connection/socket/queue_holders.h"
#include "connection/startup/scene_loader.h"
#include "connection/startup/server_list.h"
#include "connection/signin/socket_message_login.h"
#include "connection/socket/test_loom.h"
#include "connection/startup/virsion_controller.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/net/http_client.h"
#include "platform/data/preferences.h"
#include "platform/data/settings.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"
#include "support/game_server.h"
#include "support/harness.h"
#include "support/http_server.h"
#include "support/test_ca.h"

namespace mj::test {
namespace {

// Used for the first version check and for the probe of a picked server, so tests count requests
// to it to tell whether either ran.
constexpr const char* kVersionPath = "/gameLzMahjong/SetCorpinfo";
// Holds the remote links as JSON. It is fetched after the version check has passed.
constexpr const char* kConfigPath = "/lanshimj/LantingConfig.txt";
constexpr const char* kDefaultAddress = "127.0.0.2";  // until the address file replaces it; nothing listens there

// A start scene with what the start-up needs: the version check, the start-up
// component (disabled) with its three templates, and the three panels.
void BuildStartScene() {
    // The templates hang below an inactive object, so their components do not come to life there.
    // TestLoom::_instance stays null until the start-up makes its own copy.
    GameObject* templates = GameObject::Create("templates");
    templates->SetActive(false);
    GameObject* net = GameObject::Create("NetworkRoot", templates);
    net->AddComponent<TestLoom>();
    net->AddComponent<SocketMessageUI>();
    net->AddComponent<SocketMessageLogin>();
    net->AddComponent<SocketMessageChat>();
    net->AddComponent<SocketAudioChatQueue>();
    net->AddComponent<SocketMessagePersonalRoom>();
    net->AddComponent<HeartBeat>();
    net->AddComponent<LoomProtect>();
    GameObject* popup = GameObject::Create("PopupMessage", templates);
    popup->AddComponent<PopupMessage>();
    GameObject* sharing = GameObject::Create("sharing", templates);

    GameObject* singleton = GameObject::Create("singleton");
    auto* init = singleton->AddComponent<InitSingleton>();
    // Disabled until the version check passes; enabling it is what begins the start-up.
    init->SetEnabled(false);
    // The start-up component is given its three templates here, before it is enabled and needs
    // them.
    init->networkRoot = Handle<GameObject>(net);
    init->popup = Handle<GameObject>(popup);
    init->sharing = Handle<GameObject>(sharing);

    // The panels are not handed to the version check, so it depends on these names. Changing one
    // here breaks the link.
    GameObject::Create("updatePanel")->SetActive(false);
    GameObject::Create("panelAlert")->SetActive(false);
    GameObject::Create("LoadPanel");
    // Added last, when the panels and the disabled start-up component already exist for it to
    // find.
    GameObject::Create("VirsionController")->AddComponent<VirsionController>();
}

// Runs the real start-up against two loopback servers: an HTTP server for files and version, and a
// scripted game server for the socket. A test changes what they serve, loads the start scene and
// waits for a log line, a flag or a request.
class StartupTest : public ::testing::Test {
protected:
    StartupTest() {
        Settings::ResetToDefaults();
        Settings::Set("cloud.endpoint", cloud.Url("/"));
        Settings::Set("server.address", kDefaultAddress);
        Settings::Set("server.servletPort", cloud.port());
        Settings::Set("server.socketPort", game.port());
        Settings::Set("ticket.pageUrl", "http://127.0.0.1:1/ticket/?id=");
        // The resets come after the settings, because ConstInfo takes its default address from
        // them.
        ConstInfo::ResetForTests();
        OnlineGameInfo::ResetForTests();
        ConnectionHooks::ResetForTests();
        VirsionController::ResetForTests();
        // The platform and the screen size are process-wide, so each test starts from known
        // values.
        Application::SetPlatform(RuntimePlatform::LinuxPlayer);
        Screen::SetSize(1280, 720);

        cloud.ServeText("/lanshimj/ip.txt", "127.0.0.1\n");
        // The iPhone reads its address from this file of its own.
        cloud.ServeText("/lanshimj/ipios.txt", "127.0.0.1\n");
        cloud.ServeText(kVersionPath, "110=110");
        cloud.ServeText(kConfigPath, R"({"priceAppUrlStr":"http://price/"})");

        auto& scenes = h.engine().scenes();
        scenes.Register("roomMenu", BuildStartScene);
        // Empty scenes, registered so that loading them by name works.
        for (const char* name : {"game", "game_ipad", "playback", "playback_ipad"}) scenes.Register(name, [] {});
    }
    // VersionAnswerChoosesUpdateOrStartUpByPlatform changes the platform, so it is set back for
    // tests outside this fixture.
    ~StartupTest() override { Application::SetPlatform(RuntimePlatform::LinuxPlayer); }

    void Start() { h.engine().scenes().LoadSceneNow("roomMenu"); }

    // A new process: the objects kept across loads go, the static state is reset.
    void ForgetProcess() {
        // Ordinary scene objects are left alone, since the next load of the start scene replaces
        // them. Those kept across loads would survive it, and the start-up would find its network
        // root already there.
        for (GameObject* root : h.engine().Roots()) {
            if (root->keptAcrossLoads()) DestroyImmediate(root);
        }
        h.Frames(1);
        // Clears the mark that the check has run; without this the next Start() would not ask for
        // the address and version again.
        VirsionController::ResetForTests();
        ConstInfo::ResetForTests();
    }

    // Looked up anew on each call, because every load of the start scene makes another component.
    // Null when there is no such object.
    InitSingleton* StartUp() {
        GameObject* o = GameObject::FindInScene("singleton");
        return o ? o->GetComponent<InitSingleton>() : nullptr;
    }
    // Walks the root objects so that inactive panels are found too, as the update and alert panels
    // are at first. Destroyed ones are skipped, which matters after a reload.
    GameObject* Panel(const char* name) {
        for (GameObject* root : h.engine().Roots()) {
            if (root->name() == name && !root->IsDestroyed()) return root;
        }
        return nullptr;
    }
    // Counts from the start of the test. Where a scene is loaded more than once, compare with a
    // count taken before.
    std::size_t Fetches(const std::string& path) const { return cloud.RequestsTo(path).size(); }

    // Until the version answer has been handled and the start-up settled.
    bool AwaitChecked() {
        // The comma expression runs three more frames and yields true. When the wait times out, &&
        // skips the frames and the result is false.
        return h.Await([] { return VirsionController::ischecked; }) && (h.Frames(3), true);
    }
    // Until the remote configuration file has been fetched and handled.
    bool AwaitConfig() {
        // The request alone is not enough, as the server sees it before the client has handled the
        // answer. The log line shows that. A configuration served by a test must therefore contain
        // priceAppUrlStr, or this wait times out.
        return h.Await([&] { return Fetches(kConfigPath) > 0 && h.log().Contains("priceAppUrlStr"); });
    }

    // Destroyed in reverse order: the harness and its client objects go while both servers are
    // still there.
    TestHttpServer cloud;
    ScriptedGameServer game;
    Harness h;
};

TEST_F(StartupTest, AddressFileWithALineBreakStartsUpWithoutASavedLogin) {
    Start();
    ASSERT_TRUE(AwaitChecked()) << h.log().Joined();
    // The line break at the end of the file is cut off.
    EXPECT_EQ(ConstInfo::ip.get(), "127.0.0.1");
    EXPECT_TRUE(h.log().Contains("配置ip：127.0.0.1"));
    EXPECT_TRUE(h.log().Contains("本机版本：110最新版本110"));
    EXPECT_TRUE(h.log().Contains("不需要更新，开始初始化"));
    // Asserted first, because the next line goes through the pointer.
    ASSERT_TRUE(StartUp());
    EXPECT_TRUE(StartUp()->enabled());

    ASSERT_TRUE(AwaitConfig()) << h.log().Joined();
    ASSERT_NE(TestLoom::_instance, nullptr);
    EXPECT_NE(PopupMessage::_instance, nullptr);
    ASSERT_NE(GameObject::FindInScene("manager"), nullptr);
    // Both roots must be kept across loads, or the change to the table scene would take the
    // connection with it.
    EXPECT_TRUE(GameObject::FindInScene("manager")->keptAcrossLoads());
    EXPECT_TRUE(TestLoom::_instance->gameObject()->keptAcrossLoads());
    EXPECT_NE(TestLoom::_instance->pq, nullptr);
    EXPECT_TRUE(h.log().Contains("当前ip：127.0.0.1"));
    EXPECT_TRUE(h.log().Contains("没有cookie，不能自动登陆"));
    EXPECT_EQ(game.connectionCount(), 0) << "nothing connects without a saved login";
    EXPECT_FALSE(Panel("updatePanel")->activeSelf());
    EXPECT_FALSE(Panel("panelAlert")->activeSelf());
    // The address file is read twice: by the version check and by the socket client.
    EXPECT_EQ(Fetches("/lanshimj/ip.txt"), 2u);
    EXPECT_EQ(Fetches(kVersionPath), 1u);
}

// An answer is the newest Android version, "=", then the newest iPhone version. Each is compared
// with the client's own, 110.
struct VersionCase {
    const char* answer;
    RuntimePlatform platform;
    bool update;
};

TEST_F(StartupTest, VersionAnswerChoosesUpdateOrStartUpByPlatform) {
    // With "111=110" an Android client reads 111, which is above its own 110, and has to update,
    // while an iPhone reads 110 and starts up. A lower number such as 109 asks for no update.
    const VersionCase cases[] = {
        {"110=110", RuntimePlatform::Android, false},
        {"111=110", RuntimePlatform::Android, true},
        {"111=110", RuntimePlatform::IPhonePlayer, false},
        {"110=111", RuntimePlatform::IPhonePlayer, true},
        {"110=111", RuntimePlatform::Android, false},
        {"110=111", RuntimePlatform::OSXEditor, false},  // the second entry is the iPhone's alone
        {"109=109:115=115", RuntimePlatform::Android, false},  // only the first piece counts
        {"=111==110", RuntimePlatform::Android, true},        // empty pieces dropped
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + " " + RuntimePlatformName(c.platform));
        // Every case needs a fresh process: a check that already ran would not run again, and a
        // network root from the case before would spoil the last two checks.
        ForgetProcess();
        Application::SetPlatform(c.platform);
        cloud.ServeText(kVersionPath, c.answer);
        // Taken before the start, since the count runs on over all cases.
        std::size_t iosFetches = Fetches("/lanshimj/ipios.txt");
        Start();
        ASSERT_TRUE(AwaitChecked()) << h.log().Joined();
        EXPECT_EQ(Panel("updatePanel")->activeSelf(), c.update);
        // Exactly one of the two happens: the update panel opens or the start-up component is
        // enabled.
        EXPECT_EQ(StartUp()->enabled(), !c.update);
        EXPECT_EQ(h.log().Contains("需要更新，打开下载面板"), c.update);
        if (c.platform == RuntimePlatform::IPhonePlayer) {
            EXPECT_GT(Fetches("/lanshimj/ipios.txt"), iosFetches);
        }
        // Otherwise the "update due" line of this case would still be found in the next one.
        h.log().Clear();
        // Gives an enabled start-up component time to make its objects; with an update due they
        // must still be absent after that.
        h.Frames(10);
        EXPECT_EQ(TestLoom::_instance == nullptr, c.update);
        EXPECT_EQ(PopupMessage::_instance == nullptr, c.update);
    }
}

TEST_F(StartupTest, UpdateDueLeavesTheProcessWithoutNetworkRoot) {
    // SaveCookie() is given the name alone, so the hash and the timestamp have to be set before it
    // is called.
    OnlineGameInfo::finalstr = std::string("0123456789ABCDEF0123456789ABCDEF");
    OnlineGameInfo::timestamp = std::string("1500000000");
    CookieHelper::SaveCookie("alice");
    Application::SetPlatform(RuntimePlatform::Android);
    cloud.ServeText(kVersionPath, "111=110");
    Start();
    ASSERT_TRUE(AwaitChecked());
    // Two seconds in which the saved login would have gone out, had the start-up begun.
    h.Advance(2.0);
    EXPECT_TRUE(Panel("updatePanel")->activeSelf());
    EXPECT_EQ(TestLoom::_instance, nullptr);
    // Even with a saved login, an update that is due keeps the client from connecting.
    EXPECT_EQ(game.connectionCount(), 0);
    EXPECT_EQ(Fetches(kConfigPath), 0u);
}

TEST_F(StartupTest, FailedVersionAnswerShowsTheAlertAndTheNextSignInChecksAgain) {
    // The status decides, not the text: any answer with 503 counts as a failed check.
    cloud.ServeText(kVersionPath, "down for maintenance", 503);
    Start();
    ASSERT_TRUE(AwaitChecked());
    EXPECT_TRUE(h.log().Contains("版本信息下载失败"));
    EXPECT_TRUE(Panel("panelAlert")->activeSelf());
    EXPECT_FALSE(StartUp()->enabled());
    h.Advance(1.0);
    EXPECT_EQ(TestLoom::_instance, nullptr);
    EXPECT_EQ(game.connectionCount(), 0);

    // A sign-in attempt while the server is still down: the check runs and fails again.
    int continued = 0;
    // The sign-in reaches the version check through this hook. It returns true when it has started
    // a check, and calls the function it was given once that check has passed.
    ASSERT_TRUE(ConnectionHooks::rerunVersionCheck.IsSet());
    EXPECT_TRUE(ConnectionHooks::rerunVersionCheck([&] { ++continued; }));
    // Both conditions are needed: the count alone is already 2 while the answer is on its way, and
    // the failure alone could still be the first one.
    ASSERT_TRUE(h.Await([&] { return Fetches(kVersionPath) == 2 && VirsionController::failed(); }));
    h.Frames(3);
    EXPECT_TRUE(Panel("panelAlert")->activeSelf());
    // After a failed check the sign-in must not go on.
    EXPECT_EQ(continued, 0);

    // The server is back: the next attempt starts up, then the sign-in goes on.
    cloud.ServeText(kVersionPath, "110=110");
    EXPECT_TRUE(ConnectionHooks::rerunVersionCheck([&] { ++continued; }));
    ASSERT_TRUE(h.Await([&] { return continued > 0; })) << h.log().Joined();
    // Both attempts add to the same counter, so 1 also shows that the function from the failed
    // attempt was dropped and not called late.
    EXPECT_EQ(continued, 1);
    EXPECT_NE(TestLoom::_instance, nullptr);
    EXPECT_FALSE(Panel("panelAlert")->activeSelf());
    EXPECT_TRUE(StartUp()->enabled());
    // Returning false leaves it to the caller to go on with the sign-in.
    EXPECT_FALSE(ConnectionHooks::rerunVersionCheck([&] { ++continued; })) << "no rerun once the check passed";
    h.Frames(5);
    // The function passed to the refused call was not kept either.
    EXPECT_EQ(continued, 1);
}

TEST_F(StartupTest, FailureSurvivesAReloadOfTheStartScene) {
    cloud.ServeText(kVersionPath, "", 500);
    Start();
    ASSERT_TRUE(AwaitChecked());
    // The failure is remembered outside the scene, so the alert comes up again in a scene whose
    // panels are all new.
    Start();  // e.g. after a sign-out
    h.Frames(3);
    EXPECT_TRUE(Panel("panelAlert")->activeSelf());
    cloud.ServeText(kVersionPath, "110=110");
    bool continued = false;
    // After the reload the hook has to work with the new scene's objects; the old ones are gone.
    EXPECT_TRUE(ConnectionHooks::rerunVersionCheck([&] { continued = true; }));
    ASSERT_TRUE(h.Await([&] { return continued; }));
    EXPECT_NE(TestLoom::_instance, nullptr);
}

TEST_F(StartupTest, SavedLoginGoesOutBeforeTheRemoteConfigurationIsFetched) {
    OnlineGameInfo::finalstr = std::string("0123456789ABCDEF0123456789ABCDEF");
    OnlineGameInfo::timestamp = std::string("1500000000");
    CookieHelper::SaveCookie("alice");
    Start();
    // Filled in by the wait below at the first look that finds the configuration request.
    bool loginLoggedFirst = false;
    // The log is examined at the moment the request is first seen. Looking after the wait would
    // prove nothing about the order, since both lines could be there by then.
    ASSERT_TRUE(h.Await([&] {
        if (Fetches(kConfigPath) == 0) return false;
        loginLoggedFirst = h.log().Contains("login:");
        return true;
    })) << h.log().Joined();
    EXPECT_TRUE(loginLoggedFirst) << "the login was sent before the configuration request";
    EXPECT_TRUE(h.log().Contains("第一次载入具有cookie，开始连接登陆"));
    ASSERT_TRUE(game.WaitForLines(1));
    // The saved hash and timestamp go out unchanged and the version is the client's own 110, so no
    // password is needed for this login.
    std::string first = game.Lines().front();
    EXPECT_NE(first.find("\"method\":\"login\""), std::string::npos) << first;
    EXPECT_NE(first.find("\"uname\":\"alice\""), std::string::npos);
    EXPECT_NE(first.find("\"pass\":\"0123456789ABCDEF0123456789ABCDEF\""), std::string::npos);
    EXPECT_NE(first.find("\"timestamp\":\"1500000000\""), std::string::npos);
    EXPECT_NE(first.find("\"ver\":\"110\""), std::string::npos);
    // One login over one connection: the start-up does not connect a second time.
    EXPECT_EQ(game.connectionCount(), 1);
    // The connection used the address of the socket client's own fetch.
    EXPECT_TRUE(h.log().Contains("连接ip127.0.0.1"));
    // The hash is enough to sign in, so no log line may contain it.
    for (const std::string& line : h.log().Lines()) {
        EXPECT_EQ(line.find("0123456789ABCDEF0123456789ABCDEF"), std::string::npos) << "hash in the log: " << line;
    }
}

TEST_F(StartupTest, RemoteLinksAreReadAndTrimmed) {
    // The doubled backslashes leave \t, \n and \r as JSON escapes. They turn into real white space
    // when the text is parsed, and so the trimming must come after the parsing.
    cloud.ServeText(kConfigPath, "{\"priceAppUrlStr\":\" http://price/ \",\"buyTicketUrlStr\":\"\\thttp://buy/\\n\","
                                 "\"newGameAppUrlStr\":\"http://new/\",\"feedBackUrlStr\":\"http://feedback/\\r\\n\","
                                 "\"verifyTicketUrlStr\":\"http://verify/\",\"needTruenameUrlStr\":\"  http://truename/\","
                                 "\"downAppUrlStr\":\"http://down/  \"}");
    Start();
    ASSERT_TRUE(AwaitConfig());
    h.Frames(2);
    EXPECT_EQ(ConstInfo::priceAppUrlStr.get(), "http://price/");
    EXPECT_EQ(ConstInfo::buyTicketUrlStr.get(), "http://buy/");
    EXPECT_EQ(ConstInfo::newGameAppUrlStr.get(), "http://new/");
    EXPECT_EQ(ConstInfo::feedBackUrlStr.get(), "http://feedback/");
    EXPECT_EQ(ConstInfo::verifyTicketUrlStr.get(), "http://verify/");
    EXPECT_EQ(ConstInfo::needTruenameUrlStr.get(), "http://truename/");
    EXPECT_EQ(ConstInfo::downAppUrlStr.get(), "http://down/");
    // This link does not come from the file; it keeps the ticket.pageUrl setting.
    EXPECT_EQ(ConstInfo::wxTicketUrlStr.get(), "http://127.0.0.1:1/ticket/?id=");
}

TEST(RemoteConfig, MissingKeysAreSkippedAndTheRestRead) {
    // No fixture here, so the test clears the shared links itself, before and after.
    ConstInfo::ResetForTests();
    // The number 3 is not a text, so feedBackUrlStr is skipped like a missing key. Reading goes on
    // to downAppUrlStr, and the result is still true.
    EXPECT_TRUE(ReadRemoteConfig(R"({"priceAppUrlStr":"a","feedBackUrlStr":3,"downAppUrlStr":" d "})"));
    EXPECT_EQ(ConstInfo::priceAppUrlStr.get(), "a");
    EXPECT_EQ(ConstInfo::feedBackUrlStr.get(), "");
    EXPECT_EQ(ConstInfo::downAppUrlStr.get(), "d");
    // Valid JSON that is not an object is refused, just like text that is no JSON at all.
    EXPECT_FALSE(ReadRemoteConfig("[1,2]"));
    EXPECT_FALSE(ReadRemoteConfig("not json"));
    // A refused text leaves the links read earlier as they were.
    EXPECT_EQ(ConstInfo::priceAppUrlStr.get(), "a");
    ConstInfo::ResetForTests();
}

TEST_F(StartupTest, UnreachableConfigurationLeavesTheLinksUnset) {
    cloud.ServeText(kConfigPath, "gone", 404);
    Start();
    // AwaitConfig() cannot serve here, because the line it waits for comes only with a
    // configuration that was read.
    ASSERT_TRUE(h.Await([&] { return h.log().Contains("remote configuration not read"); }));
    EXPECT_EQ(ConstInfo::priceAppUrlStr.get(), "");
    // The start-up does not depend on the configuration: the network root is there without it.
    EXPECT_NE(TestLoom::_instance, nullptr);
}

TEST_F(StartupTest, SecondLoadOfTheStartSceneFetchesNothingAgain) {
    Start();
    ASSERT_TRUE(AwaitConfig());
    TestLoom* loom = TestLoom::_instance;
    PopupMessage* popup = PopupMessage::_instance;
    // Counts requests to all paths, so a repeated fetch of any file would show.
    std::size_t requests = cloud.Requests().size();

    Start();
    h.Advance(1.0);
    EXPECT_EQ(cloud.Requests().size(), requests);
    // The component of the newly loaded scene stays disabled, as the start-up was already done in
    // this process.
    EXPECT_FALSE(StartUp()->enabled());
    EXPECT_EQ(TestLoom::_instance, loom) << "the network root survives and is not made again";
    EXPECT_EQ(PopupMessage::_instance, popup);
    int managers = 0;
    // Each comparison adds 0 or 1, so the sum is the number of roots with this name.
    for (GameObject* root : h.engine().Roots()) managers += root->name() == "manager";
    EXPECT_EQ(managers, 1);
}

TEST_F(StartupTest, PickedServerIsProbedOnReloadAndForgottenWhenSilent) {
    Start();
    ASSERT_TRUE(AwaitConfig());
    TestLoom* loom = TestLoom::_instance;

    // A picked server that answers: the start-up component runs again, nothing new is made.
    ConstInfo::selip = std::string("127.0.0.1");
    std::size_t probes = Fetches(kVersionPath);
    Start();
    // The component is looked up at each step, since the load replaces the one from before.
    ASSERT_TRUE(h.Await([&] { return StartUp() && StartUp()->enabled(); }));
    h.Frames(2);
    // One request more: the probe of the picked server.
    EXPECT_EQ(Fetches(kVersionPath), probes + 1);
    EXPECT_FALSE(Panel("LoadPanel")->activeSelf());
    EXPECT_EQ(TestLoom::_instance, loom);
    EXPECT_EQ(Fetches("/lanshimj/ip.txt"), 2u) << "the address file is not fetched again";

    // A picked server that does not answer: forgotten, and the check is not repeated.
    ConstInfo::selip = std::string("127.0.0.2");
    Start();
    // An emptied selip marks the end of the probe that got no answer.
    ASSERT_TRUE(h.Await([] { return ConstInfo::selip.get().empty(); }));
    h.Frames(3);
    EXPECT_FALSE(StartUp()->enabled());
    EXPECT_EQ(Fetches(kVersionPath), probes + 1);
}

TEST_F(StartupTest, AddressFileThatIsNoIPv4AddressKeepsTheDefault) {
    // A host name, an address with a path, an empty file, a part above 255 and two addresses on
    // one line. The whole text has to be one address; a good beginning is not enough.
    for (const char* body : {"evil.example.com\n", "127.0.0.1/x?y=", "", "300.1.1.1", "127.0.0.1 10.0.0.1"}) {
        SCOPED_TRACE(body);
        // Brings back the default address and lets the check run again for each text.
        ForgetProcess();
        cloud.ServeText("/lanshimj/ip.txt", body);
        Start();
        ASSERT_TRUE(AwaitChecked());
        EXPECT_EQ(ConstInfo::ip.get(), kDefaultAddress);
        EXPECT_TRUE(h.log().Contains("server address file: not a numeric IPv4 address"));
        EXPECT_TRUE(h.log().Contains("版本信息下载失败")) << "the version is asked of the kept address";
        // The next text has to produce both log lines itself.
        h.log().Clear();
    }
}

TEST_F(StartupTest, AddressFileOverHttpsIsTakenOnlyFromATrustedServer) {
    TestCa ca;
    for (bool trusted : {true, false}) {
        SCOPED_TRACE(trusted ? "trusted" : "untrusted");
        // The second argument is true for the server the client must refuse.
        auto https = TestHttpServer::Https(ca, !trusted);
        https->ServeText("/lanshimj/ip.txt", " 127.0.0.1 \r\n");
        Settings::Set("cloud.endpoint", https->Url("/"));
        // The same authority is set in both rounds, so the outcome depends on the server and not
        // on the client's settings.
        HttpClient::SetDefaultCaFile(ca.caFile());
        // Puts the default address back, so the second round cannot pass or fail on what the first
        // one stored.
        ConstInfo::ResetForTests();
        VirsionController vc;
        // Called on a controller without a scene. The result can be read on return, so there is no
        // waiting here.
        vc.HTTPSGet(ConstInfo::ipUrl());
        // The authority file is process-wide and has to be cleared for later requests.
        HttpClient::SetDefaultCaFile("");
        EXPECT_EQ(ConstInfo::ip.get(), trusted ? "127.0.0.1" : kDefaultAddress);
        // Despite its name the flag is true when the address was taken, and stays false when the
        // server was refused.
        EXPECT_EQ(vc._timeIsOut, trusted);
    }
}

TEST(VersionAnswerText, IsCutAtColonsThenAtEquals) {
    struct Row {
        const char* text;
        // An empty optional means there was no usable number, which is different from version 0.
        std::optional<int> android, iphone;
    };
    // "::112=113:1=1" loses its empty pieces and is read from the first one left, 112=113. The two
    // numbers are read independently: "x=110" has no Android version but still gives 110 for the
    // iPhone.
    const Row rows[] = {
        {"110=110", 110, 110},     {"111=110\n", 111, 110}, {"::112=113:1=1", 112, 113},
        {"110", 110, std::nullopt}, {"", std::nullopt, std::nullopt}, {"x=110", std::nullopt, 110},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        VersionAnswer a = ParseVersionAnswer(r.text);
        EXPECT_EQ(a.android, r.android);
        EXPECT_EQ(a.iphone, r.iphone);
    }
}

TEST(AndroidVersion, IsTheNumberAfterOSBeforeTheSlash) {
    // The 9 stands between "OS" and the first slash; the later slash in the build name plays no
    // part.
    EXPECT_EQ(VirsionController::ParseAndroidVersion(" Android OS 9 / API-28 (PPR1/123) "), 9);
    EXPECT_EQ(VirsionController::ParseAndroidVersion("Android OS 13 / API-33"), 13);
    // Without the expected words there is no number, even though the text contains digits.
    EXPECT_EQ(VirsionController::ParseAndroidVersion("Linux 6.1.0"), std::nullopt);
}

// ---- screen shapes ----

TEST(SceneShape, TableAndReplayScenesFollowTheScreenShape) {
    struct Row {
        int w, h;
        const char* game;
        const char* playback;
    };
    // The width is divided by the height and rounded to three places. 1024 / 768 gives 1.333 and
    // takes the iPad scenes; 1334 / 1000 gives 1.334 and takes the wide ones, so the limit lies
    // between the two.
    const Row rows[] = {{1024, 768, "game_ipad", "playback_ipad"},
                        {1920, 1080, "game", "playback"},
                        {1334, 1000, "game", "playback"},
                        {1333, 1000, "game_ipad", "playback_ipad"},
                        {2048, 1536, "game_ipad", "playback_ipad"},
                        {2732, 2048, "game", "playback"}};  // 1.33398 rounds to 1.334
    Harness h;
    auto& scenes = h.engine().scenes();
    // Empty scenes are enough, as only the chosen name is checked.
    for (const char* name : {"roomMenu", "game", "game_ipad", "playback", "playback_ipad"}) scenes.Register(name, [] {});
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.w) + "x" + std::to_string(r.h));
        Screen::SetSize(r.w, r.h);
        SceneLoader::LoadGameScene();
        // The load takes effect with a frame, so the active scene is read after it.
        h.Frames(1);
        EXPECT_EQ(scenes.activeSceneName(), r.game);
        SceneLoader::LoadPlayBack();
        h.Frames(1);
        EXPECT_EQ(scenes.activeSceneName(), r.playback);
        // The lobby has one scene for all shapes. Returning to it also makes sure the next row has
        // to load its table scene anew.
        SceneLoader::LoadLobby();
        h.Frames(1);
        EXPECT_EQ(scenes.activeSceneName(), "roomMenu");
    }
    // The size is process-wide; later tests expect the usual one.
    Screen::SetSize(1280, 720);
}

TEST(SceneLoading, TheLoadingPanelShowsUntilTheNewSceneHasStarted) {
    Harness h;
    // 1280 / 720 is about 1.778, so the wide scenes "game" and "playback" are loaded.
    Screen::SetSize(1280, 720);
    // The client's real scenes are needed, because hiding the panel is done by the new scene
    // itself.
    RegisterClientScenes(h.engine().scenes());
    GameObject* popupObject = GameObject::Create("PopupMessage");
    auto* popup = popupObject->AddComponent<PopupMessage>();
    // The popup has to outlive the loads, or the pointer used in the checks below would be left
    // without its object.
    popupObject->DontDestroyOnLoad();
    h.Frames(1);
    SceneLoader::LoadGameScene();
    // Checked before any frame has run: the call itself shows the panel.
    EXPECT_TRUE(popup->loadingPanelShown);
    h.Frames(3);
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "game");
    EXPECT_FALSE(popup->loadingPanelShown) << "the table scene hides it when it starts";
    SceneLoader::LoadPlayBack();
    // The panel was hidden before this call, so the replay scene shows and hides it on its own.
    EXPECT_TRUE(popup->loadingPanelShown);
    h.Frames(3);
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "playback");
    EXPECT_FALSE(popup->loadingPanelShown);
}

}  // namespace
}  // namespace mj::test
