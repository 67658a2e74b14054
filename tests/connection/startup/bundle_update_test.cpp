// The resource-bundle check over loopback: versions, the set's download, cut-short downloads, and pictures from bundles.
#include <gtest/gtest.h>
#include <zip.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "connection/startup/bundle_update.h"
#include "platform/core/application.h"
#include "platform/data/asset_bundle.h"
#include "platform/core/files.h"
#include "platform/core/game_object.h"
#include "platform/net/http_client.h"
#include "platform/data/settings.h"
#include "platform/data/texture.h"
#include "shared/const_info.h"
#include "support/harness.h"
#include "support/http_server.h"

namespace mj::test {
namespace {

// The tests append a bundle name to this prefix to get the path the fake cloud answers, for
// example "/lanshimj/Android/StreamingAssets/ver.hotpack".
constexpr const char* kCloudFolder = "/lanshimj/Android/StreamingAssets/";

// A bundle (zip archive) of named entries, as bytes; `stored` keeps them uncompressed.
std::string Zip(const std::map<std::string, std::string>& entries, bool stored = false) {
    // zip_open works on a path, so the archive is built in a temporary directory and read back as
    // bytes.
    TempDir dir;
    std::string path = dir.File("b.zip");
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    EXPECT_NE(z, nullptr);
    if (!z) return {};
    for (const auto& [name, data] : entries) {
        // The last argument 0 leaves the buffer with the caller. libzip reads it only in
        // zip_close, so `entries` must stay alive and unchanged until then.
        zip_source_t* src = zip_source_buffer(z, data.data(), data.size(), 0);
        zip_int64_t index = zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8);
        EXPECT_GE(index, 0);
        // A stored entry appears byte for byte in the archive. The tests need this to reach a
        // wanted size and to find a text inside the bytes.
        if (stored && index >= 0) zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    // zip_close is what writes the archive, so the file can be read back only after it.
    EXPECT_EQ(zip_close(z), 0);
    auto bytes = Files::ReadBytes(path);
    return bytes ? std::string(bytes.value().begin(), bytes.value().end()) : std::string();
}

// A picture of 4 x 4 pixels in one colour. Its width of 4 is how the sprite test recognises it
// after decoding.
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
    // "page3.hotpack" gives the stem "page3", so the picture inside is "page3.jpg". A bundle whose
    // picture has another name yields no sprite.
    std::string stem = name.substr(0, name.find('.'));
    return Zip({{stem + ".jpg", Jpg(0x336699FF)}, {"mark.txt", mark}});
}

// The lobby controller's part in the check: it owns the tasks and counts completions.
class Lobby : public Component {
public:
    // Held by value, so the check lives exactly as long as the component, and the callback below
    // may capture `this`.
    BundleUpdate bundles;
    int completions = 0;
    void Start() override {
        // Set before Begin, so that a completion reported early is counted as well.
        bundles.LoadBundleComplete = [this] { ++completions; };
        bundles.Begin(*this);
    }
};

class BundleTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so `cloud` can already give its address. The
    // settings and ConstInfo are shared by all tests of the process and are therefore reset for
    // each one.
    BundleTest() {
        Settings::ResetToDefaults();
        Settings::Set("cloud.endpoint", cloud.Url("/"));
        ConstInfo::ResetForTests();
        // The picture cache outlives a test. It is emptied here and in the destructor, or a sprite
        // cached by one test would be found by the next.
        ConstInfo::dictAB.ClearForTests();
        Application::SetProductName("lzmj");
    }
    ~BundleTest() override { ConstInfo::dictAB.ClearForTests(); }

    // Plain concatenation: the folder path has to end with its separator.
    std::string Local(const std::string& name) const { return PathHelper::AppHotfixResPath() + name; }

