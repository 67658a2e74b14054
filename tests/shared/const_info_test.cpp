// Tests of the configuration record's URL builders and defaults, and of the signed-in state record.
#include "shared/const_info.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "platform/core/application.h"
#include "platform/data/settings.h"
#include "platform/data/texture.h"
#include "shared/online_game_info.h"

namespace mj {
namespace {

// ConstInfo and OnlineGameInfo are static records filled from Settings, so each test starts by
// rebuilding them from known settings and ends by putting them back for whatever runs next in the
// process.
class ConstInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::ResetToDefaults();
        // The address must be in the settings before ConstInfo is reset, as the reset reads it and
        // builds the fixed links from it.
        Settings::Set("server.address", "10.0.0.1");
        ConstInfo::ResetForTests();
        OnlineGameInfo::ResetForTests();
    }
    void TearDown() override {
        // The platform is global too and is changed by the cloud file test. The settings are
        // restored before the records, which take their values from them.
        Application::SetPlatform(RuntimePlatform::LinuxPlayer);
        Settings::ResetToDefaults();
        ConstInfo::ResetForTests();
        OnlineGameInfo::ResetForTests();
    }
};

// `build` is a function and not a finished string, so a table made once gives the URL that is
// valid at the moment of the call, for instance after a change of address.
struct BuilderCase {
    const char* name;
    std::function<std::string()> build;
    const char* path;  // after "http://<ip>:5080/gameLzMahjong/"
};

// uid 77, agentid 5.
std::vector<BuilderCase> Builders() {
    // Paths ending in "=" leave the value to the caller, who appends it; the ones with 77 or 5
    // take it from the signed-in state. GetRoomPlayersServlet is listed twice because it has an
    // int and a text overload, which must give the same form of URL.
    return {
        {"writeLogUrl", [] { return ConstInfo::writeLogUrl(); }, "log.txt"},
        {"getPicUrl", [] { return ConstInfo::getPicUrl("actimg/sm.jpg"); }, "actimg/sm.jpg"},
        {"uploadTalkUrl", [] { return ConstInfo::uploadTalkUrl(); }, "UploadMp3"},
        {"downloadTalkUrl", [] { return ConstInfo::downloadTalkUrl(); }, "mp3/"},
        {"virsionUrl", [] { return ConstInfo::virsionUrl(); }, "SetCorpinfo?g=80"},
        {"trueNameUrl", [] { return ConstInfo::trueNameUrl(); }, "TrueNameServlet"},
        {"zxAccountUrl", [] { return ConstInfo::zxAccountUrl(); }, "ZxAccountServlet"},
        {"verifyTrueNameUrl", [] { return ConstInfo::verifyTrueNameUrl(); }, "VerifyTrueNameServlet?u="},
        {"getTrueNameUrl", [] { return ConstInfo::getTrueNameUrl(); }, "GetTruenameInfoServlet?id="},
        {"historyUrl", [] { return ConstInfo::historyUrl(); }, "GetPlayerHistorySevlet?id="},
        {"resetagentUrl", [] { return ConstInfo::resetagentUrl(); }, "setAgentServlet?pid="},
        {"zhanjiUrl", [] { return ConstInfo::zhanjiUrl(); }, "GetCircleHistoryServlet?id="},
        {"zhanjiDetailUrl", [] { return ConstInfo::zhanjiDetailUrl(); }, "GetCircleDetailServlet"},
        {"getAgent", [] { return ConstInfo::getAgent(); }, "getAgentServlet?id="},
        {"uploadClientLog", [] { return ConstInfo::uploadClientLog(); }, "UploadClientLog"},
        {"GetMyRoomsServlet", [] { return ConstInfo::GetMyRoomsServlet(); }, "GetMyRoomsServlet?id=77"},
        {"GetAARoomsServlet", [] { return ConstInfo::GetAARoomsServlet(); }, "GetAARoomServlet"},
        {"GetRoomPlayersServlet(int)", [] { return ConstInfo::GetRoomPlayersServlet(123456); },
         "GetRoomPlayersServlet?r=123456"},
        {"GetRoomPlayersServlet(text)", [] { return ConstInfo::GetRoomPlayersServlet("654321"); },
         "GetRoomPlayersServlet?r=654321"},
        {"GetMyUsersServlet", [] { return ConstInfo::GetMyUsersServlet(); }, "GetMyUsersServlet?id=5"},
        {"GetDkRoomResultServlet", [] { return ConstInfo::GetDkRoomResultServlet(); }, "GetDkRoomResultServlet?id=77"},
        {"GetRankServlet", [] { return ConstInfo::GetRankServlet(); }, "GetRankServlet?id=5&way=1"},
        {"QueWawngBangData", [] { return ConstInfo::QueWawngBangData(); }, "GetRankServlet?id="},
        {"QRImgDownload", [] { return ConstInfo::QRImgDownload(); }, "GetQrImageServlet?id="},
        {"upImgDownload", [] { return ConstInfo::upImgDownload(); }, "upImg/qr77.png"},
        {"quitUrl", [] { return ConstInfo::quitUrl(); }, "UserReleaseRoomServlet?rid="},
        {"historyGameBoard", [] { return ConstInfo::historyGameBoard(); }, "GetPlayerBoardSevlet?game="},
        {"historyGameUrl", [] { return ConstInfo::historyGameUrl(); }, "GetPlayerDetailSevlet?game="},
        {"historyGameLog", [] { return ConstInfo::historyGameLog(); }, "mylog/"},
    };
}

