// Tests of the settings layers (defaults, file, overrides), their log lines and Synced.
#include "platform/data/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "platform/core/files.h"
#include "platform/core/synced.h"
#include "support/harness.h"

namespace mj {
namespace {

// Checks how settings are looked up through their layers: an override wins over the loaded file,
// and the file over the built-in default. The store is static and shared by the whole process, so
// the fixture resets it before and after each test to keep values from leaking into the next.
// Settings files are written to a temporary folder, and the captured log shows which warnings were
// given and that no secret was printed. The last tests need no fixture and cover Synced, a wrapper
// that guards one value shared between threads.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { Settings::ResetToDefaults(); }
    void TearDown() override { Settings::ResetToDefaults(); }

    std::string Write(const std::string& name, const std::string& text) {
        std::string path = dir_.File(name);
        EXPECT_TRUE(Files::WriteText(path, text).ok());
        return path;
    }

    test::TempDir dir_;
    test::LogCapture log_;
};

TEST_F(SettingsTest, DefaultsComeFromTheTable) {
    EXPECT_EQ(Settings::GetString("server.address"), "127.0.0.1");
    EXPECT_EQ(Settings::GetInt("server.socketPort"), 9118);
    EXPECT_EQ(Settings::GetInt("server.servletPort"), 5080);
    EXPECT_EQ(Settings::GetString("credit.port"), "3100");
    EXPECT_EQ(Settings::GetString("wechat.apiHost"), "https://api.weixin.qq.com");
    EXPECT_EQ(Settings::GetString("platform"), "LinuxPlayer");
    // An unknown key is no error: it reads as an empty string or as 0. A misspelt key in a caller
    // therefore shows up only as an empty value.
    EXPECT_EQ(Settings::GetString("no.such.key"), "");
    EXPECT_EQ(Settings::GetInt("no.such.key"), 0);

    std::string ticket = Settings::GetString("ticket.pageUrl");
    std::string buy = Settings::GetString("ticket.buyPageUrl");
    // Only the endings are fixed, since an id can be appended directly after them; the host part
    // may change without breaking the test.
    EXPECT_TRUE(ticket.ends_with("/?id=")) << ticket;
    EXPECT_TRUE(buy.ends_with("/buyTicket.jsp?id=")) << buy;
    EXPECT_TRUE(Settings::GetString("cloud.endpoint").ends_with("/"));
}

TEST_F(SettingsTest, SecretsAreMarkedAndEmptyInTheSource) {
    std::set<std::string> secrets;
    for (const auto& info : Settings::Table()) {
        if (info.secret) {
            secrets.insert(info.key);
            // A secret must not have a built-in value, so any non-empty default on a marked key
            // fails here.
            EXPECT_STREQ(info.defaultValue, "") << info.key;
        }
        EXPECT_EQ(Settings::GetString(info.key), info.defaultValue) << info.key;
    }
    // The whole set is compared, so marking another key as secret, or unmarking one of these,
    // fails until this list is changed too.
    EXPECT_EQ(secrets, (std::set<std::string>{"client.token", "wechat.appSecret"}));
}

TEST_F(SettingsTest, DocumentationListsEveryKeyWithItsDefault) {
    // The variable must point at the root of the source tree. Without it the test fails; it is not
    // skipped.
    const char* root = std::getenv("MJ_SOURCE_DIR");
    ASSERT_NE(root, nullptr);
    auto doc = Files::ReadText(std::string(root) + "/docs/settings.md");
    ASSERT_TRUE(doc.ok()) << doc.error();
    std::istringstream lines(doc.value());
    std::string line;
    std::map<std::string, std::string> rows;  // key -> the row
    while (std::getline(lines, line)) {
        // rfind with position 0 can match only at the start of the line, so just the table rows
        // whose first cell opens with a backquote are taken.
        if (line.rfind("| `", 0) == 0) {
            auto end = line.find('`', 3);
            // The key begins at index 3, after the bar, the space and the backquote. For "|
            // `platform` |" the closing backquote is at 11, which gives 11 - 3 = 8 characters.
            rows[line.substr(3, end - 3)] = line;
        }
    }
    for (const auto& info : Settings::Table()) {
        auto it = rows.find(info.key);
        ASSERT_NE(it, rows.end()) << info.key << " is not documented";
        // An empty default has to be spelled out as the word empty; any other must stand in
        // backquotes somewhere in the row. The check goes from the settings table to the document,
        // so rows for other keys are not looked at.
        std::string expected = *info.defaultValue ? std::string("`") + info.defaultValue + "`" : "empty";
        EXPECT_NE(it->second.find(expected), std::string::npos) << info.key << ": " << it->second;
    }
}

TEST_F(SettingsTest, GoodFileReplacesDefaults) {
    auto path = Write("good.json", R"({
        "server.address": "192.0.2.7",
        "server.socketPort": 19118,
        "credit.port": "4100",
        "quit.value": 4321,
        "http.caFile": "/etc/extra-ca.pem"
    })");
    ASSERT_TRUE(Settings::Load(path).ok());
    EXPECT_EQ(Settings::GetString("server.address"), "192.0.2.7");
    EXPECT_EQ(Settings::GetInt("server.socketPort"), 19118);
    // Numbers and strings convert both ways: 19118 was a number in the file and reads as text,
    // while the quoted "4100" reads as an int.
    EXPECT_EQ(Settings::GetString("server.socketPort"), "19118");
    EXPECT_EQ(Settings::GetInt("credit.port"), 4100);
    EXPECT_EQ(Settings::GetString("quit.value"), "4321");
    EXPECT_EQ(Settings::GetString("http.caFile"), "/etc/extra-ca.pem");
    EXPECT_EQ(Settings::GetInt("server.servletPort"), 5080);  // not in the file
    EXPECT_EQ(log_.Count("unknown setting"), 0);
}

