// BundleUpdate and PathHelper: the lobby's resource-bundle check: compares the local bundle set's version with the cloud's and downloads the newer set.
//
// The lobby controller owns one BundleUpdate and runs its tasks. A bundle
// named N is fetched from GetUrl() + "StreamingAssets/" + N and stored as the
// file N in PathHelper::AppHotfixResPath(). A few bundles download at once,
// each streamed into "N.part" beside its file, never held in memory; the file
// is replaced only once the download arrived whole and checks as a bundle.
// "ver.hotpack" is renamed into place last, and only when every other bundle
// of the set arrived, so a set that was cut short is fetched again at the
// next start. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/files.h"
#include "platform/net/http_client.h"
#include "platform/core/task.h"

namespace mj {

class Component;
struct Sprite;

struct PathHelper {
    // The persistent data folder, "/", the product name, "/".
    static std::string AppHotfixResPath();
};

class BundleUpdate {
public:
    // The set, in the order in which the downloads start.
    static constexpr std::array<std::string_view, 20> kBundleNames = {
        "b.hotpack",     "dqds.hotpack",  "fwgsm.hotpack",        "fxyl.hotpack",  "fxylsmall.hotpack",
        "jzdb.hotpack",  "ver.hotpack",   "gameendpanel.hotpack", "page1.hotpack", "page2.hotpack",
        "page3.hotpack", "page4.hotpack", "page5.hotpack",        "page6.hotpack", "page7.hotpack",
        "page8.hotpack", "page9.hotpack", "pageten.hotpack",      "shareacting.hotpack", "tgy2.hotpack"};
    static constexpr std::string_view kVersionBundle = "ver.hotpack";
    static constexpr std::string_view kVersionText = "ver.txt";
    static constexpr std::string_view kPartSuffix = ".part";  // a download in progress

    // Each bundle carries one picture for the 1280x720 screen (a guide, hot or
    // tutorial picture, at most a few MiB even as a full-HD PNG); 16 MiB is
    // twice such a picture stored uncompressed. The version bundle holds a
    // short text.
    static constexpr std::size_t kBundleMaxBytes = std::size_t{16} << 20;
    static constexpr std::size_t kVersionBundleMaxBytes = std::size_t{64} << 10;
    static constexpr int kConcurrentDownloads = 3;
    static constexpr int kDownloadTimeoutMs = 60000;

    // The cloud storage endpoint's folder "lanshimj/".
    static std::string AssetBundleServerUrl();
    // AssetBundleServerUrl() + "Android/" (on every platform).
    static std::string GetUrl();

    std::string locversion = "0";  // the local version; "0" until read or when unreadable
    bool canload = false;          // the cloud's version is greater than the local one

    // Runs when "dqds.hotpack" has been handled (written, or failed with the
    // old file kept), or at once when nothing is to be downloaded.
    std::function<void()> LoadBundleComplete;

    // The whole check: the bundle folder, the local version, then ReadVer with
    // LoadVerComplete; the tasks belong to `owner`, which outlives this object's use.
    void Begin(Component& owner);
    // The local "ver.hotpack"'s version; "0" when missing or unreadable.
    void ReadLocalVersion();
    // Reads the cloud's version, sets `canload`, then runs `completeaction`;
    // an unreachable or unreadable version ends the check without it.
    Task ReadVer(std::function<void()> completeaction);
    void LoadVerComplete();
    // Downloads one bundle of the set, then runs `completeaction` when given.
    Task downAssetBundle(std::string abname, std::function<void()> completeaction);

    // The version text inside a bundle's bytes or file; nothing when unreadable.
    static std::optional<int> VersionOf(const Bytes& bundleBytes);
    static std::optional<int> VersionOfFile(const std::string& path);
    // Whether the file is a whole bundle: a consistent archive whose every
    // asset reads back with its checksum; read in pieces, never whole.
    static Status CheckBundleFile(const std::string& path);

    // Progress of the set's downloads.
    int downloadsStarted() const { return started_; }
    int downloadsEnded() const { return ended_; }
    int downloadsFailed() const { return failed_; }
    bool setComplete() const { return started_ > 0 && ended_ == started_; }
    bool checked() const { return checked_; }  // the cloud's version was read
    const TransferQueue& downloads() const { return downloads_; }

    BundleUpdate() = default;
    ~BundleUpdate();
    BundleUpdate(const BundleUpdate&) = delete;
    BundleUpdate& operator=(const BundleUpdate&) = delete;

private:
    void EndDownload(bool ok);
    void DropPendingVersion();

    Component* owner_ = nullptr;
    int started_ = 0;
    int ended_ = 0;
    int failed_ = 0;
    bool checked_ = false;
    TransferQueue downloads_{kConcurrentDownloads};
    std::string pendingVersion_;  // the new "ver.hotpack"'s file, renamed once the rest arrived
};

// The sprite "<name>.jpg" of the bundle file "<name>.hotpack" in the bundle
// folder, from ConstInfo::dictAB when cached there. Cached when found; a
// missing file, bundle or picture gives null and caches nothing, so a later
// download is seen.
std::shared_ptr<Sprite> LoadBundleSprite(const std::string& name);

}  // namespace mj
