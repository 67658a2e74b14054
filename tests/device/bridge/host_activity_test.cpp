// The desktop host activity: method signatures, callbacks to named objects, focus, clipboard, battery, pictures and links.
#include <SDL.h>

#include <cstdlib>

#include "device/device_fixture.h"
#include "platform/core/application.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/files.h"

namespace mj::test {
namespace {

using HostTest = DeviceTest;

// Records the texts delivered to its method "Hear" and focus changes.
class Listener : public Component {
public:
    // Texts are kept in the order of delivery, so a test can check the number of calls and their
    // content together.
    std::vector<std::string> heard;
    std::vector<bool> focus;
    void Awake() override {
        // A host callback names its target by text, so the method has to be registered under that
        // name before it can be found.
        RegisterMethod("Hear", [this](const std::string& text) { heard.push_back(text); });
    }
    void OnApplicationFocus(bool focused) override { focus.push_back(focused); }
};

// The name and the argument types must both match, with no conversion from a number to a string.
// ShareToCircle with two arguments is not found. With the bytes as third argument it is found, and
// then fails for the different reason that WeChat is absent.
TEST_F(HostTest, AMethodIsFoundOnlyWithItsArgumentList) {
    struct Case {
        std::string method;
        std::vector<HostArg> args;
        std::string error;  // empty: the call succeeds
    };
    const std::vector<Case> cases = {
        {"CopytoClipboard", {std::string("x")}, ""},
        {"CopytoClipboard", {std::int32_t{3}}, "no method CopytoClipboard(int)"},
        {"CopytoClipboard", {}, "no method CopytoClipboard()"},
        {"ShareToCircle", {std::int32_t{2}, std::string("u")}, "no method ShareToCircle(int, String)"},
        {"ShareToCircle", {std::int32_t{2}, std::string("u"), Bytes{1}}, HostActivity::kNoWeChat},
        {"NoSuchMethod", {}, "no method NoSuchMethod()"},
        {"startLocation", {}, HostActivity::kNoLocation},
        {"SendXLTextMessage", {std::string("t")}, HostActivity::kNoXianliao},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        auto r = host->Call(c.method, c.args);
        EXPECT_EQ(r.ok(), c.error.empty());
        if (!r) {
            EXPECT_EQ(r.error(), c.error);
        }
        ASSERT_FALSE(host->Journal().empty());
        // Failed calls are entered in the journal too, with the same error text as the result, so
        // the last entry always belongs to the call just made.
        EXPECT_EQ(host->Journal().back().error, c.error);
    }
    // One entry for each call, whether or not its method was found.
    EXPECT_EQ(host->Journal().size(), cases.size());
}

TEST_F(HostTest, IsWechatInstalledIsFalseOnTheDesktopUnlessATestSaysOtherwise) {
    auto absent = host->Call("IsWechatInstalled");
    ASSERT_TRUE(absent);
    EXPECT_EQ(std::get<bool>(absent.value()), false);
    // While WeChat counts as absent, the login call fails; with the switch below set, the same
    // arguments succeed.
    EXPECT_FALSE(host->Call("LoginWechat", {std::string("wx"), std::string("mq"), std::string("WeChatComponent"),
                                            std::string("LogonCallback")}));
    host->SetWeChatInstalled(true);
    EXPECT_EQ(std::get<bool>(host->Call("IsWechatInstalled").value()), true);
    EXPECT_TRUE(host->Call("LoginWechat", {std::string("wx"), std::string("mq"), std::string("WeChatComponent"),
                                           std::string("LogonCallback")}));
    EXPECT_TRUE(host->Callbacks().empty());  // the answer is the test's to send
}

TEST_F(HostTest, ACallbackReachesTheNamedObjectsMethodInTheNextFrame) {
    GameObject* o = GameObject::Create("Ear");
    auto* ear = o->AddComponent<Listener>();
    // The callback is queued and handed over by the next frame, so the host side does not run a
    // component's code inside its own call.
    host->InjectCallback("Ear", "Hear", "hello 你好");
    EXPECT_TRUE(ear->heard.empty());  // not before the next frame
    h.Frames(1);
    EXPECT_EQ(ear->heard, std::vector<std::string>{"hello 你好"});

    // An unknown object and an unknown method are both dropped with a message naming the target.
    // The listener's count stays at 1.
    host->InjectCallback("Nobody", "Hear", "lost");
    host->InjectCallback("Ear", "Deaf", "lost");
    h.Frames(1);
    EXPECT_EQ(ear->heard.size(), 1u);
    EXPECT_TRUE(h.log().Contains("host callback: no active object Nobody for Hear"));
    EXPECT_TRUE(h.log().Contains("host callback: Ear has no method Deaf"));
    EXPECT_FALSE(h.log().Contains("lost"));  // callback texts stay out of the log
}

// The target is looked up among active objects only, so an inactive one misses the text although
// its component exists.
TEST_F(HostTest, AnInactiveObjectGetsNoCallback) {
    GameObject* o = GameObject::Create("Ear");
    auto* ear = o->AddComponent<Listener>();
    o->SetActive(false);
    Callback("Ear", "Hear", "x");
    EXPECT_TRUE(ear->heard.empty());
}

TEST_F(HostTest, FocusChangesReachEveryComponentInTheNextFrame) {
    auto* ear = GameObject::Create("Ear")->AddComponent<Listener>();
    // Like callbacks, focus changes wait for the next frame. A frame follows each injection, so
    // both changes are delivered in order.
    HostActivity::InjectFocus(false);
    EXPECT_TRUE(ear->focus.empty());
    h.Frames(1);
    HostActivity::InjectFocus(true);
    h.Frames(1);
    EXPECT_EQ(ear->focus, (std::vector<bool>{false, true}));
    EXPECT_TRUE(Application::isFocused());
}

// The text passed to ReadClipboard is not echoed. The answer goes to the method
// sendGetClipboardMessage of the object "manager", carrying what was copied before.
TEST_F(HostTest, ReadClipboardAnswersTheSharingBridgeWithTheClipboardText) {
    ASSERT_TRUE(host->Call("CopytoClipboard", {std::string("房号&12&")}));
    ASSERT_TRUE(host->Call("ReadClipboard", {std::string("test")}));
    EXPECT_EQ(host->Callbacks(),
              (std::vector<HostCallback>{{"manager", "sendGetClipboardMessage", "房号&12&"}}));
}

TEST_F(HostTest, TheClipboardIsSdlsWhileItsVideoIsUp) {
    // Set before SDL's video is started, so this text goes to the clipboard kept in the process.
    // It is looked for again at the end.
    host->clipboard().SetText("in process");
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    // The dummy driver needs no display. Where SDL was built without it, the test is skipped and
    // does not count as failed.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "SDL's dummy video driver is not available";
    EXPECT_TRUE(DesktopClipboard::UsesSdl());
    host->clipboard().SetText("through SDL 麻将");
    char* raw = SDL_GetClipboardText();
    EXPECT_STREQ(raw, "through SDL 麻将");
    // SDL hands out its own allocated copy, which the caller has to release with SDL_free.
    SDL_free(raw);
    // Written past the host's clipboard, as another program would do it. GetText must therefore
    // ask SDL again and not return the text it last set.
    SDL_SetClipboardText("typed elsewhere");
    EXPECT_EQ(host->clipboard().GetText(), "typed elsewhere");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EXPECT_FALSE(DesktopClipboard::UsesSdl());
    // Once the video is down, the text kept in the process is used again. It was not overwritten
    // by what went through SDL.
    EXPECT_EQ(host->clipboard().GetText(), "in process");
}

TEST_F(HostTest, BatteryLevelComesFromTheFirstBatteryOfThePowerSupplyFolder) {
    struct Entry {
        std::string name, type, capacity;
    };
    struct Case {
        std::string what;
        std::vector<Entry> entries;
        // Kept apart from 0, which is a valid level.
        int level;  // -1: not available
    };
    // The folders are taken by name and not by creation: BAT1 is written first in "first by name",
    // yet BAT0 with 80 is used. A battery whose capacity is no number from 0 to 100 is passed
    // over, so after "9x" the next one gives 0.
    const std::vector<Case> cases = {
        {"one battery", {{"BAT0", "Battery\n", "57\n"}}, 57},
        {"mains only", {{"AC", "Mains\n", "100\n"}}, -1},
        {"mains, then a battery", {{"AC", "Mains\n", ""}, {"BAT1", "Battery\n", "100\n"}}, 100},
        {"first by name", {{"BAT1", "Battery", "20"}, {"BAT0", "Battery", "80"}}, 80},
        {"not a number", {{"BAT0", "Battery\n", "full\n"}}, -1},
        {"above 100", {{"BAT0", "Battery\n", "150\n"}}, -1},
        {"negative", {{"BAT0", "Battery\n", "-3\n"}}, -1},
        {"a broken one, then a good one", {{"BAT0", "Battery", "9x"}, {"BAT1", "Battery", "0"}}, 0},
        {"empty folder", {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so batteries written for an earlier case are not found
        // again.
        TempDir root;
        for (const Entry& e : c.entries) {
            std::string folder = root.File(e.name);
            ASSERT_TRUE(Files::MakeDirectories(folder));
            ASSERT_TRUE(Files::WriteText(folder + "/type", e.type));
            // An empty capacity stands for a device folder without that file, which is how the
            // mains entry looks in one of the cases.
            if (!e.capacity.empty()) {
                ASSERT_TRUE(Files::WriteText(folder + "/capacity", e.capacity));
            }
        }
        host->battery().SetRoot(root.path());
        auto r = host->CallStatic(HostActivity::kActivityClass, "GetBatteryLevel", {host->ref()});
        if (c.level < 0) {
            EXPECT_FALSE(r);
        } else {
            ASSERT_TRUE(r) << r.error();
            EXPECT_EQ(std::get<std::int32_t>(r.value()), c.level);
        }
        // The plugin call has no way to report a failure, so an unavailable battery becomes 0
        // there and looks the same as an empty one.
        EXPECT_EQ(WeChatPlugins::GetBatteryLevel(), c.level < 0 ? 0 : c.level);
    }
}

TEST_F(HostTest, StaticCallsOfOtherClassesFailAsAMissingClass) {
    auto r = host->CallStatic("com.huawei.system.BuildEx", "getOsBrand");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "class not found: com.huawei.system.BuildEx");
    // The class is right here, but the argument is a string where the activity reference is
    // required, so the static call fails as well.
    EXPECT_FALSE(host->CallStatic(HostActivity::kActivityClass, "GetBatteryLevel", {std::string("not the activity")}));
}

TEST_F(HostTest, SaveImageCopiesThePictureIntoThePicturesFolder) {
    TempDir pictures;
    // The folder inside the temporary directory does not exist yet; saving has to create it.
    host->SetPicturesFolder(pictures.File("Pictures"));
    std::string shot = Files::DataPath("a.png");
    ASSERT_TRUE(Files::WriteText(shot, "PNG bytes"));
    ASSERT_TRUE(host->Call("SaveImage", {shot}));
    // The copy keeps the file name of the source, a.png, and its content.
    EXPECT_EQ(Files::ReadText(pictures.File("Pictures/a.png")).value_or(""), "PNG bytes");

    auto missing = host->Call("SaveImage", {Files::DataPath("none.png")});
    EXPECT_FALSE(missing);
    EXPECT_FALSE(host->Call("SaveImage", {h.dataDir().path()}));  // a folder is no picture
}

TEST_F(HostTest, OnlyWebLinksAreOpened) {
    std::vector<std::string> launched;
    // The launcher only records the links, so no browser is started and the accepted ones can be
    // compared in order.
    host->SetUrlLauncher([&](const std::string& url) -> Status {
        launched.push_back(url);
        return {};
    });
    HostActivity::InstallAsUrlOpener();
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://example.com/ticket/?id=5", true},
        {"HTTP://example.com/", true},
        {"http://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--flag", false},
        {"-https://example.com/", false},
        {"", false},
    };
    std::vector<std::string> expected;
    for (const auto& [url, opens] : cases) {
        SCOPED_TRACE(url);
        Application::OpenURL(url);
        if (opens) expected.push_back(url);
        // A refused link is journaled as well, with an error. An empty error in the last entry
        // means that the link was opened.
        EXPECT_EQ(host->Journal().back().method, "OpenURL");
        EXPECT_EQ(host->Journal().back().error.empty(), opens);
    }
    EXPECT_EQ(launched, expected);
    // The handler is static and leads to this test's activity, so it is removed before the next
    // test.
    Application::SetOpenUrlHandler(nullptr);
}

// With no current activity the battery level falls back to 0 and the two clipboard calls return
// normally. The copy leaves a message in the log that names the call.
TEST_F(HostTest, WithoutAnActivityCallsFailAndNothingCrashes) {
    HostActivity::SetCurrent(nullptr);
    EXPECT_EQ(HostActivity::Current(), nullptr);
    EXPECT_EQ(WeChatPlugins::GetBatteryLevel(), 0);
    plugins->CopySharetoClipboard("x");
    plugins->ReadClipboard();
    EXPECT_TRUE(h.log().Contains("CopySharetoClipboard"));
}

// Bytes appear only by their number, which keeps picture data out of the journal. Strings are
// quoted with inner quotes escaped and the line break written as \x0A, so an entry stays on one
// line. The activity reference is shown as the word activity.
TEST_F(HostTest, JournalDescribesEachArgument) {
    (void)host->Call("WXShareImage", {std::int32_t{1}, Bytes(7), Bytes{}, std::string("Say \"hi\"\n"),
                                      std::string("ShareImage_Callback")});
    (void)host->CallStatic(HostActivity::kActivityClass, "GetBatteryLevel", {host->ref()});
    EXPECT_EQ(host->JournalText(),
              (std::vector<std::string>{
                  R"(WXShareImage(1, <7 bytes>, <0 bytes>, "Say \"hi\"\x0A", "ShareImage_Callback"))",
                  "com.fernvale.lzmj.wxapi.MainActivity.GetBatteryLevel(activity)"}));
}

}  // namespace
}  // namespace mj::test
