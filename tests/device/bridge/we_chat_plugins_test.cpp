// The sharing bridge: the exact host calls of every operation, their failure logs, clipboard invitations, the WeChat sign-in sender and the location answer.
#include <functional>
#include <optional>

#include "device/bridge/other_share.h"
#include "device/bridge/test_location.h"
#include "device/bridge/we_chat_component.h"
#include "device/device_fixture.h"
#include "platform/core/application.h"
#include "platform/core/files.h"
#include "platform/data/resources.h"

namespace mj::test {
namespace {

using Bridge = DeviceTest;

// The expected size is worked out by encoding the logo again, so the tables survive a change of
// the picture. If the logo is missing, the text "no logo" ends up in the expected call and the
// comparison fails visibly.
std::string LogoSize() {
    auto logo = Resources::LoadTexture("tlogo");
    if (!logo) return "no logo";
    return std::to_string(logo->EncodeToPNG().value_or(Bytes{}).size());
}

// The search goes on behind the inserted text, so a replacement that contains `from` is not
// replaced again: a to aa ends after one pass over each a. `from` must not be empty, because an
// empty string is found at every position.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    for (auto at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
    return s;
}

// The room, both links and the service account the bridge's operations read.
void SetShareContext(const SharedRoom& room, const std::string& serviceAccount) {
    SetSharedRoom(room);
    ConstInfo::priceAppUrlStr = std::string("https://price.example/?uid=");
    Settings::Set("service.account", serviceAccount);
}

// Runs each operation alone against a host without WeChat and checks two things: the one journal
// line it makes, argument by argument, and the log lines that follow. A new bridge operation needs
// a row here with both.
TEST_F(Bridge, EveryOperationMakesItsHostCallAndLogsItsFailure) {
    SetShareContext({.code = 1234, .way = 4, .locway = 1, .pay = 2, .maxPlayer = 4, .uid = 5678}, "abcdefgh");
    const std::string data = Application::persistentDataPath();
    // SaveImage copies the file as it is, so plain text will do, and it can be recognised in the
    // pictures folder at the end.
    ASSERT_TRUE(Files::WriteText(data + "/a.png", "shot"));
    TempDir pictures;
    host->SetPicturesFolder(pictures.path());

    auto* location = GameObject::Create(TestLocation::kObjectName)->AddComponent<TestLocation>();
    // Set before the component exists; the value must come back as the first argument of
    // LoginWechat.
    Settings::Set("wechat.appId", "wx0123456789abcdef");
    auto* wc = GameObject::Create(WeChatComponent::kObjectName)->AddComponent<WeChatComponent>();
    h.Frames(1);

    // LOGO stands for the logo's PNG bytes.
    struct Row {
        std::string what;
        // Kept as a function so that nothing runs while the table is built. The lambdas refer to
        // locals of this test, which live until the loop is done.
        std::function<void()> call;
        std::string hostCall;
        // An empty list is a demand too: the row must log nothing.
        std::vector<std::string> logs;  // in order
    };
    const std::string noWeChat = HostActivity::kNoWeChat;
    // Pairs with the same name show where the values come from. ShareRoomToFriends() reads the
    // shared room, while the overload uses its arguments alone, so code 77 with way 2 gives 买嘴
    // although the room has way 4. ShareToCircle(1) sends the app link; ShareToCircle() means way
    // 2 and the price link with uid 5678 appended.
    const std::vector<Row> rows = {
        {"ShareRoomToFriends()", [&] { plugins->ShareRoomToFriends(); },
         R"(ShareRoomToFriends("1234", "河北一二四", "定位房", "玩二圈", "https://dl.example/app", LOGO))",
         {"ShareRoomToFriends:SIZE", "ShareRoomToFriends:" + noWeChat, "1234河北一二四定位房玩二圈",
          "ShareRoomToFriends"}},
        {"ShareRoomToFriends(code, way, dou, ju)", [&] { plugins->ShareRoomToFriends("77", 2, 0, "玩4局"); },
         R"(ShareRoomToFriends("77", "买嘴", "非定位房", "玩4局", "https://dl.example/app", LOGO))",
         {"ShareRoomToFriends:" + noWeChat, "ShareRoomToFriends"}},
        {"CopySharetoClipboard", [&] { plugins->CopySharetoClipboard("邀请"); }, R"(CopytoClipboard("邀请"))", {}},
        {"CopytoClipboard", [&] { plugins->CopytoClipboard(); }, R"(CopytoClipboard("abcdefgh"))", {}},
        {"ShareToXianliao", [&] { plugins->ShareToXianliao("t"); }, R"(SendXLTextMessage("t"))",
         {"SendXLTextMessage"}},
        {"SaveImage", [&] { plugins->SaveImage(data + "/a.png"); }, "SaveImage(\"" + data + "/a.png\")", {}},
        {"ShareToCircle(way)", [&] { plugins->ShareToCircle(1); },
         R"(ShareToCircle(1, "https://dl.example/app", LOGO))", {"ShareToCircle:SIZE", "ShareToCircle err"}},
        {"ShareToCircle()", [&] { plugins->ShareToCircle(); },
         R"(ShareToCircle(2, "https://price.example/?uid=5678", LOGO))", {"ShareToCircle:SIZE", "ShareToCircle err"}},
        {"ShareToBuyTicket", [&] { plugins->ShareToBuyTicket(2); },
         R"(ShareToBuy(2, "http://127.0.0.1:8080/ticket/buyTicket.jsp?id=5678", LOGO))", {"ShareToBuyTicket"}},
        {"ShareImgUrl", [&] { plugins->ShareImgUrl("https://img.example/x.jpg"); },
         R"(ShareImgUrl(2, "https://img.example/x.jpg", LOGO))", {"ShareToCircle:SIZE", "ShareImgUrl err"}},
        {"sendWxImageToFriends", [&] { plugins->sendWxImageToFriends(); },
         "sendWxLocalImageToFriends(2, \"" + data + "/a.png\", 5, 5)", {"下面是报错", noWeChat}},
        {"sendPriceWxImageToFriends", [&] { plugins->sendPriceWxImageToFriends(); },
         "sendWxLocalImageToFriends(1, \"" + data + "/b.jpg\", 5, 5)", {noWeChat}},
        {"ShareResultToFriends", [&] { plugins->ShareResultToFriends("战绩"); }, R"(sendWxTextToFriend("战绩"))",
         {"sendWxTextToFriend:" + noWeChat, "sendWxTextToFriend战绩"}},
        {"sendPayMessage", [&] { plugins->sendPayMessage(60, 5678); }, "pay(60, 5678)", {noWeChat}},
        {"ClickToShop", [&] { plugins->ClickToShop(); }, "LauchMiniApp()", {"LauchMiniApp"}},
        {"Login", [&] { plugins->Login(); }, "weiLogin()", {"weiLogin"}},
        {"ReadClipboard", [&] { plugins->ReadClipboard(); }, R"(ReadClipboard("test"))", {}},
        {"GetBatteryLevel", [&] { EXPECT_EQ(WeChatPlugins::GetBatteryLevel(), 0); },
         "com.fernvale.lzmj.wxapi.MainActivity.GetBatteryLevel(activity)", {}},
        {"GetLocationFuc", [&] { location->GetLocationFuc(); }, "startLocation()", {"startLocation"}},
        {"IsWechatInstalled", [&] { EXPECT_FALSE(wc->IsWechatInstalled().value_or(true)); }, "IsWechatInstalled()",
         {}},
        {"WeChatLogon", [&] { EXPECT_FALSE(wc->WeChatLogon("mq")); },
         R"(LoginWechat("wx0123456789abcdef", "mq", "WeChatComponent", "LogonCallback"))",
         {"LoginWechat failed: " + noWeChat}},
        {"WeChatPay", [&] { EXPECT_FALSE(wc->WeChatPay("wxapp", "m1", "p1", "n1", "t1", "s1")); },
         R"(WeChatPayReq("wxapp", "m1", "p1", "n1", "t1", "s1", "WeChatComponent", "WechatPayCallback"))",
         {"WeChatPayReq failed: " + noWeChat}},
        {"WeChatShare_WebPage",
         [&] { EXPECT_FALSE(wc->WeChatShare_WebPage(1, "https://p.example/", "题", "内容", Bytes(3))); },
         R"(WXShareWebPage(1, "https://p.example/", "题", "内容", <3 bytes>, "WeChatComponent", "ShareWebPage_Callback"))",
         {"WXShareWebPage failed: " + noWeChat}},
        {"WeChatShare_Image", [&] { EXPECT_FALSE(wc->WeChatShare_Image(0, Bytes(4), Bytes(2))); },
         R"(WXShareImage(0, <4 bytes>, <2 bytes>, "WeChatComponent", "ShareImage_Callback"))",
         {"WXShareImage failed: " + noWeChat}},
        {"ISHarmony", [&] { EXPECT_FALSE(WeChatComponent::ISHarmony()); }, "com.huawei.system.BuildEx.getOsBrand()",
         {"111", "GetSys catch"}},
        {"GetHarmonyVersion", [&] { EXPECT_EQ(WeChatComponent::GetHarmonyVersion(), ""); },
         R"(android.os.SystemProperties.get("hw_sc.build.platform.version", ""))", {"222"}},
    };
    // Worked out before the loop, so whatever loading and encoding the logo leaves in the log is
    // cleared before the first row.
    const std::string size = LogoSize();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Journal and log are both emptied per row; the comparison below is for equality and would
        // fail on a call left from the row before.
        host->ClearJournal();
        h.log().Clear();
        row.call();
        EXPECT_EQ(host->JournalText(),
                  std::vector<std::string>{Replace(row.hostCall, "LOGO", "<" + size + " bytes>")});
        std::vector<std::string> logs;
        for (const std::string& line : row.logs) logs.push_back(Replace(line, "SIZE", size));
        EXPECT_TRUE(InOrder(h.log().Lines(), logs));
        // An empty sequence is found in order in any log, so the rows without lines need this
        // check of their own.
        if (row.logs.empty()) {
            EXPECT_EQ(h.log().Lines(), std::vector<std::string>{});
        }
    }
    // The clipboard first got 邀请 and then the service account. None of the later rows may write to
    // it, so the account is still there.
    EXPECT_EQ(host->clipboard().GetText(), "abcdefgh");
    EXPECT_EQ(Files::ReadText(pictures.File("a.png")).value_or(""), "shot");
}

// Scene buttons and the lobby reach the bridge by name, as the host's callbacks do.
TEST_F(Bridge, EveryCallWithNoOrOneTextArgumentAnswersToItsName) {
    // Values other than those of the previous test: pay 1 with three players gives 玩4局, locway 0
    // gives 非定位房, and uid 42 ends the price link.
    SetShareContext({.code = 88, .way = 2, .locway = 0, .pay = 1, .maxPlayer = 3, .uid = 42}, "svcid123");
    const std::string data = Application::persistentDataPath();
    struct Row {
        std::string method;
        // Empty for the methods that take no argument; SendMessage is given it all the same.
        std::string argument;
        std::string hostCall;
    };
    // Only the host call is compared here, not its success: none.png does not exist, yet the
    // SaveImage call must be made. The names are reached as text, so renaming a method breaks its
    // callers without a compile error, and this table is what notices.
    const std::vector<Row> rows = {
        {"ShareRoomToFriends", "", R"(ShareRoomToFriends("88", "买嘴", "非定位房", "玩4局", "https://dl.example/app", LOGO))"},
        {"CopySharetoClipboard", "邀请你", R"(CopytoClipboard("邀请你"))"},
        {"CopytoClipboard", "", R"(CopytoClipboard("svcid123"))"},
        {"ShareToXianliao", "闲聊", R"(SendXLTextMessage("闲聊"))"},
        {"SaveImage", data + "/none.png", "SaveImage(\"" + data + "/none.png\")"},
        {"ShareToCircle", "", R"(ShareToCircle(2, "https://price.example/?uid=42", LOGO))"},
        {"ShareImgUrl", "https://img.example/y.jpg", R"(ShareImgUrl(2, "https://img.example/y.jpg", LOGO))"},
        {"sendWxImageToFriends", "", "sendWxLocalImageToFriends(2, \"" + data + "/a.png\", 5, 5)"},
        {"sendPriceWxImageToFriends", "", "sendWxLocalImageToFriends(1, \"" + data + "/b.jpg\", 5, 5)"},
        {"ShareResultToFriends", "战绩", R"(sendWxTextToFriend("战绩"))"},
        {"ClickToShop", "", "LauchMiniApp()"},
        {"Login", "", "weiLogin()"},
        {"ReadClipboard", "", R"(ReadClipboard("test"))"},
    };
    GameObject* manager = GameObject::FindInScene(WeChatPlugins::kObjectName);
    ASSERT_NE(manager, nullptr);
    const std::string size = LogoSize();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.method);
        host->ClearJournal();
        // True means that a method of this name was found on the object; the journal then shows
        // that it was the right one and that the argument arrived.
        EXPECT_TRUE(manager->SendMessage(row.method, row.argument));
        EXPECT_EQ(host->JournalText(),
                  std::vector<std::string>{Replace(row.hostCall, "LOGO", "<" + size + " bytes>")});
    }
}

TEST_F(Bridge, TheLogoTravelsAsThePngOfTheLogoPicture) {
    // With WeChat present the call succeeds, so the journal entry must carry no error.
    host->SetWeChatInstalled(true);
    plugins->ShareToCircle(0);
    auto journal = host->Journal();
    ASSERT_EQ(journal.size(), 1u);
    ASSERT_TRUE(journal[0].error.empty());
    // The picture is the third argument, after the way and the address. std::get throws if the
    // argument is of another kind, which also fails the test.
    const Bytes& sent = std::get<Bytes>(journal[0].args[2]);
    auto decoded = Texture::Decode(sent);
    ASSERT_TRUE(decoded);
    auto logo = Resources::LoadTexture("tlogo");
    ASSERT_TRUE(logo);
    EXPECT_EQ(decoded.value()->width(), logo->width());
    // Compares decoded pixels and not PNG bytes, so the test depends on the picture and not on how
    // it was compressed.
    EXPECT_EQ(decoded.value()->pixels(), logo->pixels());
}

// With no current activity nothing can be journalled, so the log is the only evidence.
// CopySharetoClipboard, silent when an activity is there, now logs its name.
TEST_F(Bridge, WithoutAnActivityEveryCallLogsItsTextAndTheGameGoesOn) {
    HostActivity::SetCurrent(nullptr);
    plugins->CopySharetoClipboard("x");
    plugins->ShareToCircle(1);
    plugins->ShareResultToFriends("r");
    plugins->Login();
    // ShareResultToFriends leaves two lines, first the reason and then its name joined with the
    // text, so "r" gives sendWxTextToFriendr. This second line comes whether or not an activity
    // exists.
    EXPECT_TRUE(InOrder(h.log().Lines(), {"CopySharetoClipboard", "ShareToCircle err",
                                          "sendWxTextToFriend:no host activity", "sendWxTextToFriendr", "weiLogin"}));
    EXPECT_EQ(WeChatPlugins::GetBatteryLevel(), 0);
}

// The rule and location indexes select texts, and a bad one must stop the share before the host is
// called. Both overloads are tried, because one takes the indexes from the room and the other from
// its arguments.
TEST_F(Bridge, ARoomWithARuleOrLocationOutOfRangeIsNotShared) {
    OnlineGameInfo::roomcode = 12;
    // One bad index per pair: rule 7 is too high, rule -1 is negative, and location 2 is too high
    // beside a valid rule 0.
    for (auto [way, locway] : {std::pair{7, 0}, std::pair{-1, 0}, std::pair{0, 2}}) {
        SCOPED_TRACE(std::to_string(way) + "," + std::to_string(locway));
        host->ClearJournal();
        OnlineGameInfo::way = way;
        OnlineGameInfo::locway = locway;
        plugins->ShareRoomToFriends();
        plugins->ShareRoomToFriends("12", way, locway, "玩4局");
        EXPECT_TRUE(host->Journal().empty());
    }
    // The log is not cleared in the loop, so the messages of the first and the last pair can both
    // be looked up here.
    EXPECT_TRUE(h.log().Contains("ShareRoomToFriends:rule index out of range: 7"));
    EXPECT_TRUE(h.log().Contains("ShareRoomToFriends:location index out of range: 2"));
}

// Four players with pay 1, 2 or 4 get 玩一圈, 玩二圈 or 玩一将; fewer players get 4, 8 or 16 games for the
// same pay. Pay 0 and 3 give an empty text and no error, which RoomHead relies on when it shares a
// room with pay 3.
TEST_F(Bridge, LengthTextFollowsPayAndPlayers) {
    struct Case {
        int pay, players;
        std::string text;
    };
    for (const Case& c : std::vector<Case>{{1, 4, "玩一圈"}, {1, 3, "玩4局"}, {2, 4, "玩二圈"}, {2, 3, "玩8局"},
                                           {4, 4, "玩一将"}, {4, 2, "玩16局"}, {3, 4, ""}, {0, 3, ""}}) {
        EXPECT_EQ(WeChatPlugins::LengthText(c.pay, c.players), c.text) << c.pay << " " << c.players;
    }
    // payStr takes its numbers from the shared room: pay 2 with three players must match
    // LengthText(2, 3), which is 玩8局.
    OnlineGameInfo::pay = 2;
    OnlineGameInfo::maxPlayer = 3;
    EXPECT_EQ(WeChatPlugins::payStr(), "玩8局");
}

// ---- clipboard invitations ----

// The bridge with a connected socket client; `games` gathers the codes handed to the replay launcher.
class ClipboardBridge : public DeviceTest {
protected:
    // The client is connected and seen by the server before a test begins, so a join can be sent
    // at once and the server's lines contain only what the callbacks caused.
    void SetUp() override {
        TestLoom* loom = AddLoom();
        ASSERT_TRUE(loom->Connect());
        ASSERT_TRUE(server.WaitForConnections(1));
        // The code is recorded exactly as the bridge hands it on; without this hook the bridge
        // logs the skip and drops the code.
        DeviceHooks::playBackVideo.Set([this](const std::string& code) { games.push_back(code); });
    }

    std::vector<std::string> games;
};

TEST_F(ClipboardBridge, RoomCodesJoinOnlyInTheirForm) {
    // The text is split at every "&"; the second piece is the room.
    struct Case {
        std::string text;
        int room;  // 0: nothing is joined
    };
    // The range is 1 to 9999 in plain digits. Leading zeros are accepted and lost, so 0007 joins
    // room 7; 0 and 10000 are refused, as are spaces, signs, exponents and a number too long for
    // any integer type. Text after the second piece does not matter, as "&9999&&1&" shows.
    const std::vector<Case> cases = {
        {"房号&12&", 12},
        {"房号&13& 速来", 13},
        {"&12", 12},  // no closing mark needed
        {"&9999&&1&", 9999},
        {"&0007&", 7},
        {"&0&", 0},
        {"&10000&", 0},
        {"&ab&", 0},
        {"abc", 0},
        {"", 0},
        {"&", 0},
        {"&&12&", 0},  // the second piece is empty
        {"12&34&", 34},
        {"& 12&", 0},
        {"&+12&", 0},
        {"&-5&", 0},
        {"&1e2&", 0},
        {"&99999999999999999999&", 0},
        {"a%x%b&5&", 0},  // "%" wins, and its game code is not a number
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Back to 0 before each case; otherwise a refused text would still show the room of the
        // case before.
        OnlineGameInfo::roomcode = 0;
        Callback("manager", "sendGetClipboardMessage", c.text);
        EXPECT_EQ(OnlineGameInfo::roomcode.load(), c.room);
        if (c.room) {
            // The number is written from the parsed value, so the expected line for "&0007&" has 7
            // and no zeros.
            expected.push_back(R"({"method":"joinRoomByCode","directTo":"main","code":)" + std::to_string(c.room) + "}");
        }
    }
    // First waits for the number of lines expected, then lets two frames pass, so that a join sent
    // for a refused text would make the comparison of the whole list fail.
    ASSERT_TRUE(server.WaitForLines(expected.size()));
    h.Frames(2);
    EXPECT_EQ(server.Lines(), expected);
    EXPECT_TRUE(games.empty());
    // The clipboard may hold anything the player copied: none of it is logged.
    EXPECT_FALSE(h.log().Contains("速来"));
}

TEST_F(ClipboardBridge, GameCodesGoToTheReplayLauncher) {
    // The text is split at every "%"; the second piece goes on as it is, when
    // it is empty or all digits.
    struct Case {
        std::string text;
        // None and an empty string differ: "%%" hands on an empty code, which makes one entry in
        // `games`, while "%7a%" makes no entry.
        std::optional<std::string> game;  // none: nothing is handed on
    };
    // The code stays text and is never turned into a number. That is why 0077 keeps its zeros and
    // 2147483648, one more than a signed 32-bit integer holds, passes unchanged. Only the digits 0
    // to 9 count; signs, spaces and full-width digits are refused.
    const std::vector<Case> cases = {
        {"%77%", "77"},
        {"a%77%b&5&", "77"},  // "%" wins over "&"
        {"回放码%123456%", "123456"},
        {"%77", "77"},
        {"%0077%", "0077"},
        {"%2147483648%", "2147483648"},
        {"x%", ""},  // one "%" at the end: an empty code
        {"abc%", ""},
        {"%%", ""},
        {"%", ""},
        {"%%77%", ""},
        {"%7a%", std::nullopt},
        {"%77&uid=1%", std::nullopt},
        {"%-7%", std::nullopt},
        {"% 77%", std::nullopt},
        {"%../x?y=1%", std::nullopt},
        {"%７７%", std::nullopt},  // full-width digits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Codes and log are cleared per case, since both are checked for what must be absent.
        games.clear();
        h.log().Clear();
        Callback("manager", "sendGetClipboardMessage", c.text);
        EXPECT_EQ(games, c.game ? std::vector<std::string>{*c.game} : std::vector<std::string>{});
        if (!c.game) {
            EXPECT_TRUE(h.log().Contains("game code is not a number"));
            EXPECT_FALSE(h.log().Contains(c.text)) << "the clipboard text stays out of the log";
        }
    }
    // No room was joined on the way.
    Callback("manager", "sendGetClipboardMessage", "&3&");
    ASSERT_TRUE(server.WaitForLines(1));
    EXPECT_EQ(server.Lines(), std::vector<std::string>{R"({"method":"joinRoomByCode","directTo":"main","code":3})"});
}

// This fixture installs no replay hook, so a valid code reaches the launcher call and goes no
// further.
TEST_F(Bridge, AGameCodeWithoutAReplayLauncherIsLoggedAndDropped) {
    Callback("manager", "sendGetClipboardMessage", "%77%");
    EXPECT_TRUE(h.log().Contains("hook not installed, skipped: playBackVideo"));
}

TEST_F(Bridge, ARoomCodeWithoutASocketClientJoinsNothing) {
    Callback("manager", "sendGetClipboardMessage", "&12&");
    // The code 12 is valid, yet the room must stay 0: without a client no join can be sent, and
    // the game must not believe it is in that room.
    EXPECT_EQ(OnlineGameInfo::roomcode.load(), 0);
    EXPECT_TRUE(h.log().Contains("no socket client"));
}

// ---- WeChat sign-in sender ----

const std::string kProfile =
    R"({"openid":"oPENID42","nickname":"小明","sex":1,"language":"zh_CN","city":"Shijiazhuang",)"
    R"("province":"Hebei","country":"CN","headimgurl":"https://img.example/h/0","privilege":["chinaunicom"],)"
    R"("unionid":"uNION77"})";

// The client is added but not connected here, so the sign-in itself has to bring up the connection
// before it can send.
TEST_F(Bridge, TheProfileLineReachesTheServerByteForByte) {
    AddLoom();
    // Line ends inside the text go; everything else stays.
    std::string text = kProfile;
    // Goes in right after the opening brace. A line end marks the end of a message on the wire, so
    // one left inside the profile would split it in two.
    text.insert(1, "\r\n");
    Callback("manager", "sendLoginMessage", text);
    ASSERT_TRUE(server.WaitForLines(1));
    const std::string line =
        R"({"method":"responseWeixinLogin","directTo":"main","weixin":{"openid":"oPENID42","nickname":"\u5C0F\u660E",)"
        R"("sex":1,"language":"zh_CN","city":"Shijiazhuang","province":"Hebei","country":"CN",)"
        R"("headimgurl":"https://img.example/h/0","privilege":["chinaunicom"],"unionid":"uNION77"}})";
    // Compares the raw bytes including the closing CR LF, which Lines() comparisons elsewhere do
    // not spell out.
    EXPECT_EQ(server.RawOf(0), line + "\r\n");
    EXPECT_TRUE(h.log().Contains("微信登陆成功："));
    // Success is logged, but the two account identifiers must not appear with it.
    EXPECT_FALSE(h.log().Contains("oPENID42"));
    EXPECT_FALSE(h.log().Contains("uNION77"));
}

TEST_F(Bridge, AProfileLackingMembersSendsThemEmpty) {
    AddLoom();
    Callback("manager", "sendLoginMessage", R"({"nickname":"a","extra":{"x":1}})");
    ASSERT_TRUE(server.WaitForLines(1));
    // Members the profile lacks are still sent: texts and the privilege list as null, sex as 0.
    // The unknown member "extra" is dropped, so only the known set reaches the server.
    EXPECT_EQ(server.Lines()[0],
              R"({"method":"responseWeixinLogin","directTo":"main","weixin":{"openid":null,"nickname":"a","sex":0,)"
              R"("language":null,"city":null,"province":null,"country":null,"headimgurl":null,"privilege":null,)"
              R"("unionid":null}})");
}

// tempTime holds the engine time before which no further sign-in is sent. The three attempts come
// at about 0, 3 and 6 seconds, so the second falls inside the five seconds and the third after
// them.
TEST_F(Bridge, AtMostOneSignInIsSentInFiveSeconds) {
    AddLoom();
    server.AnswerWhen("responseWeixinLogin", R"({"method":"heartbeat"})");
    auto profile = [](const std::string& nick) { return R"({"openid":"o1","nickname":")" + nick + R"("})"; };
    Callback("manager", "sendLoginMessage", profile("first"));
    ASSERT_TRUE(server.WaitForLines(1));
    // Read after the wait for the server; the exact comparison below works because that wait does
    // not move the engine clock.
    const double first = h.engine().time();
    EXPECT_DOUBLE_EQ(plugins->tempTime, first + 5.0);

    h.Advance(3.0);
    Callback("manager", "sendLoginMessage", profile("second"));
    // The refused attempt must not push the limit on. If it did, the limit would be at 8 seconds
    // and the third attempt at 6 would be lost too.
    EXPECT_DOUBLE_EQ(plugins->tempTime, first + 5.0);

    h.Advance(3.0);
    Callback("manager", "sendLoginMessage", profile("third"));
    ASSERT_TRUE(server.WaitForLines(2));
    // Room for a late line of the second attempt to arrive before the lines are counted.
    h.Frames(2);
    auto lines = server.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\"first\""), std::string::npos);
    EXPECT_NE(lines[1].find("\"third\""), std::string::npos);
}

// A sign-in is dropped while the player is signed in or a table scene is loaded, and each
// condition is enough alone. The refusal comes before the throttle, so a later permitted sign-in
// is not delayed by it.
TEST_F(Bridge, NoSignInWhileSignedInOrAtTheTable) {
    AddLoom();
    struct Case {
        std::string what;
        bool logined;
        std::string scene;
    };
    for (const Case& c : std::vector<Case>{{"signed in", true, "roomMenu"},
                                           {"table", false, "game"},
                                           {"iPad table", false, "game_ipad"},
                                           {"signed in at the table", true, "game"}}) {
        SCOPED_TRACE(c.what);
        OnlineGameInfo::logined = c.logined;
        h.engine().scenes().LoadSceneNow(c.scene);
        Callback("manager", "sendLoginMessage", kProfile);
        // -1 is the value before any attempt; had the throttle been started, it would hold a time.
        EXPECT_EQ(plugins->tempTime, -1);
    }
    // The last row left logined true, so it is reset here. The playback scene is not one of the
    // tables and lets the sign-in through.
    OnlineGameInfo::logined = false;
    h.engine().scenes().LoadSceneNow("playback");
    Callback("manager", "sendLoginMessage", kProfile);
    ASSERT_TRUE(server.WaitForLines(1));
    h.Frames(2);
    // One line in total: the four refused attempts sent nothing, not even late.
    EXPECT_EQ(server.Lines().size(), 1u);
    EXPECT_FALSE(h.log().Contains("oPENID42"));
}

// Three ways to be unreadable: no JSON, a member of the wrong type, and JSON that is not an
// object. Each starts the five-second throttle although nothing is sent.
TEST_F(Bridge, AnUnreadableProfileIsLoggedWithoutItsTextAndStillThrottles) {
    AddLoom();
    for (const char* text : {"not json oPENID42", R"({"openid":"oPENID42","sex":"male"})", "[1,2]"}) {
        SCOPED_TRACE(text);
        // Reset because the failure of the previous text has started the throttle, which would
        // swallow this one before it is read.
        plugins->tempTime = -1;
        h.log().Clear();
        Callback("manager", "sendLoginMessage", text);
        EXPECT_TRUE(h.log().Contains("微信登陆失败："));
        EXPECT_FALSE(h.log().Contains("oPENID42"));
        EXPECT_GT(plugins->tempTime, 0);
    }
    h.Frames(5);
    // The profile is read before the client connects, so a bad one does not even open a
    // connection.
    EXPECT_EQ(server.connectionCount(), 0);
}

TEST_F(Bridge, ASignInWithoutASocketClientIsLoggedAndNothingCrashes) {
    Callback("manager", "sendLoginMessage", kProfile);
    // The reason follows the failure text directly, so a missing client can be told from a bad
    // profile in the log.
    EXPECT_TRUE(h.log().Contains("微信登陆失败：no socket client"));
}

// _instance must follow the life of the component: it keeps the same object across a scene load,
// becomes null when that object is destroyed, and is filled again by EnsureInstance.
TEST_F(Bridge, TheBridgeOutlivesSceneLoadsAndEnsureInstanceKeepsOne) {
    h.engine().scenes().LoadSceneNow("game");
    h.Frames(1);
    EXPECT_EQ(WeChatPlugins::_instance, plugins);
    EXPECT_EQ(WeChatPlugins::EnsureInstance(), plugins);
    // From here on `plugins` points to a destroyed component, so the rest of the test uses `made`.
    DestroyImmediate(plugins->gameObject());
    EXPECT_EQ(WeChatPlugins::_instance, nullptr);
    WeChatPlugins* made = WeChatPlugins::EnsureInstance();
    ASSERT_NE(made, nullptr);
    // The name matters because callbacks look up their receiver by it; under another name the new
    // bridge would get no messages.
    EXPECT_EQ(made->gameObject()->name(), "manager");
    EXPECT_EQ(WeChatPlugins::_instance, made);
}

// ---- location and pay answers ----

TEST_F(Bridge, TheNativeLocationAnswerSendsAddressAndPoints) {
    // The answer is split at "+", empty pieces are skipped, the first piece left is the address
    // and the second the points. Fewer than two pieces send nothing.
    ASSERT_TRUE(AddLoom()->Connect());
    GameObject::Create(TestLocation::kObjectName)->AddComponent<TestLocation>();
    h.Frames(1);
    // Each of these leaves at most one piece: "+30.1=120.2" has points but no address, "home+" an
    // address but no points, and "++" has neither.
    for (const char* ignored : {"+30.1=120.2", "home", "", "++", "home+"}) {
        Callback("TestLocation", "sendLocationMessage", ignored);
    }
    Callback("TestLocation", "sendLocationMessage", "home+30.1=120.2");
    // Splits into 街道 1号, 30.5=114.3 and extra; the third piece is ignored, and the space within
    // the address is kept.
    Callback("TestLocation", "sendLocationMessage", "++街道 1号++30.5=114.3+extra");
    ASSERT_TRUE(server.WaitForLines(2));
    h.Frames(2);
    EXPECT_EQ(server.Lines(),
              (std::vector<std::string>{
                  R"({"method":"responseLocation","directTo":"main","address":"home","points":"30.1=120.2"})",
                  R"({"method":"responseLocation","directTo":"main","address":"\u8857\u9053 1\u53F7","points":"30.5=114.3"})"}));
    EXPECT_TRUE(h.log().Contains("home+30.1=120.2"));
}

TEST_F(Bridge, PayResultsToOtherShareAndTestLocationAreOnlyLogged) {
    GameObject::Create(OtherShare::kObjectName)->AddComponent<OtherShare>();
    GameObject::Create(TestLocation::kObjectName)->AddComponent<TestLocation>();
    h.Frames(1);
    Callback("OtherShare", "WXPayCallback", "-2");
    Callback("TestLocation", "SendPayEndMessage", "done");
    // The log line is the object's name joined directly with the argument, so the minus sign
    // belongs to the result -2.
    EXPECT_TRUE(h.log().Contains("OtherShare-2"));
    // These two messages would appear if a callback missed its method or its object. Their absence
    // is all that is checked for SendPayEndMessage, whose own log text is not compared.
    EXPECT_FALSE(h.log().Contains("has no method"));
    EXPECT_FALSE(h.log().Contains("no active object"));
}

}  // namespace
}  // namespace mj::test
