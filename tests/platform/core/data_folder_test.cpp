// The data folder is the owner's alone, whether it is made or was already there.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/core/application.h"
#include "platform/core/files.h"
#include "support/file_mode.h"
#include "support/harness.h"

namespace mj {
namespace {

TEST(DataFolderTest, IsOwnerOnlyWhenMadeAndWhenItWasWider) {
    test::TempDir dir;
    // The data path is shared by the whole process, so it is put back at the end for the tests
    // that run after this one.
    const std::string before = Application::persistentDataPath();
    struct Case {
        const char* what;
        std::string path;
        int existingMode;  // -1: not there yet
    };
    const Case cases[] = {
        {"made, nested", dir.File("a/b/data"), -1},
        {"there with 0755", dir.File("wide"), 0755},
        {"there with 0777", dir.File("open"), 0777},
        {"there with 0700", dir.File("tight"), 0700},
    };
    for (const auto& c : cases) {
        if (c.existingMode >= 0) {
            std::filesystem::create_directories(c.path);
            // The mode given to a new folder is narrowed by the umask, so chmod is needed to get
            // exactly the mode of the case.
            ASSERT_EQ(::chmod(c.path.c_str(), static_cast<mode_t>(c.existingMode)), 0);
        }
        // This one call has to make a missing folder, parents included, and narrow one that
        // exists. Only the last folder of the nested path is checked for its mode.
        Application::SetPersistentDataPath(c.path);
        EXPECT_EQ(test::FileMode(c.path), 0700u) << c.what;
        EXPECT_EQ(Application::persistentDataPath(), c.path) << c.what;
    }
    Application::SetPersistentDataPath(before);
}

TEST(DataFolderTest, OwnerOnlyWritesTightenAFileThatWasWider) {
    test::TempDir dir;
    for (bool atomically : {false, true}) {
        SCOPED_TRACE(atomically ? "atomically" : "in place");
        const std::string path = dir.File(atomically ? "a.txt" : "b.txt");
        ASSERT_TRUE(Files::WriteText(path, "old"));
        // The file must already be there and be wider. Opening an existing file leaves its mode
        // alone, so an in-place write has to set 0600 itself, while an atomic one puts a new file
        // in its place.
        ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
        Bytes text{'n', 'e', 'w'};
        Status s = atomically ? Files::WriteAtomically(path, text, FileAccess::OwnerOnly)
                              : Files::WriteBytes(path, text, FileAccess::OwnerOnly);
        ASSERT_TRUE(s) << s.error();
        EXPECT_EQ(test::FileMode(path), 0600u);
        EXPECT_EQ(Files::ReadText(path).value(), "new");
    }
}

TEST(DataFolderTest, AnAtomicWriteDoesNotFollowALinkAtItsTemporaryName) {
    test::TempDir dir;
    const std::string elsewhere = dir.File("elsewhere.txt");
    ASSERT_TRUE(Files::WriteText(elsewhere, "keep"));
    const std::string path = dir.File("saved.txt");
    // An atomic write goes through the path with ".part" added. Here that name is a link to
    // another file, so following it would overwrite "keep"; the write has to fail instead.
    std::filesystem::create_symlink(elsewhere, path + ".part");
    Status s = Files::WriteAtomically(path, Bytes{'x'}, FileAccess::OwnerOnly);
    EXPECT_FALSE(s);
    EXPECT_EQ(Files::ReadText(elsewhere).value(), "keep");
}

}  // namespace
}  // namespace mj