TEST_F(ConstInfoTest, EveryBuilderIsTheBasePlusItsPath) {
    // Set before the loop, since the expected paths contain these numbers: 77 in
    // GetMyRoomsServlet?id=77, 5 in GetRankServlet?id=5&way=1.
    OnlineGameInfo::uid = 77;
    OnlineGameInfo::agentid = 5;
    for (const auto& c : Builders()) {
        EXPECT_EQ(c.build(), std::string("http://10.0.0.1:5080/gameLzMahjong/") + c.path) << c.name;
    }
}

TEST_F(ConstInfoTest, BuildersFollowTheCurrentAddressButTheFixedLinksDoNot) {
    OnlineGameInfo::uid = 77;
    OnlineGameInfo::agentid = 5;
    // Assigned directly, without a reset. The builders read the address at each call and follow
    // it, whereas the three links checked below are strings stored at the reset and keep 10.0.0.1.
    ConstInfo::ip = "192.168.1.9";  // a server change
    for (const auto& c : Builders()) {
        EXPECT_EQ(c.build(), std::string("http://192.168.1.9:5080/gameLzMahjong/") + c.path) << c.name;
    }
    EXPECT_EQ(ConstInfo::noticeUrl.get(), "http://10.0.0.1:5080/gameLzMahjong/notice.txt");
    EXPECT_EQ(ConstInfo::cpUrl.get(), "http://10.0.0.1:5080/gameLzMahjong/cp.txt");
    EXPECT_EQ(ConstInfo::activity.get(), "http://10.0.0.1:5080/gameLzMahjong/awardimg/activity.jpg");

    // Start-up running again (a second scene load) keeps the chosen server.
    ConstInfo::Init();
    EXPECT_EQ(ConstInfo::ip.get(), "192.168.1.9");
}

TEST_F(ConstInfoTest, BeforeSignInUrlsCarryMinusOneAndAnEmptyToken) {
    EXPECT_EQ(OnlineGameInfo::uid.load(), -1);
    EXPECT_TRUE(OnlineGameInfo::token.empty());
    // As the record list builds its query.
    std::string url = ConstInfo::zhanjiUrl() + std::to_string(OnlineGameInfo::uid) + "&tk=" + OnlineGameInfo::token.get();
    EXPECT_EQ(url, "http://10.0.0.1:5080/gameLzMahjong/GetCircleHistoryServlet?id=-1&tk=");
    EXPECT_EQ(ConstInfo::GetMyRoomsServlet() + "&c=0", "http://10.0.0.1:5080/gameLzMahjong/GetMyRoomsServlet?id=-1&c=0");
    // The forced-leave query with its fixed value.
    std::string quit = ConstInfo::quitUrl() + std::to_string(OnlineGameInfo::roomcode) + "&t=" + ConstInfo::quitValue() +
                       "&id=" + std::to_string(OnlineGameInfo::uid) + "&tk=" + OnlineGameInfo::token.get();
    EXPECT_EQ(quit, "http://10.0.0.1:5080/gameLzMahjong/UserReleaseRoomServlet?rid=0&t=0000&id=-1&tk=");
}