TEST_F(SettingsTest, SecondFileReplacesTheFirstWhole) {
    ASSERT_TRUE(Settings::Load(Write("a.json", R"({"server.address": "192.0.2.1", "credit.address": "192.0.2.2"})")).ok());
    ASSERT_TRUE(Settings::Load(Write("b.json", R"({"server.address": "192.0.2.3"})")).ok());
    EXPECT_EQ(Settings::GetString("server.address"), "192.0.2.3");
    // Loading replaces the file layer and does not merge into it, so the address set by a.json
    // alone goes back to its default.
    EXPECT_EQ(Settings::GetString("credit.address"), "127.0.0.1");
}

TEST_F(SettingsTest, DamagedOrMissingFileChangesNothing) {
    ASSERT_TRUE(Settings::Load(Write("good.json", R"({"server.address": "192.0.2.7"})")).ok());
    // The first four texts are not complete JSON. The last three are valid JSON, but their top
    // level is an array, a string and a number, and settings need an object.
    const char* damaged[] = {
        "",
        "not json",
        R"({"server.address": "10.0.0.1",)",
        R"({"server.address": "10.0.0.1")",
        R"(["server.address", "10.0.0.1"])",
        R"("server.address")",
        "42",
    };
    for (const char* text : damaged) {
        // Clearing the log for each text means that the "damaged" line must come from this very
        // load.
        log_.Clear();
        auto status = Settings::Load(Write("bad.json", text));
        EXPECT_FALSE(status.ok()) << text;
        EXPECT_EQ(Settings::GetString("server.address"), "192.0.2.7") << text;
        EXPECT_TRUE(log_.Contains("damaged")) << text;
    }
    auto missing = Settings::Load(dir_.File("absent.json"));
    EXPECT_FALSE(missing.ok());
    // A missing file gives an error that names it, and the values of the last good load stay in
    // force.
    EXPECT_NE(missing.error().find("absent.json"), std::string::npos);
    EXPECT_EQ(Settings::GetString("server.address"), "192.0.2.7");
}

