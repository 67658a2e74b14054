// Small cloud files from a slow or hostile server: the frames go on while the
// address file comes, each file has a size cap, and what is logged of them is bounded.
#include <gtest/gtest.h>

#include <string>

#include "connection/startup/init_singleton.h"
#include "connection/startup/server_list.h"
#include "connection/socket/test_loom.h"
#include "connection/startup/virsion_controller.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/data/settings.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"
#include "support/harness.h"
#include "support/http_server.h"

namespace mj::test {
namespace {

// The fake cloud serves all three paths, but the version is asked of the current game address, so
// it is reached there only once that address is 127.0.0.1.
constexpr const char* kVersionPath = "/gameLzMahjong/SetCorpinfo";
constexpr const char* kAddressPath = "/lanshimj/ip.txt";
constexpr const char* kConfigPath = "/lanshimj/LantingConfig.txt";
constexpr const char* kDefaultAddress = "127.0.0.2";  // nothing listens there

class CloudFiles : public ::testing::Test {
protected:
    CloudFiles() {
        Settings::ResetToDefaults();
        Settings::Set("cloud.endpoint", cloud.Url("/"));
        Settings::Set("server.address", kDefaultAddress);
        Settings::Set("server.servletPort", cloud.port());
        ConstInfo::ResetForTests();
        OnlineGameInfo::ResetForTests();
        VirsionController::ResetForTests();
        Application::SetPlatform(RuntimePlatform::LinuxPlayer);
        cloud.ServeText(kVersionPath, "110=110");
    }
    ~CloudFiles() override {
        // Some tests shorten or lengthen the connect time-out; the reset keeps that from later
        // tests.
        Settings::ResetToDefaults();
        VirsionController::ResetForTests();
    }

    VirsionController* StartVersionCheck() {
        auto* vc = GameObject::Create("VirsionController")->AddComponent<VirsionController>();
        // The check starts with the component's first frame, so it is under way when the caller
        // gets the pointer.
        h.Frames(1);
        return vc;
    }
    std::size_t Fetches(const std::string& path) const { return cloud.RequestsTo(path).size(); }
    bool NoLongLine() {
        for (const std::string& line : h.log().Lines()) {
            if (line.size() > kLogLineBytes + 64) return false;
        }
        return true;
    }

