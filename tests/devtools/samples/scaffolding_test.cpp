// The developer scaffolding: the socket test over loopback, the plugin wrapper against the desktop host, the share text.
#include <gtest/gtest.h>

#include <mutex>

#include "devtools/samples/plugin_test.h"
#include "devtools/samples/scratch_components.h"
#include "devtools/samples/share.h"
#include "devtools/samples/socket_test.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/host/host_activity.h"
#include "platform/data/settings.h"
#include "platform/ui/text.h"
#include "support/game_server.h"
#include "support/harness.h"

namespace mj::test {
namespace {

// Checks developer helpers against local doubles. The socket client talks to a scripted server on
// loopback and receives on its own thread, so the text it delivers is guarded by a mutex and the
// waiting loops share a deadline. The plugin wrapper and the share button are checked through the
// journal kept by HostActivity and through the harness log. Settings, host, platform and the
// sharing flag are process-wide, which is why the Scaffolding fixture puts them back when a test
// ends.
TEST(SocketTestUtf8, CharactersCutBetweenReadsWaitForTheirLastByte) {
    const std::string ni = "你";  // three bytes
    // The fields are the buffer before the call, the text TakeComplete returns, and the bytes that
    // stay for the next read. With "a" and two of the character's three bytes, "a" comes out and
    // two bytes stay.
    struct Case {
        std::string pending;
        std::string complete;
        std::string left;
    } cases[] = {
        {"ab", "ab", ""},
        {"a" + ni.substr(0, 1), "a", ni.substr(0, 1)},
        {"a" + ni.substr(0, 2), "a", ni.substr(0, 2)},
        {"a" + ni, "a" + ni, ""},
        {"\xF0\x9F\x98", "", "\xF0\x9F\x98"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", ""},
    };
    for (const auto& c : cases) {
        // TakeComplete shortens its argument in place, so it needs a copy that can be changed.
        std::string pending = c.pending;
        EXPECT_EQ(SocketTest::TakeComplete(pending), c.complete);
        EXPECT_EQ(pending, c.left);
    }
}

TEST(SocketTestClient, PassesWholeTextsAndStopsWhenTheServerCloses) {
    ScriptedGameServer server;
    std::mutex m;
    std::string heard;
    SocketTest client;
    client.host = std::string(ScriptedGameServer::kHost);
    client.port = server.port();
    // Runs while the test thread polls, so both sides take the lock. The bar marks where one
    // delivered text ends.
    client.msgCallback = [&](const std::string& text) {
        std::lock_guard lock(m);
        heard += text + "|";
    };
    ASSERT_TRUE(client.Start());
    ASSERT_TRUE(server.WaitForConnections(1));
    const std::string hello = "客服你好";
    // Each of these characters takes three bytes, so four bytes are the first character and one
    // byte of the second.
    ASSERT_TRUE(server.SendCut(hello, 4));  // the cut falls inside the second character
    ASSERT_TRUE(server.SendRest());
    // One limit serves both loops below: a client that stays silent fails the checks instead of
    // hanging the test.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    auto text = [&] {
        std::lock_guard lock(m);
        return heard;
    };
    while (text().find("好") == std::string::npos && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    // EF BF BD is the UTF-8 form of U+FFFD, which decoders put in place of a broken sequence.
    EXPECT_EQ(text().find("\xEF\xBF\xBD"), std::string::npos);  // no broken character
    EXPECT_NE(text().find("客服发来消息: 客"), std::string::npos);
    // The client is not told to stop; it must notice the closed connection and end its receiving
    // by itself.
    server.DropAll();
    while (client.receiving() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    EXPECT_FALSE(client.receiving());
}

TEST(SocketTestClient, AFailedConnectSaysSo) {
    SocketTest client;
    client.host = "127.0.0.1";
    client.port = 1;  // nothing listens there
    EXPECT_FALSE(client.Start(500));
    EXPECT_FALSE(client.connected());
}

class Scaffolding : public ::testing::Test {
protected:
    Scaffolding() {
        Settings::ResetToDefaults();
        HostActivity::ResetForTests();
    }
    ~Scaffolding() override {
        Settings::ResetToDefaults();
        HostActivity::ResetForTests();
        PluginTest::isSharingScreenShot = false;
        Application::SetPlatform(RuntimePlatform::LinuxPlayer);
    }
    Harness h;
};

TEST_F(Scaffolding, ThePluginIsCalledOnlyOnAndroidAndThroughTheHost) {
    auto* plugin = GameObject::Create("plugin")->AddComponent<PluginTest>();
    h.Frames(1);
    EXPECT_EQ(plugin->getElapsedTime(), 0.0);
    EXPECT_TRUE(h.log().Contains("Wrong platform"));
    // The number of strings is checked before the platform: two strings give the length message
    // even off Android.
    plugin->showAlertDialog({"a", "b"}, nullptr);
    EXPECT_TRUE(h.log().Contains("AlertView requires at least 3 strings"));
    plugin->showAlertDialog({"a", "b", "c"}, nullptr);
    EXPECT_TRUE(h.log().Contains("AlertView not supported on this platform"));
    EXPECT_TRUE(HostActivity::Current()->Journal().empty());

    Application::SetPlatform(RuntimePlatform::Android);
    // The answer is 0.0 here as well, so only the journal shows that the call now reaches the
    // host.
    EXPECT_EQ(plugin->getElapsedTime(), 0.0);
    plugin->showAlertDialog({"a", "b", "c"}, nullptr);
    auto journal = HostActivity::Current()->Journal();
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0].className, Settings::GetString("devtools.pluginName"));
    EXPECT_EQ(journal[0].method, "getElapsedTime");
    EXPECT_EQ(journal[1].method, "showAlertView");

    int result = 0;
    // With the flag set by hand, ShareScreenShot must turn back at once. ShareComplete then hands
    // its code to the callback and clears the flag, which lets a later share start.
    PluginTest::isSharingScreenShot = true;
    plugin->ShareScreenShot("x", nullptr);
    EXPECT_TRUE(h.log().Contains("Already sharing screenshot - aborting"));
    PluginTest::ShareComplete(3, [&](int r) { result = r; });
    EXPECT_EQ(result, 3);
    EXPECT_FALSE(PluginTest::isSharingScreenShot);
}

TEST_F(Scaffolding, ShareTextAndScratchComponents) {
    // Only the 9 is kept; the API level and the build text behind it are dropped.
    EXPECT_EQ(share::VersionText("Android OS 9 / API-28 (PPR1/123)"), "Version: 9");
    auto* s = GameObject::Create("share")->AddComponent<share>();
    s->click();
    auto journal = HostActivity::Current()->Journal();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].method, "sendWxTextToFriend");
    EXPECT_TRUE(h.log().Contains("sendWxTextToFriendfenxiang"));