TEST_F(ConstInfoTest, PortsComeFromTheSettings) {
    // These are the defaults, as SetUp sets nothing but the address.
    EXPECT_EQ(ConstInfo::port.load(), 9118);
    EXPECT_EQ(ConstInfo::servletPort.load(), 5080);
    Settings::Set("server.socketPort", 40001);
    Settings::Set("server.servletPort", 40002);
    // New port settings have no effect until the reset. After it they reach both the builders and
    // the stored links, while the address set in SetUp stays.
    ConstInfo::ResetForTests();
    EXPECT_EQ(ConstInfo::port.load(), 40001);
    EXPECT_EQ(ConstInfo::virsionUrl(), "http://10.0.0.1:40002/gameLzMahjong/SetCorpinfo?g=80");
    EXPECT_EQ(ConstInfo::noticeUrl.get(), "http://10.0.0.1:40002/gameLzMahjong/notice.txt");
    // Pins the client's version number and frame rate. Both are independent of the settings, so a
    // change to either has to be made here too.
    EXPECT_EQ(ConstInfo::currentVirsion, 110);
    EXPECT_EQ(ConstInfo::targetFrame, 21);
}

TEST_F(ConstInfoTest, InitTakesTheSettingsOnce) {
    // ResetForTests counts as the first touch; later settings wait for the next reset.
    Settings::Set("server.address", "10.7.7.7");
    ConstInfo::Init();
    EXPECT_EQ(ConstInfo::ip.get(), "10.0.0.1");
    // The reset makes the settings count again: the address written before Init was ignored until
    // now and is taken here.
    ConstInfo::ResetForTests();
    EXPECT_EQ(ConstInfo::ip.get(), "10.7.7.7");
}

TEST_F(ConstInfoTest, CreditUrlsAreBuiltFromTheCreditSettings) {
    // The credit service has an address of its own, so it has to be in the settings before the
    // reset that builds its URLs.
    Settings::Set("credit.address", "10.9.9.9");
    ConstInfo::ResetForTests();
    EXPECT_EQ(ConstInfo::ethip.get(), "10.9.9.9");
    // The credit port is kept as text, unlike the socket and servlet ports, which are numbers.
    EXPECT_EQ(ConstInfo::ethport.get(), "3100");
    EXPECT_EQ(ConstInfo::ethqueryurl.get(), "http://10.9.9.9:3100/credit/query?userId=");
    EXPECT_EQ(ConstInfo::ethhistoryurl.get(), "http://10.9.9.9:3100/credit/history?userId=");
    EXPECT_EQ(ConstInfo::ethstateurl.get(), "http://10.9.9.9:3100/credit/state");
    // Moving the game server must leave the credit URLs alone, as they depend on ethip and not on
    // ip.
    ConstInfo::ip = "10.0.0.2";
    EXPECT_EQ(ConstInfo::ethqueryurl.get(), "http://10.9.9.9:3100/credit/query?userId=");
}

TEST_F(ConstInfoTest, CloudFilesByPlatform) {
    // The join has to put in exactly one "/", so that "bucket" and "lanshimj/ip.txt" become
    // "bucket/lanshimj/ip.txt".
    Settings::Set("cloud.endpoint", "https://cloud.test/bucket");  // no final "/"
    ConstInfo::ResetForTests();
    // Two platforms get ipios.txt, the iPhone and the editor on a Mac. The Mac player does not: it
    // gets ip.txt like the rest of the table.
    const std::pair<RuntimePlatform, const char*> cases[] = {
        {RuntimePlatform::IPhonePlayer, "https://cloud.test/bucket/lanshimj/ipios.txt"},
        {RuntimePlatform::OSXEditor, "https://cloud.test/bucket/lanshimj/ipios.txt"},
        {RuntimePlatform::Android, "https://cloud.test/bucket/lanshimj/ip.txt"},
        {RuntimePlatform::OSXPlayer, "https://cloud.test/bucket/lanshimj/ip.txt"},
        {RuntimePlatform::WindowsPlayer, "https://cloud.test/bucket/lanshimj/ip.txt"},
        {RuntimePlatform::LinuxPlayer, "https://cloud.test/bucket/lanshimj/ip.txt"},
    };
    for (auto [platform, expected] : cases) {
        // The platform changes after the reset, so ipUrl has to choose the file at each call; a
        // string stored at the reset would give the same name for all six.
        Application::SetPlatform(platform);
        EXPECT_EQ(ConstInfo::ipUrl(), expected) << RuntimePlatformName(platform);
    }
    EXPECT_EQ(ConstInfo::serverUrl.get(), "https://cloud.test/bucket/lanshimj/serverlist.txt");
    EXPECT_EQ(ConstInfo::cloudUrl("lanshimj/LantingConfig.txt"), "https://cloud.test/bucket/lanshimj/LantingConfig.txt");
}