    // The cloud holds the whole set at `version`, each bundle marked with it
    // and answered after `delayMs`.
    void ServeSet(const std::string& version, int delayMs = 0) {
        for (std::string_view n : BundleUpdate::kBundleNames) {
            std::string name(n);
            // The list of names includes ver.hotpack, which carries a version number and no mark.
            // That is why the loops over marks skip it.
            std::string bytes = name == "ver.hotpack" ? VersionBundle(version) : SetBundle(name, version);
            cloud.Serve(kCloudFolder + name, HttpRoute{200, std::move(bytes), "application/octet-stream", delayMs});
        }
    }
    // Files of downloads in progress left in the bundle folder.
    std::vector<std::string> PartFiles() const {
        std::vector<std::string> out;
        for (const std::string& f : Files::List(PathHelper::AppHotfixResPath())) {
            // Matches anywhere in the name, so "dqds.hotpack.part" counts as a file in progress.
            if (f.find(".part") != std::string::npos || f.find(".check") != std::string::npos) out.push_back(f);
        }
        return out;
    }
    // The local folder holds the whole set at `version`.
    void InstallSet(const std::string& version) {
        // A failed ASSERT leaves only this helper; the calling test goes on and fails at its own
        // expectations.
        ASSERT_TRUE(Files::MakeDirectories(PathHelper::AppHotfixResPath()));
        for (std::string_view n : BundleUpdate::kBundleNames) {
            std::string name(n);
            std::string bytes = name == "ver.hotpack" ? VersionBundle(version) : SetBundle(name, version);
            ASSERT_TRUE(Files::WriteBytes(Local(name), Bytes(bytes.begin(), bytes.end())));
        }
    }
    // The two fallback texts tell a file that cannot be opened from a bundle without a mark, so a
    // failed comparison shows which it was.
    std::string MarkOf(const std::string& name) const {
        auto bundle = AssetBundle::LoadFromFile(Local(name));
        if (!bundle) return "unreadable";
        return bundle.value()->LoadText("mark.txt").value_or("no mark");
    }
    // An empty result is unequal to every number, so comparing it with an int also checks that the
    // file could be read.
    std::optional<int> LocalVersion() const { return BundleUpdate::VersionOfFile(Local("ver.hotpack")); }

    // Starts a lobby and steps until its check has settled.
    Lobby* RunLobby() {
        GameObject* o = GameObject::Create("lobby");
        Lobby* lobby = o->AddComponent<Lobby>();
        // The first frame runs Start, which begins the check.
        h.Frames(1);
        // There are three ways to settle: nothing to load and completion reported, the whole set
        // ended, or a log line about the cloud version bundle when that cannot be had. The result
        // of the wait is not tested here; a time-out shows in the expectations of the caller.
        h.Await([&] {
            const BundleUpdate& b = lobby->bundles;
            return (b.checked() && !b.canload && lobby->completions > 0) || b.setComplete() ||
                   h.log().Contains("cloud version bundle");
        });
        // Two more frames, so that a second completion arriving late would still be counted.
        h.Frames(2);
        return lobby;
    }
    std::size_t Downloads() const {
        std::size_t n = 0;
        // Each comparison adds 0 or 1. ver.hotpack is left out because the check asks for it even
        // when no set is loaded. The count covers all requests so far, so a test with several runs
        // compares it with an earlier value.
        for (const auto& r : cloud.Requests()) n += r.path != std::string(kCloudFolder) + "ver.hotpack";
        return n;
    }

    // Declared before the harness, so it is built first and destroyed last: the server still
    // exists while the harness is torn down.
    TestHttpServer cloud;
    Harness h;
};

TEST_F(BundleTest, NewerCloudVersionDownloadsTheWholeSet) {
    InstallSet("2");
    ServeSet("3");
    Lobby* lobby = RunLobby();
    EXPECT_EQ(lobby->bundles.locversion, "2");
    EXPECT_TRUE(lobby->bundles.canload);
    // The log text has no separator between the first number and the second label, and has to be
    // matched as it is.
    EXPECT_TRUE(h.log().Contains("remotever=3locversion=2"));
    EXPECT_TRUE(h.log().Contains("LoadVerComplete:True"));
    // These 19 and the 2 requests for ver.hotpack below make 21 requests for one full update.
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
    std::size_t before = cloud.Requests().size();
    Lobby* next = RunLobby();
    EXPECT_EQ(next->bundles.locversion, "3");
    EXPECT_FALSE(next->bundles.canload);
    // The one extra request is the version check itself.
    EXPECT_EQ(cloud.Requests().size(), before + 1);
    EXPECT_EQ(next->completions, 1);
}

