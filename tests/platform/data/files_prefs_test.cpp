// Files in the data folder and the key-value preferences.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/core/files.h"
#include "platform/data/preferences.h"
#include "support/harness.h"

namespace mj {
namespace {

// Exercises file writing, reading, appending, removal and path joining in a temporary folder, then
// the key-value preferences under a harness. The file tests judge results mostly through the same
// class's own calls; the permission test asks stat directly. The preference tests put a Reload
// between writing and reading back, so that the values have to survive in the file and not just in
// memory.
TEST(FilesTest, WriteReadAppendAndRemove) {
    test::TempDir dir;
    std::string path = dir.File("a.txt");
    ASSERT_TRUE(Files::WriteText(path, "第一行\n"));
    ASSERT_TRUE(Files::Append(path, "two"));
    auto text = Files::ReadText(path);
    ASSERT_TRUE(text);
    EXPECT_EQ(text.value(), "第一行\ntwo");
    ASSERT_TRUE(Files::Remove(path));
    EXPECT_FALSE(Files::Exists(path));
    auto missing = Files::ReadText(path);
    ASSERT_FALSE(missing);
    // A failed read has to name its file, so that the message alone tells which path was missing.
    EXPECT_NE(missing.error().find("a.txt"), std::string::npos);
}

TEST(FilesTest, OwnerOnlyFilesAreNotReadableByOthers) {
    test::TempDir dir;
    std::string path = dir.File("secret.txt");
    ASSERT_TRUE(Files::WriteText(path, "x", FileAccess::OwnerOnly));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file-type bits of st_mode and keeps the nine permission bits.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(FilesTest, AtomicWriteReplacesWholeOrNotAtAll) {
    test::TempDir dir;
    std::string path = dir.File("v.txt");
    ASSERT_TRUE(Files::WriteText(path, "old"));
    ASSERT_TRUE(Files::WriteAtomically(path, Bytes{'n', 'e', 'w'}));
    EXPECT_EQ(Files::ReadText(path).value(), "new");
    EXPECT_FALSE(Files::Exists(path + ".part"));
    // The parent folders do not exist, so the write must report failure and not create them.
    EXPECT_FALSE(Files::WriteAtomically(dir.File("no/such/dir/v.txt"), Bytes{'x'}));
}

TEST(FilesTest, JoinUsesOneSlash) {
    EXPECT_EQ(Files::Join("a", "b"), "a/b");
    EXPECT_EQ(Files::Join("a/", "/b"), "a/b");
    EXPECT_EQ(Files::Join("a/", "b"), "a/b");
    EXPECT_EQ(Files::Join("", "b"), "b");
}

TEST(PlayerPrefsTest, ValuesSurviveAReload) {
    test::Harness h;
    PlayerPrefs::SetString("serverIP", "10.0.0.1");
    PlayerPrefs::SetInt("BGM_Setting", 0);
    PlayerPrefs::SetFloat("vol", 0.5f);
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetString("serverIP"), "10.0.0.1");
    // The stored 0 differs from the fallback 1, so a lost key would show up as 1.
    EXPECT_EQ(PlayerPrefs::GetInt("BGM_Setting", 1), 0);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("vol"), 0.5f);
    EXPECT_TRUE(PlayerPrefs::HasKey("serverIP"));
    PlayerPrefs::DeleteKey("serverIP");
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("serverIP"));
    EXPECT_EQ(PlayerPrefs::GetString("serverIP", "none"), "none");
}

TEST(PlayerPrefsTest, WrongKindOrDamagedFileGivesTheFallback) {
    test::Harness h;
    PlayerPrefs::SetString("n", "text");
    EXPECT_EQ(PlayerPrefs::GetInt("n", 42), 42);
    ASSERT_TRUE(Files::WriteText(Files::DataPath("prefs.json"), "{not json"));
    PlayerPrefs::Reload();
    // The reload drops the "text" held until now, so even a read of the right kind gives the
    // fallback.
    EXPECT_EQ(PlayerPrefs::GetString("n", "fallback"), "fallback");
    EXPECT_TRUE(h.log().Contains("damaged"));
}

}  // namespace
}  // namespace mj