TEST_F(ConstInfoTest, TicketPages) {
    Settings::Set("ticket.buyPageUrl", "https://shop.test/buyTicket.jsp?id=");
    // No reset lies between the setting and this call, so the page address is read from the
    // settings when asked for. The caller appends the id, here 42.
    EXPECT_EQ(ConstInfo::buyTicketWxUrl() + std::to_string(42), "https://shop.test/buyTicket.jsp?id=42");
    EXPECT_TRUE(ConstInfo::wxTicketUrlStr.empty());
}

TEST_F(ConstInfoTest, RemoteLinksStartEmptyAndResetClearsThem) {
    EXPECT_TRUE(ConstInfo::downAppUrlStr.empty());
    // Every field gets a value other than its default, so that the checks after the reset cannot
    // pass by accident. The two URL functions return what was stored, without adding a base or a
    // path.
    ConstInfo::downAppUrlStr = "https://down.test/";
    ConstInfo::newGameAppUrlStr = "https://new.test/";
    ConstInfo::writeLog = true;
    ConstInfo::weixinLogin = false;
    ConstInfo::selip = "10.5.5.5";
    EXPECT_EQ(ConstInfo::downAppUrl(), "https://down.test/");
    EXPECT_EQ(ConstInfo::newversionGameAppUrl(), "https://new.test/");
    ConstInfo::ResetForTests();
    EXPECT_EQ(ConstInfo::downAppUrl(), "");
    EXPECT_EQ(ConstInfo::newversionGameAppUrl(), "");
    EXPECT_FALSE(ConstInfo::writeLog);
    // True is the default for this flag, unlike writeLog, so a reset that just cleared everything
    // to false would fail here.
    EXPECT_TRUE(ConstInfo::weixinLogin);
    EXPECT_TRUE(ConstInfo::selip.empty());
}

TEST_F(ConstInfoTest, PictureCacheNeverReplacesAnEntry) {
    // Two different sprites, so that the lookup after the second Add shows which of them the cache
    // holds.
    auto first = Sprite::FromTexture("guide", std::make_shared<Texture>(2, 2));
    auto second = Sprite::FromTexture("guide2", std::make_shared<Texture>(4, 4));
    EXPECT_EQ(ConstInfo::dictAB.Get("guide"), nullptr);
    EXPECT_TRUE(ConstInfo::dictAB.Add("guide", first));
    // A taken key is refused with false and the first sprite stays, so code that already got it
    // goes on sharing the cached one. Replacing a picture takes a reset, which empties the cache.
    EXPECT_FALSE(ConstInfo::dictAB.Add("guide", second));
    EXPECT_EQ(ConstInfo::dictAB.Get("guide"), first);
    EXPECT_TRUE(ConstInfo::dictAB.Contains("guide"));
    EXPECT_EQ(ConstInfo::dictAB.size(), 1u);
    ConstInfo::ResetForTests();
    EXPECT_FALSE(ConstInfo::dictAB.Contains("guide"));
}

