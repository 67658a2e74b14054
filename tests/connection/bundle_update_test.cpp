// The resource-bundle check over loopback: versions, the set's download, cut-short downloads, and pictures from bundles.
#include <gtest/gtest.h>
#include <zip.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "connection/bundle_update.h"
#include "platform/application.h"
#include "platform/asset_bundle.h"
#include "platform/files.h"
#include "platform/game_object.h"
#include "platform/settings.h"
#include "platform/texture.h"
#include "shared/const_info.h"
#include "support/harness.h"
#include "support/http_server.h"

namespace mj::test {
namespace {

// Runs the bundle check against a loopback HTTP server, with zip archives marked by version
// standing for the cloud set and the local set. A test serves and installs its sets first, then
// RunLobby starts a component that owns the check and steps frames until it settles. The marks on
// disk, the local version, the request counts and the completion count tell what was replaced. A
// restart is played by destroying the lobby and running another over the same folder.
constexpr const char* kCloudFolder = "/lanshimj/Android/StreamingAssets/";

// A bundle (zip archive) of named entries, as bytes.
std::string Zip(const std::map<std::string, std::string>& entries) {
    // The archive is only a stepping stone: its bytes are read back into memory before the
    // temporary folder goes out of scope.
    TempDir dir;
    std::string path = dir.File("b.zip");
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    EXPECT_NE(z, nullptr);
    if (!z) return {};
    for (const auto& [name, data] : entries) {
        // The last argument, 0, means libzip neither copies nor frees the data. It reads the
        // buffer only in zip_close, so the entries must stay alive until then.
        zip_source_t* src = zip_source_buffer(z, data.data(), data.size(), 0);
        // On success the archive takes over the source, so it is not freed here. The flag marks
        // the entry name as UTF-8.
        EXPECT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8), 0);
    }
    // Closing is what writes the file, so it has to come before the bytes are read.
    EXPECT_EQ(zip_close(z), 0);
    auto bytes = Files::ReadBytes(path);
    return bytes ? std::string(bytes.value().begin(), bytes.value().end()) : std::string();
}

// A 4x4 picture in one colour. A failed encode gives an empty string, not an error.
std::string Jpg(std::uint32_t rgba) {
    Texture t(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) t.SetPixel(x, y, rgba);
    auto jpg = t.EncodeToJPG();
    return jpg ? std::string(jpg.value().begin(), jpg.value().end()) : std::string();
}

std::string VersionBundle(const std::string& version) { return Zip({{"ver.txt", version}}); }

// A bundle of the set, told apart by its `mark` text.
std::string SetBundle(const std::string& name, const std::string& mark) {
    // "page3.hotpack" gives the stem "page3" and so the entry "page3.jpg". A name without a dot
    // would be kept whole, since find returns npos.
    std::string stem = name.substr(0, name.find('.'));
    return Zip({{stem + ".jpg", Jpg(0x336699FF)}, {"mark.txt", mark}});
}

// The lobby controller's part in the check: it owns the tasks and counts completions.
class Lobby : public Component {
public:
    // The check is a member of the component, so destroying the lobby ends the check with it.
    BundleUpdate bundles;
    int completions = 0;
    void Start() override {
        // Set before Begin, so that no completion can be missed.
        bundles.LoadBundleComplete = [this] { ++completions; };
        bundles.Begin(*this);
    }
};

class BundleTest : public ::testing::Test {
protected:
    BundleTest() {
        Settings::ResetToDefaults();
        // Points the client at the loopback server. It follows the reset, which would otherwise
        // put the default endpoint back.
        Settings::Set("cloud.endpoint", cloud.Url("/"));
        ConstInfo::ResetForTests();
        ConstInfo::dictAB.ClearForTests();
        Application::SetProductName("lzmj");
    }
    // The picture cache is static, so a sprite left in it would be found by the next test.
    ~BundleTest() override { ConstInfo::dictAB.ClearForTests(); }

    std::string Local(const std::string& name) const { return PathHelper::AppHotfixResPath() + name; }

    // The cloud holds the whole set at `version`, each bundle marked with it.
    void ServeSet(const std::string& version) {
        // The version bundle holds only its version text. The other names get a picture and the
        // mark that MarkOf reads back.
        for (std::string_view n : BundleUpdate::kBundleNames) {
            std::string name(n);
            cloud.ServeBytes(kCloudFolder + name, name == "ver.hotpack" ? VersionBundle(version) : SetBundle(name, version));
        }
    }
    // The local folder holds the whole set at `version`.
    void InstallSet(const std::string& version) {
        ASSERT_TRUE(Files::MakeDirectories(PathHelper::AppHotfixResPath()));
        for (std::string_view n : BundleUpdate::kBundleNames) {
            std::string name(n);
            std::string bytes = name == "ver.hotpack" ? VersionBundle(version) : SetBundle(name, version);
            // A failed ASSERT returns from this helper only; the calling test still goes on.
            ASSERT_TRUE(Files::WriteBytes(Local(name), Bytes(bytes.begin(), bytes.end())));
        }
    }
    // Failures come back as words of their own, so a failed comparison prints what was found in
    // place of a mark.
    std::string MarkOf(const std::string& name) const {
        auto bundle = AssetBundle::LoadFromFile(Local(name));
        if (!bundle) return "unreadable";
        return bundle.value()->LoadText("mark.txt").value_or("no mark");
    }
    std::optional<int> LocalVersion() const { return BundleUpdate::VersionOfFile(Local("ver.hotpack")); }