TEST_F(SettingsTest, ValuesOfTheWrongKindAreSkippedOneByOne) {
    auto path = Write("mixed.json", R"({
        "server.socketPort": "many",
        "server.servletPort": 70000,
        "credit.port": 31.5,
        "server.address": {"host": "10.0.0.1"},
        "cloud.endpoint": null,
        "credit.address": "192.0.2.9"
    })");
    // Five of the six values do not fit, yet the load succeeds: each is judged alone, and
    // credit.address still takes effect. 70000 is a whole number but lies above the highest port,
    // 65535.
    ASSERT_TRUE(Settings::Load(path).ok());
    EXPECT_EQ(Settings::GetInt("server.socketPort"), 9118);
    EXPECT_EQ(Settings::GetInt("server.servletPort"), 5080);
    EXPECT_EQ(Settings::GetInt("credit.port"), 3100);
    EXPECT_EQ(Settings::GetString("server.address"), "127.0.0.1");
    EXPECT_EQ(Settings::GetString("cloud.endpoint"), "http://127.0.0.1:8080/");
    EXPECT_EQ(Settings::GetString("credit.address"), "192.0.2.9");
    // Each skipped value must leave a log line with its key, or a typing error in the file would
    // silently run with the default.
    for (const char* key : {"server.socketPort", "server.servletPort", "credit.port", "server.address", "cloud.endpoint"}) {
        EXPECT_TRUE(log_.Contains(std::string("setting ") + key)) << key << "\n" << log_.Joined();
    }
}

TEST_F(SettingsTest, UnknownKeysAreKeptAndWarned) {
    auto path = Write("extra.json", R"({"lobby.bannerText": "welcome-9f3a", "server.address": "192.0.2.7"})");
    ASSERT_TRUE(Settings::Load(path).ok());
    EXPECT_EQ(Settings::GetString("lobby.bannerText"), "welcome-9f3a");
    auto keys = Settings::Keys();
    EXPECT_NE(std::find(keys.begin(), keys.end(), "lobby.bannerText"), keys.end());
    EXPECT_NE(std::find(keys.begin(), keys.end(), "server.address"), keys.end());
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    // The key is warned about exactly once, together with the file it came from.
    EXPECT_EQ(log_.Count("unknown setting in " + path + ": lobby.bannerText"), 1) << log_.Joined();
    // The value of an unknown key stays out of the log, because the key might be a mistyped
    // secret.
    EXPECT_FALSE(log_.Contains("welcome-9f3a"));
    // Holding a value does not make a key known: it can be read and listed, but IsKnown still says
    // no.
    EXPECT_FALSE(Settings::IsKnown("lobby.bannerText"));
}

TEST_F(SettingsTest, OverridesWinOverTheFileWhicheverComesFirst) {
    // The override is set before any file is loaded, so the load that follows must not push it
    // out. The port, which has no override yet, does come from the file.
    ASSERT_TRUE(Settings::ApplyArgument("server.address=10.1.1.1").ok());
    ASSERT_TRUE(Settings::Load(Write("a.json", R"({"server.address": "192.0.2.7", "server.socketPort": 19118})")).ok());
    EXPECT_EQ(Settings::GetString("server.address"), "10.1.1.1");
    EXPECT_EQ(Settings::GetInt("server.socketPort"), 19118);

    ASSERT_TRUE(Settings::Override("server.socketPort", "29118").ok());
    EXPECT_EQ(Settings::GetInt("server.socketPort"), 29118);
    ASSERT_TRUE(Settings::Load(Write("b.json", R"({"server.socketPort": 39118})")).ok());
    // The third port value, 39118, is loaded after the override and must stay hidden behind it.
    EXPECT_EQ(Settings::GetInt("server.socketPort"), 29118);

    // A reset drops the file layer and the overrides together, so both keys are back at their
    // defaults.
    Settings::ResetToDefaults();
    EXPECT_EQ(Settings::GetString("server.address"), "127.0.0.1");
    EXPECT_EQ(Settings::GetInt("server.socketPort"), 9118);
}

TEST_F(SettingsTest, CommandLineArguments) {
    struct Case {
        const char* argument;
        bool ok;
        const char* key;
        const char* value;  // the value afterwards
    };
    // The split is at the first equals sign, so the later ones in "?a=1&b=2" stay in the value.
    // Spaces around the key are trimmed, an empty value is allowed, and "+19000" is stored as
    // "19000". A port must be a whole number from 1 to 65535 with nothing after it, and both the
    // key and the equals sign are required.
    const Case cases[] = {
        {"server.address=10.2.2.2", true, "server.address", "10.2.2.2"},
        {" cloud.endpoint =http://h/", true, "cloud.endpoint", "http://h/"},
        {"devtools.sharePageUrl=http://h/?a=1&b=2", true, "devtools.sharePageUrl", "http://h/?a=1&b=2"},
        {"wechat.appId=", true, "wechat.appId", ""},
        {"server.socketPort=+19000", true, "server.socketPort", "19000"},
        {"server.socketPort=abc", false, "server.socketPort", "9118"},
        {"server.socketPort=0", false, "server.socketPort", "9118"},
        {"server.servletPort=65536", false, "server.servletPort", "5080"},
        {"server.servletPort=5080x", false, "server.servletPort", "5080"},
        {"server.address", false, "server.address", "127.0.0.1"},
        {"=10.0.0.1", false, "server.address", "127.0.0.1"},
    };
    for (const auto& c : cases) {
        // Each case has to start from the defaults. Otherwise "server.socketPort=abc" would find
        // the 19000 left by the case before it, not 9118.
        Settings::ResetToDefaults();
        EXPECT_EQ(Settings::ApplyArgument(c.argument).ok(), c.ok) << c.argument;
        EXPECT_EQ(Settings::GetString(c.key), c.value) << c.argument;
    }
}