TEST_F(ConstInfoTest, SignedInStateDefaultsAndReset) {
    // The default head picture comes from the settings and is read at the reset, so the reset has
    // to be repeated after this line.
    Settings::Set("head.defaultUrl", "http://pics.test/head.png");
    OnlineGameInfo::ResetForTests();
    EXPECT_EQ(OnlineGameInfo::head.get(), "http://pics.test/head.png");
    // card and reportTo are text and start as "0" and not empty; the thread test below relies on
    // this when it passes card to std::stoi.
    EXPECT_EQ(OnlineGameInfo::card.get(), "0");
    EXPECT_EQ(OnlineGameInfo::reportTo.get(), "0");
    EXPECT_EQ(OnlineGameInfo::roomway.load(), -1);
    EXPECT_EQ(OnlineGameInfo::gamecode.load(), -1);
    EXPECT_EQ(OnlineGameInfo::playway.load(), 1);
    EXPECT_EQ(OnlineGameInfo::locway.load(), 1);
    EXPECT_TRUE(OnlineGameInfo::playBGM);
    EXPECT_TRUE(OnlineGameInfo::playAudio);
    EXPECT_FALSE(OnlineGameInfo::femaleAudio);
    EXPECT_TRUE(OnlineGameInfo::isShowBlackBg);
    EXPECT_FALSE(OnlineGameInfo::isConnectServe);

    // Values that differ from the defaults, so that the two resets can be told apart: Reset leaves
    // the player signed in and master, ResetForTests puts everything back.
    OnlineGameInfo::uid = 1001;
    OnlineGameInfo::token = "t0k";
    OnlineGameInfo::isReady = true;
    OnlineGameInfo::isMaster = true;
    OnlineGameInfo::anbone = "11=12";
    OnlineGameInfo::Reset();  // clears isReady alone
    EXPECT_FALSE(OnlineGameInfo::isReady);
    EXPECT_TRUE(OnlineGameInfo::isMaster);
    EXPECT_EQ(OnlineGameInfo::uid.load(), 1001);

    OnlineGameInfo::ResetForTests();
    EXPECT_EQ(OnlineGameInfo::uid.load(), -1);
    EXPECT_TRUE(OnlineGameInfo::token.empty());
    EXPECT_FALSE(OnlineGameInfo::isMaster);
    EXPECT_TRUE(OnlineGameInfo::anbone.empty());
}

// The receive thread writes the signed-in state while the main thread reads it
// and builds URLs.
TEST_F(ConstInfoTest, ReceiveThreadWritesWhileMainThreadReads) {
    std::atomic<bool> done{false};
    std::thread receiver([&] {
        // Each round writes the other value of every field, so a reader that is not kept apart
        // from the writer would meet changing strings all the time. The two names differ in
        // length, one character against twelve, so a mixture of old and new would match neither.
        for (int i = 0; i < 3000; ++i) {
            bool odd = i % 2;
            OnlineGameInfo::uid = odd ? 11 : 22;
            OnlineGameInfo::token = odd ? std::string("token-odd-0123456789") : std::string("token-even-9876543210");
            OnlineGameInfo::name = odd ? "甲" : "乙乙乙乙乙乙乙乙乙乙乙乙";
            OnlineGameInfo::isConnectServe = odd;
            OnlineGameInfo::logined = !odd;
            // The read, the addition and the write have to happen as one update. With a separate
            // get and set, the main thread's +3 could fall between them and be lost.
            OnlineGameInfo::card.update([](std::string& c) { c = std::to_string(std::stoi(c) + 1); });
            ConstInfo::ip = odd ? "10.0.0.11" : "10.0.0.22";
        }
        // Set after the last write, as this ends the reading loop on the main thread.
        done = true;
    });
    // The main thread adds cards too (a real-name registration adds 3).
    OnlineGameInfo::card.update([](std::string& c) { c = std::to_string(std::stoi(c) + 3); });
    // Mismatches are counted and checked once after the loop. The two flags are read as well but
    // not compared, since either value is valid at any time.
    int torn = 0;
    while (!done) {
        std::string token = OnlineGameInfo::token;
        std::string name = OnlineGameInfo::name.get();
        int uid = OnlineGameInfo::uid;
        std::string url = ConstInfo::GetMyRoomsServlet();
        // An empty token, an empty name and a uid of -1 are allowed, because the loop may read
        // before the receiver's first write.
        if (!token.empty() && token != "token-odd-0123456789" && token != "token-even-9876543210") ++torn;
        if (!name.empty() && name != "甲" && name != "乙乙乙乙乙乙乙乙乙乙乙乙") ++torn;
        if (uid != -1 && uid != 11 && uid != 22) ++torn;
        if (url.rfind("http://10.0.0.", 0) != 0) ++torn;
        (void)OnlineGameInfo::isConnectServe.load();
        (void)OnlineGameInfo::logined.load();
    }
    // The join comes before the last checks so that all 3000 increments are in. It is also
    // required by the language: destroying a std::thread that is still joinable ends the program.
    receiver.join();
    EXPECT_EQ(torn, 0);
    // 0 at the start, 3000 from the receiver and 3 from the main thread, in whatever order they
    // met, give 3003; a lost update would make it less.
    EXPECT_EQ(OnlineGameInfo::card.get(), "3003");
}

}  // namespace
}  // namespace mj