TEST_F(BundleTest, FirstStartAndAnUnreadableLocalVersionCountAsZero) {
    ServeSet("1");
    Lobby* first = RunLobby();
    EXPECT_EQ(first->bundles.locversion, "0");
    EXPECT_EQ(Downloads(), 19u);
    EXPECT_EQ(LocalVersion(), 1);
    DestroyImmediate(first->gameObject());

    // Three kinds of unreadable version: no archive at all, a text that is no number, and an
    // archive without ver.txt. Each counts as 0, which is below the cloud's 1, so the set is
    // loaded again.
    for (const std::string& broken : {std::string("not a zip"), Zip({{"ver.txt", "three"}}), Zip({{"other.txt", "1"}})}) {
        // Overwrites the good version 1 that the round before has left.
        ASSERT_TRUE(Files::WriteBytes(Local("ver.hotpack"), Bytes(broken.begin(), broken.end())));
        std::size_t before = Downloads();
        Lobby* lobby = RunLobby();
        EXPECT_EQ(lobby->bundles.locversion, "0");
        EXPECT_TRUE(lobby->bundles.canload);
        // The server's count grows by 19 a round: 19 after the first start, then 38, 57 and 76.
        EXPECT_EQ(Downloads(), before + 19);
        EXPECT_EQ(LocalVersion(), 1);
        DestroyImmediate(lobby->gameObject());
    }
}

TEST_F(BundleTest, EqualVersionDownloadsNothing) {
    InstallSet("3");
    ServeSet("3");
    Lobby* lobby = RunLobby();
    EXPECT_FALSE(lobby->bundles.canload);
    EXPECT_TRUE(h.log().Contains("LoadVerComplete:False"));
    EXPECT_EQ(Downloads(), 0u);
    // Completion is reported although nothing was downloaded; a lobby waiting for it is not left
    // hanging.
    EXPECT_EQ(lobby->completions, 1);
    EXPECT_EQ(MarkOf("dqds.hotpack"), "3");
}

TEST_F(BundleTest, CutShortDownloadLeavesTheOldSetUsableAndIsFetchedAgain) {
    InstallSet("2");
    ServeSet("3");
    // Two different failures: an error status here, and below a body that is only the first half
    // of an archive. A zip keeps its directory at the end, so that half cannot be opened.
    cloud.ServeText(std::string(kCloudFolder) + "page3.hotpack", "busy", 503);
    std::string cut = SetBundle("fxyl.hotpack", "3");
    cloud.ServeBytes(std::string(kCloudFolder) + "fxyl.hotpack", cut.substr(0, cut.size() / 2));
    Lobby* lobby = RunLobby();
    // setComplete says that the downloads of the set have ended, not that they succeeded: it holds
    // here with two failures.
    ASSERT_TRUE(lobby->bundles.setComplete());
    EXPECT_EQ(lobby->bundles.downloadsFailed(), 2);
    EXPECT_EQ(MarkOf("page3.hotpack"), "2") << "the old file stays";
    EXPECT_EQ(MarkOf("fxyl.hotpack"), "2") << "half a bundle replaces nothing";
    EXPECT_EQ(MarkOf("dqds.hotpack"), "3");
    EXPECT_EQ(LocalVersion(), 2) << "the version is written only with the whole set";
    // The completion hangs on dqds.hotpack, which did arrive, and not on the two bundles that
    // failed.
    EXPECT_EQ(lobby->completions, 1);
    for (const std::string& f : Files::List(PathHelper::AppHotfixResPath())) {
        EXPECT_EQ(f.find(".part"), std::string::npos) << f;
    }

    // The next start fetches the set again and completes it.
    DestroyImmediate(lobby->gameObject());
    // Replaces the two bad answers. The local version is still 2, below the cloud's 3, which is
    // what makes the next start load the set again.
    ServeSet("3");
    Lobby* next = RunLobby();
    EXPECT_EQ(next->bundles.locversion, "2");
    EXPECT_EQ(next->bundles.downloadsFailed(), 0);
    EXPECT_EQ(MarkOf("page3.hotpack"), "3");
    EXPECT_EQ(LocalVersion(), 3);
}