TEST_F(SettingsTest, SetKeepsTheOldValueWhenTheNewOneDoesNotFit) {
    Settings::Set("server.socketPort", 20000);
    EXPECT_EQ(Settings::GetInt("server.socketPort"), 20000);
    // Set reports no status, so a rejected value shows only in the log and in the number staying
    // at 20000.
    Settings::Set("server.socketPort", "twenty");
    EXPECT_EQ(Settings::GetInt("server.socketPort"), 20000);
    EXPECT_TRUE(log_.Contains("setting server.socketPort is not a whole number"));
    Settings::Set("server.address", "10.3.3.3");
    EXPECT_EQ(Settings::GetString("server.address"), "10.3.3.3");
}

TEST_F(SettingsTest, FlagsAcceptTheUsualSpellings) {
    // Case and surrounding spaces do not matter. Text that is none of the known words, such as
    // "maybe" or an empty string, counts as false.
    const std::pair<const char*, bool> cases[] = {
        {"true", true}, {"TRUE", true}, {"1", true},    {"yes", true}, {"on", true},     {" true ", true},
        {"false", false}, {"0", false}, {"no", false},  {"off", false}, {"maybe", false}, {"", false},
    };
    for (auto [text, expected] : cases) {
        Settings::Set("devtools.someFlag", text);
        EXPECT_EQ(Settings::GetBool("devtools.someFlag"), expected) << '"' << text << '"';
    }
    Settings::Set("devtools.someFlag", true);
    EXPECT_TRUE(Settings::GetBool("devtools.someFlag"));
}

TEST_F(SettingsTest, SecretsNeverReachTheLog) {
    // The values differ from each other, so each search at the end stands for its own path into
    // the log. The first two have the expected form; the odd one does not, and so takes the
    // warning path.
    const std::string secret = "0123456789abcdef0123456789abcdef";
    const std::string token = "abcd123";
    const std::string oddSecret = "Not-Hex-Secret-Value";

    ASSERT_TRUE(Settings::ApplyArgument("wechat.appSecret=" + secret).ok());
    ASSERT_TRUE(Settings::Override("client.token", token).ok());
    Settings::Set("client.token", oddSecret);  // wrong form: warned about, value kept
    EXPECT_EQ(Settings::GetString("client.token"), oddSecret);
    // With a small s the key is unknown and carries no secret mark, so hiding the values of marked
    // keys alone would not be enough here.
    ASSERT_TRUE(Settings::ApplyArgument("wechat.appsecret=" + secret).ok());  // mistyped key

    auto good = Write("secret.json", "{\"wechat.appSecret\": \"" + secret + "\", \"client.token\": \"" + oddSecret + "\"}");
    ASSERT_TRUE(Settings::Load(good).ok());
    // Damaged right inside the secret: a parser message would quote it.
    auto bad = Write("bad.json", "{\"wechat.appSecret\": \"" + secret + "\n");
    EXPECT_FALSE(Settings::Load(bad).ok());
    // Without quotes the secret itself is what breaks the JSON, the spot a parser message tends to
    // quote. The returned error is checked as well as the log, since a caller may print it.
    auto bad2 = Write("bad2.json", "{\"wechat.appSecret\": " + secret + "}");
    auto status = Settings::Load(bad2);
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(status.error().find(secret), std::string::npos);

    // The log was not cleared on the way, so this one text covers every step above, the failed
    // loads included.
    std::string all = log_.Joined();
    EXPECT_EQ(all.find(secret), std::string::npos) << all;
    EXPECT_EQ(all.find(token), std::string::npos) << all;
    EXPECT_EQ(all.find(oddSecret), std::string::npos) << all;
    // The changes themselves are logged, without values.
    EXPECT_TRUE(log_.Contains("setting wechat.appSecret overridden (value hidden)")) << all;
    EXPECT_TRUE(log_.Contains("setting client.token does not look like")) << all;
}

