// The saved login on disk and in memory, the login hash and the time text.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <string>

#include "connection/signin/cookie_helper.h"
#include "connection/socket/hooks.h"
#include "connection/startup/menu_ui_manager.h"
#include "connection/signin/save_cookie.h"
#include "platform/core/application.h"
#include "platform/core/files.h"
#include "platform/core/game_object.h"
#include "shared/online_game_info.h"
#include "support/file_mode.h"
#include "support/harness.h"

namespace mj {
namespace {

// The harness is a member, so it is built before the constructor body runs and is still alive
// during the destructor body. Each test thus sets and clears the static login state inside a
// working harness.
class SavedLoginFiles : public ::testing::Test {
protected:
    SavedLoginFiles() {
        OnlineGameInfo::ResetForTests();
        ConnectionHooks::ResetForTests();
        Application::SetPlatform(RuntimePlatform::LinuxPlayer);
    }
    ~SavedLoginFiles() override {
        // Undoes the Windows test and empties the in-memory login, which is static and would
        // otherwise be seen by the next test.
        Application::SetPlatform(RuntimePlatform::LinuxPlayer);
        CookieHelper::username = std::string();
        CookieHelper::finalStr = std::string();
        CookieHelper::TimeStamp = std::string();
    }

    static void Save(const std::string& user, const std::string& hash, const std::string& time) {
        // The hash and time are passed through OnlineGameInfo, so they have to be in place before
        // SaveCookie runs.
        OnlineGameInfo::finalstr = hash;
        OnlineGameInfo::timestamp = time;
        CookieHelper::SaveCookie(user);
    }
    std::string Raw(const char* file) const {
        auto text = Files::ReadText(Application::persistentDataPath() + file);
        // A missing file yields a text without a line end, which cannot equal any of the expected
        // contents.
        return text ? text.value() : "<missing>";
    }