    TestHttpServer cloud;
    Harness h;
};

TEST_F(CloudFiles, TheFramesGoOnWhileTheAddressFileIsOnItsWay) {
    // 20 s is far above the delay of 1.5 s, so the time-out plays no part in this test.
    Settings::Set("server.connectTimeoutMs", 20000);
    cloud.Serve(kAddressPath, HttpRoute{200, "127.0.0.1\n", "text/plain", 1500});
    VirsionController* vc = StartVersionCheck();
    // If the fetch blocked the frames, the address would already be in when these three return,
    // and the expectations below would fail.
    h.Frames(3);
    // Still waiting, and the version is not asked before the address is known.
    EXPECT_TRUE(vc->checking());
    EXPECT_EQ(ConstInfo::ip.get(), kDefaultAddress);
    EXPECT_EQ(Fetches(kVersionPath), 0u);
    ASSERT_TRUE(h.Await([&] { return !vc->checking(); }));
    EXPECT_EQ(ConstInfo::ip.get(), "127.0.0.1");
    EXPECT_EQ(Fetches(kVersionPath), 1u) << "the version is asked of the address from the file";
    // Despite its name, the flag is true after an answered version request; the next test finds it
    // false after a failed one.
    EXPECT_TRUE(vc->_timeIsOut);
}

TEST_F(CloudFiles, ASilentAddressFileGivesUpAfterTheConnectTimeOut) {
    Settings::Set("server.connectTimeoutMs", 300);
    cloud.Serve(kAddressPath, HttpRoute{200, "127.0.0.1\n", "text/plain", 4000});
    VirsionController* vc = StartVersionCheck();
    // The limit of 3 s lies between the time-out of 0.3 s and the answer after 4 s, so only giving
    // up in time can end the wait.
    ASSERT_TRUE(h.Await([&] { return !vc->checking(); }, 3.0)) << "not the old 10 s";
    EXPECT_EQ(ConstInfo::ip.get(), kDefaultAddress);
    EXPECT_FALSE(vc->_timeIsOut);
    EXPECT_TRUE(h.log().Contains("server address file: ")) << h.log().Joined();
    EXPECT_TRUE(h.log().Contains("版本信息下载失败")) << "the version is asked of the kept address";
}

TEST_F(CloudFiles, AnswersOverTheirCapAreRefused) {
    struct Case {
        const char* what;
        std::string body;
        bool taken;
    };
    const std::string address = "127.0.0.1";
    // The address has 9 bytes, so the padding brings the first body to exactly kAddressFileBytes,
    // which is still accepted. One more space is refused.
    const Case cases[] = {
        {"address at its cap", address + std::string(kAddressFileBytes - address.size(), ' '), true},
        {"address one byte over", address + std::string(kAddressFileBytes - address.size() + 1, ' '), false},
        {"address of 8 MiB", address + std::string(8 << 20, ' '), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the default address back; otherwise the one taken by the first case would still
        // stand in the refused cases.
        ConstInfo::ResetForTests();
        cloud.ServeText(kAddressPath, c.body);
        VirsionController vc;
        // Called directly, without a game object or frames: the address is settled when the call
        // returns.
        vc.HTTPSGet(ConstInfo::ipUrl());
        // The padded body is compared with the bare address, so the trailing spaces have to be
        // trimmed.
        EXPECT_EQ(ConstInfo::ip.get(), c.taken ? address : kDefaultAddress);
        if (!c.taken) {
            EXPECT_TRUE(h.log().Contains("larger than " + std::to_string(kAddressFileBytes) + " bytes"))
                << h.log().Joined();
        }
        // Without this, the refusal logged for one case would satisfy the check of the next.
        h.log().Clear();
    }
}

TEST_F(CloudFiles, AVersionAnswerOverItsCapCountsAsFailed) {
    cloud.ServeText("/lanshimj/ip.txt", "127.0.0.1");
    // The body starts with a well-formed answer of 7 bytes and exceeds the cap by just those 7.
    // Cutting it at the cap and reading the rest would give a version, so the whole answer has to
    // be dropped.
    cloud.ServeText(kVersionPath, "999=999" + std::string(kVersionFileBytes, '\n'));
    VirsionController* vc = StartVersionCheck();
    ASSERT_TRUE(h.Await([&] { return !vc->checking(); }));
    EXPECT_TRUE(VirsionController::failed());
    EXPECT_TRUE(h.log().Contains("larger than " + std::to_string(kVersionFileBytes))) << h.log().Joined();
}

TEST_F(CloudFiles, TheConfigurationIsCappedAndLoggedAsAnEscapedPrefix) {
    struct Case {
        const char* what;
        std::string body;
        bool read;
    };
    // Not JSON: logged, escaped, and not read.
    const std::string forged = "{\"feedBackUrlStr\":\"http://fb/\"}\n[error] forged\x1b[2J";
    // The second body has to be read although it is far longer than a log line may be. In the
    // third the padding alone fills the cap, so the text around it takes the body over.
    const Case cases[] = {
        {"forged lines", forged, false},
        {"long but under the cap", "{\"feedBackUrlStr\":\"http://fb/\",\"pad\":\"" + std::string(60000, 'p') + "\"}",
         true},
        {"over the cap", "{\"feedBackUrlStr\":\"http://fb/\",\"pad\":\"" + std::string(kConfigFileBytes, 'p') + "\"}",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ConstInfo::ResetForTests();
        h.log().Clear();
        cloud.ServeText("/lanshimj/ip.txt", "127.0.0.1");
        cloud.ServeText(kConfigPath, c.body);
        GameObject* root = GameObject::Create("NetworkRoot");
        auto* loom = root->AddComponent<TestLoom>();
        loom->StartCoroutine(RunTestLoomStart(*loom));
        // The wait ends with either outcome: a log line about the configuration, or the value read
        // from it.
        ASSERT_TRUE(h.Await([&] {
            return h.log().Contains("remote configuration") || ConstInfo::feedBackUrlStr.get() == "http://fb/";
        })) << h.log().Joined();
        h.Frames(1);
        EXPECT_EQ(ConstInfo::feedBackUrlStr.get() == "http://fb/", c.read) << h.log().Joined();
        EXPECT_TRUE(NoLongLine());
        for (const std::string& line : h.log().Lines()) {
            EXPECT_EQ(line.find('\n'), std::string::npos) << line;
            EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
            // At most kLogQuoteBytes of the answer may be quoted; the other 200 bytes leave room
            // for the text around the quote.
            EXPECT_LE(line.size(), kLogQuoteBytes + 200) << line.substr(0, 300);
        }
        if (c.body == forged) {
            // The doubled backslashes look for the escapes as visible characters: a backslash and
            // "n" for the line break, and "\x1b" as four characters for the escape byte.
            EXPECT_TRUE(h.log().Contains("\\n[error] forged\\x1b[2J")) << h.log().Joined();
        }
        // The forged body is left out because it fails as JSON and not by its size.
        if (!c.read && c.body != forged) {
            EXPECT_TRUE(h.log().Contains("remote configuration not read: response larger than")) << h.log().Joined();
        }
        // Each case builds its own NetworkRoot, so the old one has to go before the next starts.
        DestroyImmediate(root);
        h.Frames(1);
    }
}

}  // namespace
}  // namespace mj::test
