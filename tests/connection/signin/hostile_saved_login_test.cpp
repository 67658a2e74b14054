// Saved-login files are written owner-only every time, also over wider files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "connection/signin/cookie_helper.h"
#include "platform/core/application.h"
#include "platform/core/files.h"
#include "shared/online_game_info.h"
#include "support/file_mode.h"
#include "support/harness.h"

namespace mj {
namespace {

TEST(SavedLoginRights, FilesThatWereWiderAreOwnerOnlyAfterTheNextSave) {
    test::TempDir dir;
    // The data path is process-wide state and this test has no fixture to restore it, so the value
    // found here is put back on the last line.
    const std::string before = Application::persistentDataPath();
    // The platform decides where a login is kept: a Windows player holds it in memory, so a
    // file-writing platform must be chosen first.
    Application::SetPlatform(RuntimePlatform::LinuxPlayer);
    Application::SetPersistentDataPath(dir.File("data"));
    const char* files[] = {"/username.txt", "/finalStr.txt", "/TimeStamp.txt"};
    for (const char* f : files) {
        const std::string path = Application::persistentDataPath() + f;
        // Rewriting an existing file normally leaves its permission bits alone. Starting from 0644
        // therefore makes the 0600 check below prove that the save narrows the rights itself.
        ASSERT_TRUE(Files::WriteText(path, "old\n"));
        ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    }
    OnlineGameInfo::finalstr = std::string("HASH");
    OnlineGameInfo::timestamp = std::string("1577836800");
    CookieHelper::SaveCookie("alice");
    for (const char* f : files) EXPECT_EQ(test::FileMode(Application::persistentDataPath() + f), 0600u) << f;
    EXPECT_EQ(test::FileMode(Application::persistentDataPath()), 0700u);
    ASSERT_TRUE(CookieHelper::Saved().has_value());
    EXPECT_EQ(CookieHelper::Saved()->username, "alice");
    CookieHelper::DeleteCookie();
    OnlineGameInfo::ResetForTests();
    Application::SetPersistentDataPath(before);
}

}  // namespace
}  // namespace mj