TEST_F(SettingsTest, ExpectedFormsWarnButKeep) {
    // None of these values matches the form expected for its key, but a form is only advice: the
    // value is stored as given and the log gets a single warning. This differs from ports, where
    // an unfit value is turned away.
    const std::pair<const char*, const char*> odd[] = {
        {"quit.value", "12345"},
        {"quit.value", "12a4"},
        {"wechat.appId", "wx123"},
        {"wechat.appId", "xx0123456789abcdef"},
        {"client.token", "ABCD123"},
        {"platform", "Amiga"},
    };
    for (auto [key, value] : odd) {
        log_.Clear();
        Settings::Set(key, value);
        EXPECT_EQ(Settings::GetString(key), value);
        EXPECT_EQ(log_.Count(std::string("setting ") + key + " does not look like"), 1) << key << "=" << value;
    }
    // The counterparts that must pass without a warning. A token may be empty, which is also its
    // default.
    const std::pair<const char*, const char*> fine[] = {
        {"quit.value", "0420"}, {"wechat.appId", "wx0123456789abcdef"}, {"client.token", "abcd123"},
        {"platform", "IPhonePlayer"}, {"client.token", ""},
    };
    for (auto [key, value] : fine) {
        log_.Clear();
        Settings::Set(key, value);
        EXPECT_EQ(log_.Count("does not look like"), 0) << key << "=" << value;
    }
}

TEST_F(SettingsTest, ReadersAndWritersOnSeveralThreads) {
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int i = 0; i < 2000; ++i) {
            Settings::Set("server.address", i % 2 ? "10.0.0.1" : "10.0.0.2");
            Settings::Set("server.socketPort", 20000 + i % 2);
        }
        stop = true;
    });
    // Only this thread touches the counter, so it needs no atomic. The defaults count as good
    // values too, since a read may come before the first write.
    int bad = 0;
    while (!stop) {
        // The two keys are read in separate calls and may come from different rounds of the
        // writer, so each is checked alone and never as a pair.
        std::string a = Settings::GetString("server.address");
        int p = Settings::GetInt("server.socketPort");
        if (a != "127.0.0.1" && a != "10.0.0.1" && a != "10.0.0.2") ++bad;
        if (p != 9118 && p != 20000 && p != 20001) ++bad;
        (void)Settings::Keys();
    }
    // The writer must be joined before it goes out of scope, because destroying a thread that is
    // still joinable ends the process.
    writer.join();
    EXPECT_EQ(bad, 0);
}

TEST(SyncedTest, ReadWriteAndCompare) {
    Synced<std::string> text;
    EXPECT_TRUE(text.empty());
    text = "abc";
    std::string copy = text;
    EXPECT_EQ(copy, "abc");
    EXPECT_TRUE(text == "abc");
    EXPECT_FALSE(text.empty());
    // exchange hands back the value it replaced, so reading the old text and storing the new one
    // need no second call.
    EXPECT_EQ(text.exchange("def"), "abc");
    EXPECT_EQ(text.get(), "def");
    Synced<std::string> other{"xyz"};
    text = other;
    EXPECT_EQ(text.get(), "xyz");
}

TEST(SyncedTest, UpdateIsOneStepAcrossThreads) {
    Synced<std::string> card{"0"};
    auto add = [&] {
        for (int i = 0; i < 1000; ++i) {
            // The read, the addition and the write all happen within one update call. With a
            // separate get and assignment both threads could read 5 and both store 6, and one step
            // would be lost.
            card.update([](std::string& v) { v = std::to_string(std::stoi(v) + 1); });
        }
    };
    std::thread a(add), b(add);
    a.join();
    b.join();
    // Two threads add 1 a thousand times each, starting from 0, so any lost step leaves less than
    // 2000.
    EXPECT_EQ(card.get(), "2000");
}

}  // namespace
}  // namespace mj