    // Starts a lobby and steps until its check has settled.
    Lobby* RunLobby() {
        GameObject* o = GameObject::Create("lobby");
        Lobby* lobby = o->AddComponent<Lobby>();
        h.Frames(1);
        h.Await([&] {
            const BundleUpdate& b = lobby->bundles;
            // The check can settle in three ways: nothing newer was found and completion was
            // reported, the set's downloads have all ended whether they worked or not, or the log
            // tells that the cloud version could not be used.
            return (b.checked() && !b.canload && lobby->completions > 0) || b.setComplete() ||
                   h.log().Contains("cloud version bundle");
        });
        h.Frames(2);
        return lobby;
    }
    std::size_t Downloads() const {
        std::size_t n = 0;
        // Leaves out the version bundle, which is requested by the check itself and again as part
        // of the set. What remains is the number of picture bundles fetched.
        for (const auto& r : cloud.Requests()) n += r.path != std::string(kCloudFolder) + "ver.hotpack";
        return n;
    }

    TestHttpServer cloud;
    Harness h;
};

// Cloud version 3 is above local version 2, so the whole set is replaced: 19 bundles plus the
// version bundle.
TEST_F(BundleTest, NewerCloudVersionDownloadsTheWholeSet) {
    InstallSet("2");
    ServeSet("3");
    Lobby* lobby = RunLobby();
    EXPECT_EQ(lobby->bundles.locversion, "2");
    EXPECT_TRUE(lobby->bundles.canload);
    EXPECT_TRUE(h.log().Contains("remotever=3locversion=2"));
    EXPECT_TRUE(h.log().Contains("LoadVerComplete:True"));
    EXPECT_EQ(Downloads(), 19u);
    EXPECT_EQ(cloud.RequestsTo(std::string(kCloudFolder) + "ver.hotpack").size(), 2u);  // the check and the set
    for (std::string_view n : BundleUpdate::kBundleNames) {
        if (n != "ver.hotpack") {
            EXPECT_EQ(MarkOf(std::string(n)), "3") << n;
        }
    }
    EXPECT_EQ(LocalVersion(), 3);
    EXPECT_EQ(lobby->completions, 1) << "only the dqds download completes the check";
    EXPECT_FALSE(Files::Exists(Local("dqds.hotpack.part")));

    // The next start reads the new version and downloads nothing.
    DestroyImmediate(lobby->gameObject());
    // The request count is cumulative, so the second start is measured from here. Its single new
    // request is the version check.
    std::size_t before = cloud.Requests().size();
    Lobby* next = RunLobby();
    EXPECT_EQ(next->bundles.locversion, "3");
    EXPECT_FALSE(next->bundles.canload);
    EXPECT_EQ(cloud.Requests().size(), before + 1);
    EXPECT_EQ(next->completions, 1);
}

// A missing local version reads as "0", so cloud version 1 counts as newer and the full set is
// downloaded.
TEST_F(BundleTest, FirstStartAndAnUnreadableLocalVersionCountAsZero) {
    ServeSet("1");
    Lobby* first = RunLobby();
    EXPECT_EQ(first->bundles.locversion, "0");
    EXPECT_EQ(Downloads(), 19u);
    EXPECT_EQ(LocalVersion(), 1);
    DestroyImmediate(first->gameObject());

    // The three ways to be unreadable are a file that is no archive, a version text that is no
    // number, and an archive without ver.txt. Each pass ends with version 1 on disk again and the
    // next one overwrites it.
    for (const std::string& broken : {std::string("not a zip"), Zip({{"ver.txt", "three"}}), Zip({{"other.txt", "1"}})}) {
        ASSERT_TRUE(Files::WriteBytes(Local("ver.hotpack"), Bytes(broken.begin(), broken.end())));
        std::size_t before = Downloads();
        Lobby* lobby = RunLobby();
        EXPECT_EQ(lobby->bundles.locversion, "0");
        EXPECT_TRUE(lobby->bundles.canload);
        EXPECT_EQ(Downloads(), before + 19);
        EXPECT_EQ(LocalVersion(), 1);
        DestroyImmediate(lobby->gameObject());
    }
}