    test::Harness h;
};

TEST(LoginHash, IsUppercaseMd5OfUserTimeAndPassword) {
    // Expected digests computed outside the client (md5sum of the UTF-8 bytes).
    EXPECT_EQ(MenuUIManager::LoginHash("alice", "1577836800", "secret"), "D1FF8BBA92FF92E7D55923958133E06A");
    // Text outside ASCII pins down the bytes that are hashed: converting it to another encoding
    // first would give a different digest.
    EXPECT_EQ(MenuUIManager::LoginHash("张三", "1577836800", "密码"), "C1ED7DCF841985BDB34B37F7AF8F32A6");
}

TEST_F(SavedLoginFiles, FilesHoldEachValueAndALineEndOwnerOnly) {
    Save("alice", "D1FF8BBA92FF92E7D55923958133E06A", "1577836800");
    // Read past the getters on purpose, because they strip the line end that is being checked.
    EXPECT_EQ(Raw("/username.txt"), "alice\n");
    EXPECT_EQ(Raw("/finalStr.txt"), "D1FF8BBA92FF92E7D55923958133E06A\n");
    EXPECT_EQ(Raw("/TimeStamp.txt"), "1577836800\n");
    for (const char* file : {"/username.txt", "/finalStr.txt", "/TimeStamp.txt"}) {
        EXPECT_EQ(test::FileMode(Application::persistentDataPath() + file), 0600u) << file;
    }
    EXPECT_TRUE(CookieHelper::HasCookie());
}

TEST_F(SavedLoginFiles, ValuesReadBackExactlyAsWritten) {
    // Punctuation, a quote, an inner space, a tab and multi-byte characters show that values are
    // neither escaped nor cut at a separator.
    for (std::string user : {"ab!", "a!b@c.d", "张三", "O'Neil x", "名字.with-dash+plus", "tab\there"}) {
        Save(user, "HASH", "170");
        EXPECT_EQ(CookieHelper::Getusername(), user);
        ASSERT_TRUE(CookieHelper::Saved().has_value());
        EXPECT_EQ(CookieHelper::Saved()->username, user);
    }
}

TEST_F(SavedLoginFiles, OnlyOneTrailingLineEndIsStripped) {
    const std::string dir = Application::persistentDataPath();
    // A carriage return and line feed count as one line end, so both go. Of two line feeds one
    // stays, giving "ABC" and a line feed, and a value without a line end loses nothing.
    ASSERT_TRUE(Files::WriteText(dir + "/finalStr.txt", "ABC\r\n"));
    EXPECT_EQ(CookieHelper::GetfinalStr(), "ABC");
    ASSERT_TRUE(Files::WriteText(dir + "/finalStr.txt", "ABC\n\n"));
    EXPECT_EQ(CookieHelper::GetfinalStr(), "ABC\n");
    ASSERT_TRUE(Files::WriteText(dir + "/finalStr.txt", "ABC"));
    EXPECT_EQ(CookieHelper::GetfinalStr(), "ABC");
}

TEST_F(SavedLoginFiles, MissingOrEmptyValueMeansNoSavedLogin) {
    // Holds because the test begins with no saved files; an absent file reads as an empty value,
    // not as an error.
    EXPECT_FALSE(CookieHelper::HasCookie());
    EXPECT_EQ(CookieHelper::Getusername(), "");
    Save("alice", "HASH", "170");
    // A lone line end strips down to an empty value. One empty value of the three is enough to
    // make the whole login count as absent.
    ASSERT_TRUE(Files::WriteText(Application::persistentDataPath() + "/TimeStamp.txt", "\n"));
    EXPECT_FALSE(CookieHelper::HasCookie());
    EXPECT_FALSE(CookieHelper::Saved().has_value());
    // Saves all three again, so that the file removed next is the sole reason for the login being
    // absent.
    Save("alice", "HASH", "170");
    ASSERT_TRUE(Files::Remove(Application::persistentDataPath() + "/finalStr.txt"));
    EXPECT_FALSE(CookieHelper::HasCookie());
}

TEST_F(SavedLoginFiles, DeleteRemovesTheThreeFiles) {
    Save("alice", "HASH", "170");
    CookieHelper::DeleteCookie();
    EXPECT_TRUE(h.log().Contains("清除cookie"));
    EXPECT_FALSE(CookieHelper::HasCookie());
    for (const char* file : {"/username.txt", "/finalStr.txt", "/TimeStamp.txt"}) {
        EXPECT_FALSE(Files::Exists(Application::persistentDataPath() + file)) << file;
    }
    // Deleting when the files are already gone must stay quiet: it is not logged as a failed
    // removal.
    CookieHelper::DeleteCookie();  // nothing left to remove
    EXPECT_FALSE(h.log().Contains("not removed"));
}

TEST_F(SavedLoginFiles, SavingReplacesTheOldLogin) {
    // Each value is longer than its replacement, so a save that wrote over the old bytes without
    // cutting the file would leave a tail behind "bob".
    Save("alice-with-a-long-name", "LONGHASHLONGHASH", "1577836800");
    Save("bob", "H2", "17");
    EXPECT_EQ(Raw("/username.txt"), "bob\n");
    EXPECT_EQ(Raw("/finalStr.txt"), "H2\n");
    EXPECT_EQ(Raw("/TimeStamp.txt"), "17\n");
}

TEST_F(SavedLoginFiles, WindowsPlayerKeepsTheLoginInMemoryOnly) {
    Application::SetPlatform(RuntimePlatform::WindowsPlayer);
    // The same save call as elsewhere; the platform alone moves the values into the static fields,
    // and no username file appears.
    Save("alice", "HASH", "170");
    EXPECT_TRUE(CookieHelper::HasCookie());
    EXPECT_EQ(CookieHelper::Getusername(), "alice");
    EXPECT_EQ(CookieHelper::finalStr.get(), "HASH");
    EXPECT_FALSE(Files::Exists(Application::persistentDataPath() + "/username.txt"));
    CookieHelper::DeleteCookie();
    EXPECT_FALSE(CookieHelper::HasCookie());
    EXPECT_EQ(CookieHelper::username.get(), "");
}

TEST_F(SavedLoginFiles, DesktopLinuxPlayerUsesTheFiles) {
    Save("alice", "HASH", "170");
    // The in-memory fields stay empty when files are used. This counts on the fixture having
    // cleared them after earlier tests.
    EXPECT_EQ(CookieHelper::username.get(), "");
    EXPECT_TRUE(Files::Exists(Application::persistentDataPath() + "/username.txt"));
}

TEST_F(SavedLoginFiles, HooksReachTheSavedLogin) {
    // The fixture's constructor resets the hooks, so they must be installed here before the first
    // call.
    CookieHelper::InstallHooks();
    // Asked before and again after the save: the hook looks the login up on each call and does not
    // keep what it found at installation.
    EXPECT_FALSE(ConnectionHooks::savedLogin().has_value());
    Save("alice", "HASH", "170");
    auto saved = ConnectionHooks::savedLogin();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->username, "alice");
    EXPECT_EQ(saved->finalStr, "HASH");
    EXPECT_EQ(saved->timeStamp, "170");
    ConnectionHooks::deleteSavedLogin();
    EXPECT_FALSE(CookieHelper::HasCookie());
}

TEST_F(SavedLoginFiles, SaveCookieComponentLogsWhenDestroyed) {
    GameObject* o = GameObject::Create("cookie");
    o->AddComponent<SaveCookie>();
    h.Frames(1);
    DestroyImmediate(o);
    EXPECT_TRUE(h.log().Contains("<color=red>save cookies</color>"));
}

// ---- time text ----

std::tm Wall(int year, int month, int day, int hour, int minute, int second) {
    // The fields start at zero, and tm counts years from 1900 and months from 0, so 2020-01-01 is
    // stored as year 120, month 0, day 1.
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

TEST(TimeText, WallClockMinusEightOClockOfTheEpochDay) {
    struct Case {
        std::tm wall;
        double fraction;
        const char* text;
    };
    // The result is the wall clock read as if it were UTC, less eight hours. 08:00 on the epoch
    // day gives 0 and midnight gives -28800. For ties, 1577836800.5 stays at the even 1577836800,
    // while 1577836801.5 goes up to 1577836802.
    const Case cases[] = {
        {Wall(2020, 1, 1, 8, 0, 0), 0.0, "1577836800"},
        {Wall(1970, 1, 1, 8, 0, 0), 0.0, "0"},
        {Wall(1970, 1, 1, 0, 0, 0), 0.0, "-28800"},
        {Wall(2038, 1, 19, 11, 14, 8), 0.0, "2147483648"},  // one past the 32-bit limit
        {Wall(2040, 6, 1, 12, 0, 0), 0.0, "2222136000"},
        {Wall(2106, 2, 7, 14, 28, 16), 0.0, "4294967296"},
        // Fractions round to the nearest second, ties to even.
        {Wall(2020, 1, 1, 8, 0, 0), 0.5, "1577836800"},
        {Wall(2020, 1, 1, 8, 0, 1), 0.5, "1577836802"},
        {Wall(2020, 1, 1, 8, 0, 0), 0.49, "1577836800"},
        {Wall(2020, 1, 1, 8, 0, 0), 0.51, "1577836801"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MenuUIManager::TimeStampOf(c.wall, c.fraction), c.text) << c.text;
    }
}

TEST(TimeText, NowFollowsTheLocalClock) {
    // The clock is read on both sides of the call, so the check still holds if a second passes in
    // between.
    std::time_t before = std::time(nullptr);
    std::string text = MenuUIManager::TimeStamp();
    std::time_t after = std::time(nullptr);
    std::tm local{};
    localtime_r(&before, &local);
    // Zero in a zone eight hours ahead of UTC, and -28800 where local time is UTC.
    long long offset = local.tm_gmtoff - 8 * 3600;  // the zone's offset against eight hours
    long long value = std::stoll(text);
    EXPECT_GE(value, static_cast<long long>(before) + offset);
    // The extra second covers a fraction that rounds up to the next whole second.
    EXPECT_LE(value, static_cast<long long>(after) + offset + 1);
    // Compares lengths and not values, since the second may change between the two calls.
    EXPECT_EQ(SaveCookie::TimeStamp().size(), text.size());
}

}  // namespace
}  // namespace mj