TEST_F(BundleTest, TheSetDownloadsAFewAtATimeStraightToFiles) {
    InstallSet("2");
    // The delay of 30 ms keeps transfers overlapping, so that the limit on concurrent downloads is
    // really reached.
    ServeSet("3", 30);
    // The counters belong to the process; without the reset, a body held by an earlier test would
    // show in largestBodyHeld.
    HttpClient::ResetCounters();
    Lobby* lobby = RunLobby();
    ASSERT_TRUE(lobby->bundles.setComplete());
    EXPECT_EQ(lobby->bundles.downloadsFailed(), 0);
    EXPECT_EQ(Downloads(), 19u);
    for (std::string_view n : BundleUpdate::kBundleNames) {
        if (n != "ver.hotpack") {
            EXPECT_EQ(MarkOf(std::string(n)), "3") << n;
        }
    }
    EXPECT_EQ(LocalVersion(), 3);
    // The client must use its full allowance, hence equality. The server may see fewer requests at
    // the same moment, so its peak is only bounded from above.
    EXPECT_EQ(lobby->bundles.downloads().peakRunning(), BundleUpdate::kConcurrentDownloads);
    EXPECT_LE(cloud.PeakConcurrent(), BundleUpdate::kConcurrentDownloads);
    EXPECT_LE(BundleUpdate::kConcurrentDownloads, 4) << "a few at a time, not the set at once";
    EXPECT_EQ(HttpClient::Counters().largestBodyHeld, 0u) << "no bundle, not even the version, was held in memory";
    EXPECT_TRUE(PartFiles().empty());
    EXPECT_EQ(lobby->completions, 1);
}

TEST_F(BundleTest, OversizedAndInterruptedBundlesKeepTheOldFiles) {
    InstallSet("2");
    ServeSet("3");
    // A whole, valid bundle just over the 16 MiB cap, announced and chunked.
    std::string picture = Jpg(0x336699FF);
    // 16 << 20 is 16777216 bytes. The archive has to be stored, since a run of one letter would
    // compress to far below the cap.
    std::string filler(std::size_t{16} << 20, 'z');
    std::string big = Zip({{"page1.jpg", picture}, {"mark.txt", "3"}, {"filler.bin", filler}}, true);
    // Together the two assertions keep the archive less than 1 MiB above the cap, so the test
    // stays close to the limit if the cap is changed.
    ASSERT_GT(big.size(), BundleUpdate::kBundleMaxBytes);
    ASSERT_LT(big.size(), BundleUpdate::kBundleMaxBytes + (std::size_t{1} << 20));
    cloud.ServeBytes(std::string(kCloudFolder) + "page1.hotpack", big);
    // The fifth field sends the body chunked. No length is announced, so the client can notice the
    // excess only by counting what arrives.
    cloud.Serve(std::string(kCloudFolder) + "page2.hotpack", HttpRoute{200, big, "application/octet-stream", 0, true});
    // Connections that drop halfway through a bundle, with and without a length.
    std::string page3 = SetBundle("page3.hotpack", "3");
    // The last field is the number of body bytes after which the connection drops, here half of
    // the bundle.
    cloud.Serve(std::string(kCloudFolder) + "page3.hotpack",
                HttpRoute{200, page3, "application/octet-stream", 0, false, page3.size() / 2});
    std::string page4 = SetBundle("page4.hotpack", "3");
    cloud.Serve(std::string(kCloudFolder) + "page4.hotpack",
                HttpRoute{200, page4, "application/octet-stream", 0, true, page4.size() / 2});
    // A bundle whose asset does not match its checksum.
    std::string page5 = Zip({{"page5.jpg", picture}, {"mark.txt", "3333"}}, true);
    // The map puts "mark.txt" before "page5.jpg", so the search meets the mark before the
    // picture's data. Changing one stored byte keeps all sizes and the directory intact, and only
    // the checksum no longer fits.
    std::size_t mark = page5.find("3333");
    ASSERT_NE(mark, std::string::npos);
    page5[mark] = '4';
    cloud.ServeBytes(std::string(kCloudFolder) + "page5.hotpack", page5);

    HttpClient::ResetCounters();
    Lobby* lobby = RunLobby();
    ASSERT_TRUE(lobby->bundles.setComplete());
    EXPECT_EQ(lobby->bundles.downloadsFailed(), 5);
    // Only page1 and page2 are refused for their size. The other three of the five failures come
    // from dropped connections and the wrong checksum.
    EXPECT_EQ(HttpClient::Counters().refusedTooLarge, 2);
    for (const char* kept : {"page1.hotpack", "page2.hotpack", "page3.hotpack", "page4.hotpack", "page5.hotpack"}) {
        EXPECT_EQ(MarkOf(kept), "2") << kept << ": the old file stays";
    }
    EXPECT_EQ(MarkOf("page6.hotpack"), "3");
    EXPECT_EQ(LocalVersion(), 2) << "the version is written only with the whole set";
    EXPECT_EQ(HttpClient::Counters().largestBodyHeld, 0u);
    EXPECT_TRUE(PartFiles().empty());
}

