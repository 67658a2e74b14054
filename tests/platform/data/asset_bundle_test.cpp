// Resource bundles: zip archives of text and pictures, built here with libzip.
#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>

#include "platform/data/asset_bundle.h"
#include "platform/core/files.h"
#include "support/harness.h"
#include "support/picture_bytes.h"

namespace mj {
namespace {

// Builds small zip archives with libzip in a temporary folder and opens them through AssetBundle.
// The fixture writes one archive that mixes usable entries with entries whose paths climb out or
// are absolute, and tests read it, overwrite it or cut it short. Opening and loading are separate
// steps that each return a Result, so a test can tell an archive that will not open from an entry
// that will not load.
struct ZipEntry {
    std::string name;
    Bytes data;
    bool store = false;  // uncompressed
};

// Writes a zip archive; an entry name ending in "/" is a folder.
void WriteZip(const std::string& path, const std::vector<ZipEntry>& entries) {
    int err = 0;
    // ZIP_TRUNCATE drops the old contents, so a test can write a new archive over the fixture's
    // path.
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    // A failed ASSERT returns from this helper only; the failure is recorded, but a test body that
    // called it goes on.
    ASSERT_NE(z, nullptr) << "zip_open " << err;
    for (auto& e : entries) {
        if (!e.name.empty() && e.name.back() == '/') {
            ASSERT_GE(zip_dir_add(z, e.name.c_str(), ZIP_FL_ENC_UTF_8), 0);
            continue;
        }
        // The last argument, 0, leaves the buffer with the caller. libzip reads it only when the
        // archive is closed, so the entries must stay alive and unchanged until then.
        zip_source_t* src = zip_source_buffer(z, e.data.data(), e.data.size(), 0);
        ASSERT_NE(src, nullptr);
        // On success the archive takes over the source, so it is not freed here.
        zip_int64_t idx = zip_file_add(z, e.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        ASSERT_GE(idx, 0) << zip_strerror(z);
        if (e.store) zip_set_file_compression(z, static_cast<zip_uint64_t>(idx), ZIP_CM_STORE, 0);
    }
    // The archive is written to disk here, not by the calls above.
    ASSERT_EQ(zip_close(z), 0);
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Width and height differ, so swapped axes would show. The last pixel's low byte is 0x80 where the
// others have 0xFF, so a PNG round trip that lost that byte would show too.
std::shared_ptr<Texture> Picture() {
    auto t = std::make_shared<Texture>(3, 2);
    t->SetPixel(0, 0, 0xFF0000FF);
    t->SetPixel(1, 0, 0x00FF00FF);
    t->SetPixel(2, 1, 0x0000FF80);
    return t;
}

class AssetBundleTest : public testing::Test {
protected:
    void SetUp() override {
        Result<Bytes> png = Picture()->EncodeToPNG();
        ASSERT_TRUE(png) << png.error();
        png_ = png.value();
        Result<Bytes> jpg = Picture()->EncodeToJPG();
        ASSERT_TRUE(jpg) << jpg.error();
        jpg_ = jpg.value();
        path_ = dir_.File("dqds.hotpack");
        // The order matters: the test of AllAssetNames expects the usable entries in the order
        // written here. The bom.txt literal is split because 42 would otherwise be read as part of
        // the hex escape before it.
        WriteZip(path_, {
                            {"ver.txt", Text("3")},
                            {"bom.txt", Text("\xEF\xBB\xBF" "42")},
                            {"dqds.jpg", jpg_},
                            {"assets/pics/page1.png", png_},
                            {"assets/", {}},
                            {"../evil.txt", Text("x")},
                            {"/abs.txt", Text("x")},
                            {"a/../../up.txt", Text("x")},
                            {"C:/win.txt", Text("x")},
                            {"a\\..\\..\\back.txt", Text("x")},
                        });
    }

    test::TempDir dir_;
    std::string path_;
    Bytes png_, jpg_;
};

TEST_F(AssetBundleTest, LoadsTextByNameWithOrWithoutExtension) {
    auto bundle = AssetBundle::LoadFromFile(path_);
    ASSERT_TRUE(bundle) << bundle.error();
    EXPECT_EQ(bundle.value()->name(), "dqds.hotpack");
    // A name matches with its extension, without it, and in another letter case.
    for (const char* name : {"ver.txt", "ver", "VER.TXT"}) {
        auto text = bundle.value()->LoadText(name);
        ASSERT_TRUE(text) << name << ": " << text.error();
        EXPECT_EQ(text.value(), "3") << name;
    }
    EXPECT_EQ(bundle.value()->LoadText("bom.txt").value(), "42");  // byte-order mark dropped
    // LoadBytes gives the raw data: 3 bytes of mark and 2 digits.
    EXPECT_EQ(bundle.value()->LoadBytes("bom.txt").value().size(), 5u);
}

TEST_F(AssetBundleTest, LoadsPngAndJpgSprites) {
    auto bundle = AssetBundle::LoadFromFile(path_);
    ASSERT_TRUE(bundle);
    auto page = bundle.value()->LoadSprite("page1.png");  // found by file name inside a folder
    ASSERT_TRUE(page) << page.error();
    EXPECT_EQ(page.value()->name, "page1");
    ASSERT_TRUE(page.value()->texture);
    EXPECT_EQ(page.value()->w(), 3);
    EXPECT_EQ(page.value()->h(), 2);
    EXPECT_EQ(page.value()->texture->GetPixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(page.value()->texture->GetPixel(2, 1), 0x0000FF80u);
    // The full path inside the archive works as well as the bare file name, and so does the name
    // without its extension.
    EXPECT_TRUE(bundle.value()->LoadSprite("assets/pics/page1.png"));
    EXPECT_TRUE(bundle.value()->LoadSprite("page1"));

    auto guide = bundle.value()->LoadSprite("dqds.jpg");
    ASSERT_TRUE(guide) << guide.error();
    // Only the size is compared, because JPEG is lossy and the pixels need not come back exact.
    EXPECT_EQ(guide.value()->w(), 3);
    EXPECT_EQ(guide.value()->h(), 2);
}

TEST_F(AssetBundleTest, AGuidePictureThatHidesItsSizeIsRefusedUndecoded) {
    // A stray RST0 before a 16000x16000 frame, and a 16x16 decoy where a walk that gives RST0 a length lands.
    WriteZip(path_, {{"dqds.jpg", test::JpgWithDecoyFrame(0xD0, 16000, 16000, 16, 16)}});
    // The archive itself is sound, so it opens; the refusal comes when the sprite is loaded.
    auto bundle = AssetBundle::LoadFromFile(path_);
    ASSERT_TRUE(bundle) << bundle.error();
    auto guide = bundle.value()->LoadSprite("dqds.jpg");
    ASSERT_FALSE(guide);
    // The message must give the size of the real frame. Had the 16x16 decoy been believed, the
    // picture would have passed as small.
    EXPECT_NE(guide.error().find("too large: 16000x16000"), std::string::npos) << guide.error();
}

TEST_F(AssetBundleTest, MissingNamesAndNonPicturesAreErrors) {
    auto bundle = AssetBundle::LoadFromFile(path_);
    ASSERT_TRUE(bundle);
    auto missing = bundle.value()->LoadText("notice.txt");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("notice.txt"), std::string::npos);
    // This entry exists but holds text, so it fails as a picture and not as a missing name.
    EXPECT_FALSE(bundle.value()->LoadSprite("ver.txt"));
    EXPECT_FALSE(bundle.value()->LoadSprite("page2.png"));
    EXPECT_FALSE(bundle.value()->LoadSprite(""));
    EXPECT_FALSE(bundle.value()->Contains("page2.png"));
    EXPECT_TRUE(bundle.value()->Contains("page1.png"));
}

TEST_F(AssetBundleTest, EntriesThatClimbOutOrAreAbsoluteAreIgnored) {
    auto bundle = AssetBundle::LoadFromFile(path_);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle.value()->AllAssetNames(),
              (std::vector<std::string>{"ver.txt", "bom.txt", "dqds.jpg", "assets/pics/page1.png"}));
    // Each entry is tried by its bare file name as well as by path. Assets are also found by file
    // name alone, so a kept "../evil.txt" would answer to "evil.txt".
    for (const char* name : {"../evil.txt", "evil.txt", "evil", "/abs.txt", "abs.txt", "up.txt", "win.txt",
                             "C:/win.txt", "back.txt", "a\\..\\..\\back.txt"})
        EXPECT_FALSE(bundle.value()->LoadText(name)) << name;
    // Nothing was written next to the archive or above it.
    EXPECT_EQ(Files::List(dir_.path()), std::vector<std::string>{"dqds.hotpack"});
    // This is where "../evil.txt" would land if it were unpacked into the folder.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir_.path()).parent_path() / "evil.txt"));
}

TEST_F(AssetBundleTest, TruncatedOrCorruptArchivesAreErrors) {
    Bytes whole = Files::ReadBytes(path_).value();
    // The cuts run from an empty file to one short of its last byte. A zip ends with the record
    // that locates its directory, 22 bytes long without a comment, so the cut at size - 22 removes
    // just that record.
    for (std::size_t keep : {std::size_t{0}, std::size_t{4}, std::size_t{30}, whole.size() / 2, whole.size() - 22,
                             whole.size() - 1}) {
        std::string cut = dir_.File("cut.hotpack");
        ASSERT_TRUE(Files::WriteBytes(cut, Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(keep))));
        auto bundle = AssetBundle::LoadFromFile(cut);
        EXPECT_FALSE(bundle) << "kept " << keep << " of " << whole.size() << " bytes";
    }
    // Starts with the signature of a zip's end record, so finding those four bytes is not enough
    // to accept the data.
    Bytes notZip = Text("PK\x05\x06 but not really a zip archive at all");
    EXPECT_FALSE(AssetBundle::LoadFromMemory(notZip));
    auto missing = AssetBundle::LoadFromFile(dir_.File("none.hotpack"));
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("none.hotpack"), std::string::npos);
}

TEST_F(AssetBundleTest, AnAssetWithDamagedDataIsAnError) {
    std::string text(4000, 'a');
    // A repeating alphabet gives the search below a pattern to find.
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
    std::string path = dir_.File("damaged.hotpack");
    // page.txt is stored uncompressed so that its text appears as it is in the archive's bytes;
    // compressed, it could not be found and altered in place.
    WriteZip(path, {{"page.txt", Text(text), true}, {"ok.txt", Text("fine")}});
    Bytes bytes = Files::ReadBytes(path).value();
    auto at = std::search(bytes.begin(), bytes.end(), text.begin(), text.begin() + 26);
    ASSERT_NE(at, bytes.end());
    // Index 1000 holds 'm' (1000 % 26 = 12), which becomes 'M'. The length stays the same and the
    // text still looks plausible, so it is the entry's checksum that gives the damage away.
    at[1000] ^= 0x20;  // one flipped bit inside the stored data
    auto bundle = AssetBundle::LoadFromMemory(bytes, "damaged");
    // The directory is intact, so the bundle opens and the damage shows only when that entry is
    // loaded.
    ASSERT_TRUE(bundle) << bundle.error();
    auto page = bundle.value()->LoadText("page.txt");
    ASSERT_FALSE(page);
    EXPECT_NE(page.error().find("page.txt"), std::string::npos);
    // Damage to one entry leaves the others readable.
    EXPECT_EQ(bundle.value()->LoadText("ok.txt").value(), "fine");
}

TEST_F(AssetBundleTest, UnloadFreesTheArchiveAndOptionallyItsSprites) {
    auto bundle = AssetBundle::LoadFromFile(path_);
    ASSERT_TRUE(bundle);
    auto kept = bundle.value()->LoadSprite("page1");
    ASSERT_TRUE(kept);
    bundle.value()->Unload(false);
    EXPECT_FALSE(bundle.value()->loaded());
    // After unloading, lookups return errors and the name list is empty, while the bundle object
    // itself can still be called.
    EXPECT_FALSE(bundle.value()->LoadText("ver.txt"));
    EXPECT_FALSE(bundle.value()->LoadSprite("page1"));
    EXPECT_TRUE(bundle.value()->AllAssetNames().empty());
    EXPECT_TRUE(kept.value()->texture);  // a sprite already taken stays whole

    auto again = AssetBundle::LoadFromFile(path_);
    ASSERT_TRUE(again);
    auto taken = again.value()->LoadSprite("dqds.jpg");
    ASSERT_TRUE(taken);
    again.value()->Unload(true);
    // Unload(true) takes the texture out of a sprite that the test still holds, so the sprite
    // pointer stays valid but has no picture.
    EXPECT_FALSE(taken.value()->texture);
    again.value()->Unload(true);  // twice is harmless
}

TEST_F(AssetBundleTest, ALoadedBundleSurvivesItsFileBeingReplaced) {
    auto bundle = AssetBundle::LoadFromFile(path_);
    ASSERT_TRUE(bundle);
    WriteZip(path_, {{"ver.txt", Text("4")}});  // a newer download over the same file
    EXPECT_EQ(bundle.value()->LoadText("ver.txt").value(), "3");
    // The new archive has no dqds.jpg, so the picture can only come from what was loaded before
    // the file was replaced.
    EXPECT_TRUE(bundle.value()->LoadSprite("dqds.jpg"));
    EXPECT_EQ(AssetBundle::LoadFromFile(path_).value()->LoadText("ver.txt").value(), "4");
}

}  // namespace
}  // namespace mj