// 3 against 3 is not newer, so completion is reported straight from the check, without any
// download.
TEST_F(BundleTest, EqualVersionDownloadsNothing) {
    InstallSet("3");
    ServeSet("3");
    Lobby* lobby = RunLobby();
    EXPECT_FALSE(lobby->bundles.canload);
    EXPECT_TRUE(h.log().Contains("LoadVerComplete:False"));
    EXPECT_EQ(Downloads(), 0u);
    EXPECT_EQ(lobby->completions, 1);
    EXPECT_EQ(MarkOf("dqds.hotpack"), "3");
}

TEST_F(BundleTest, CutShortDownloadLeavesTheOldSetUsableAndIsFetchedAgain) {
    InstallSet("2");
    ServeSet("3");
    // These two replies replace what ServeSet put at the same paths, so they must come after it.
    cloud.ServeText(std::string(kCloudFolder) + "page3.hotpack", "busy", 503);
    std::string cut = SetBundle("fxyl.hotpack", "3");
    // A zip keeps its directory at the end, so the first half cannot be opened as an archive.
    cloud.ServeBytes(std::string(kCloudFolder) + "fxyl.hotpack", cut.substr(0, cut.size() / 2));
    Lobby* lobby = RunLobby();
    ASSERT_TRUE(lobby->bundles.setComplete());
    // setComplete means that the downloads have ended, not that they worked; the 503 reply and the
    // half archive are counted here.
    EXPECT_EQ(lobby->bundles.downloadsFailed(), 2);
    EXPECT_EQ(MarkOf("page3.hotpack"), "2") << "the old file stays";
    EXPECT_EQ(MarkOf("fxyl.hotpack"), "2") << "half a bundle replaces nothing";
    EXPECT_EQ(MarkOf("dqds.hotpack"), "3");
    EXPECT_EQ(LocalVersion(), 2) << "the version is written only with the whole set";
    EXPECT_EQ(lobby->completions, 1);
    for (const std::string& f : Files::List(PathHelper::AppHotfixResPath())) {
        EXPECT_EQ(f.find(".part"), std::string::npos) << f;
    }

    // The next start fetches the set again and completes it.
    DestroyImmediate(lobby->gameObject());
    // Puts good replies back on both paths. The local version is still 2, and that is what makes
    // the next start fetch the set again.
    ServeSet("3");
    Lobby* next = RunLobby();
    EXPECT_EQ(next->bundles.locversion, "2");
    EXPECT_EQ(next->bundles.downloadsFailed(), 0);
    EXPECT_EQ(MarkOf("page3.hotpack"), "3");
    EXPECT_EQ(LocalVersion(), 3);
}

TEST_F(BundleTest, UnreachableCloudVersionEndsTheCheckWithoutCompletion) {
    InstallSet("2");
    Lobby* lobby = RunLobby();  // nothing served
    // Extra frames give a late completion the chance to show before it is ruled out.
    h.Frames(5);
    EXPECT_EQ(lobby->completions, 0);
    EXPECT_EQ(Downloads(), 0u);
    EXPECT_FALSE(lobby->bundles.canload);
    EXPECT_EQ(MarkOf("dqds.hotpack"), "2");
}

// Goes through three states of the same bundle: no file, an archive without dqds.jpg, and a full
// one. Only the last may enter the cache; caching a miss would hide the picture after its
// download.
TEST_F(BundleTest, MissingPictureIsNotCachedAndIsSeenOnceDownloaded) {
    ASSERT_TRUE(Files::MakeDirectories(PathHelper::AppHotfixResPath()));
    EXPECT_EQ(LoadBundleSprite("dqds"), nullptr);
    EXPECT_FALSE(ConstInfo::dictAB.Contains("dqds"));

    std::string empty = Zip({{"other.jpg", Jpg(0xFF0000FF)}});
    ASSERT_TRUE(Files::WriteBytes(Local("dqds.hotpack"), Bytes(empty.begin(), empty.end())));
    EXPECT_EQ(LoadBundleSprite("dqds"), nullptr);
    EXPECT_FALSE(ConstInfo::dictAB.Contains("dqds")) << "a bundle without the picture caches nothing";

    std::string full = SetBundle("dqds.hotpack", "1");
    ASSERT_TRUE(Files::WriteBytes(Local("dqds.hotpack"), Bytes(full.begin(), full.end())));
    auto sprite = LoadBundleSprite("dqds");
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->texture, nullptr);
    EXPECT_EQ(sprite->texture->width(), 4);
    EXPECT_TRUE(ConstInfo::dictAB.Contains("dqds"));
    // With the file gone, getting the same sprite again can only come from the cache.
    ASSERT_TRUE(Files::Remove(Local("dqds.hotpack")));
    EXPECT_EQ(LoadBundleSprite("dqds"), sprite) << "later calls take it from the cache";
}

}  // namespace
}  // namespace mj::test