TEST_F(BundleTest, ALobbyClosedMidSetLeavesNoPartFiles) {
    InstallSet("2");
    ServeSet("3", 300);
    GameObject* o = GameObject::Create("lobby");
    Lobby* lobby = o->AddComponent<Lobby>();
    h.Frames(1);
    // One request for the version and one for each download allowed at a time. Their answers are
    // held back for 300 ms, so the lobby is closed in the middle of the set.
    ASSERT_TRUE(h.Await([&] { return cloud.Requests().size() >= 1 + BundleUpdate::kConcurrentDownloads; }));
    // Part files have to exist at this point, or finding none after the lobby is closed would
    // prove nothing.
    EXPECT_FALSE(PartFiles().empty());
    DestroyImmediate(lobby->gameObject());
    h.Frames(2);
    EXPECT_TRUE(PartFiles().empty());
    EXPECT_EQ(HttpClient::Counters().transfersNow, 0);
    EXPECT_EQ(MarkOf("b.hotpack"), "2");
    EXPECT_EQ(LocalVersion(), 2);
}

TEST_F(BundleTest, UnreachableCloudVersionEndsTheCheckWithoutCompletion) {
    InstallSet("2");
    // With no route for ver.hotpack, RunLobby settles through the log line about the cloud version
    // bundle.
    Lobby* lobby = RunLobby();  // nothing served
    h.Frames(5);
    EXPECT_EQ(lobby->completions, 0);
    EXPECT_EQ(Downloads(), 0u);
    EXPECT_FALSE(lobby->bundles.canload);
    EXPECT_EQ(MarkOf("dqds.hotpack"), "2");
}

TEST_F(BundleTest, MissingPictureIsNotCachedAndIsSeenOnceDownloaded) {
    ASSERT_TRUE(Files::MakeDirectories(PathHelper::AppHotfixResPath()));
    EXPECT_EQ(LoadBundleSprite("dqds"), nullptr);
    // A failed load must leave no entry; a cached null would hide the picture after its bundle has
    // been downloaded.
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
    // With the file gone, only the cache can still supply the sprite, and the comparison below
    // asks for the very same object.
    ASSERT_TRUE(Files::Remove(Local("dqds.hotpack")));
    EXPECT_EQ(LoadBundleSprite("dqds"), sprite) << "later calls take it from the cache";
}

}  // namespace
}  // namespace mj::test