    auto* script = GameObject::Create("script")->AddComponent<TestScript>();
    (void)script;
    h.Frames(1);
    auto lines = h.log().Lines();
    // Gives the index of the first log line that ends with t, so a prefix does not matter. "hjj"
    // does not end with "hj", so the two texts are not mixed up.
    auto at = [&](const std::string& t) {
        return std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
                   return l.size() >= t.size() && l.compare(l.size() - t.size(), t.size(), t) == 0;
               }) - lines.begin();
    };
    EXPECT_LT(at("hhh"), at("hj"));
    EXPECT_LT(at("hj"), at("hjj"));
    EXPECT_LT(at("hjj"), at("sds"));

    auto* counter = GameObject::Create("log")->AddComponent<MobileLog>();
    MobileLog::count = 0;
    counter->HandleLog("other", "", LogLevel::Info);
    // Only this text raises the count and is kept in str; "other" does neither.
    counter->HandleLog("发牌结束向服务器发送消息finishSendPokers", "", LogLevel::Info);
    EXPECT_EQ(MobileLog::count, 1);
    EXPECT_EQ(counter->str.size(), 1u);
}

TEST_F(Scaffolding, TheLogCounterLabelFollowsTheCount) {
    MobileLog::count = 0;
    GameObject* object = GameObject::Create("log");
    auto* counter = object->AddComponent<MobileLog>();
    counter->label = GameObject::Create("count", object)->AddComponent<Text>();
    h.Frames(2);
    EXPECT_EQ(counter->label->text(), "0");

    // Changes the number alone; the label catches up on the next frame.
    MobileLog::AddCount();
    h.Frames(1);
    EXPECT_EQ(counter->label->text(), "1");

    // The acknowledgement lines show until the next frame puts the count back.
    counter->HandleLog("发牌结束向服务器发送消息finishSendPokers", "", LogLevel::Info);
    // The label changes inside the HandleLog call, without a frame, and the kept line is closed
    // with CR LF.
    EXPECT_EQ(counter->label->text(), "发牌结束向服务器发送消息finishSendPokers\r\n");
    h.Frames(1);
    // One from AddCount and one from the acknowledgement line.
    EXPECT_EQ(counter->label->text(), "2");
    // The count is static and outlives the component, so it goes back to zero for later tests.
    MobileLog::count = 0;
    DestroyImmediate(object);
}

}  // namespace
}  // namespace mj::test
