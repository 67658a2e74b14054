/*
 * Keeps the downloaded picture bundles up to date and loads sprites from them. Begin clears
 * leftovers, reads the local version and starts ReadVer, which fetches the cloud's version bundle;
 * if that number is higher, LoadVerComplete starts one download task per bundle name. Each task
 * writes to a part file, checks it and renames it into place, but the version bundle is held back
 * until the whole set has arrived. A set that is interrupted or incomplete therefore keeps its old
 * version number and is fetched again at a later check.
 */
#include "connection/startup/bundle_update.h"

#include <zip.h>

#include <charconv>
#include <cstdio>

#include "connection/startup/server_list.h"
#include "platform/core/application.h"
#include "platform/data/asset_bundle.h"
#include "platform/core/component.h"
#include "platform/net/http_client.h"
#include "platform/core/log.h"
#include "shared/const_info.h"

namespace mj {

namespace {

// The whole trimmed text must be one number that fits an int: "12" gives 12, while "12a", an empty
// text and an overflowing number give nothing.
std::optional<int> ParseVersion(const std::string& text) {
    std::string trimmed = TrimText(text);
    int value = 0;
    const char* begin = trimmed.data();
    const char* end = begin + trimmed.size();
    auto [p, ec] = std::from_chars(begin, end, value);
    if (begin == end || ec != std::errc() || p != end) return std::nullopt;
    return value;
}

std::optional<int> VersionIn(const AssetBundle& bundle) {
    auto text = bundle.LoadText(std::string(BundleUpdate::kVersionText));
    if (!text) return std::nullopt;
    return ParseVersion(text.value());
}

std::string LocalPath(std::string_view name) { return PathHelper::AppHotfixResPath() + std::string(name); }
std::string PartPath(std::string_view name) { return LocalPath(name) + std::string(BundleUpdate::kPartSuffix); }
// Differs from the part path of the version bundle itself, so the version check and the later
// download of the set do not write to the same file.
std::string VersionCheckPath() { return PartPath(std::string(BundleUpdate::kVersionBundle) + ".check"); }
std::string CloudUrl(std::string_view name) { return BundleUpdate::GetUrl() + "StreamingAssets/" + std::string(name); }

// On POSIX systems rename replaces an existing target in one step, so a reader finds either the
// old file or the new one. If it fails, the source is removed and no part file is left over.
Status Rename(const std::string& from, const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) == 0) return {};
    std::remove(from.c_str());
    return Error{"cannot replace " + to};
}

HttpOptions DownloadOptions(std::string_view name, std::string file) {
    HttpOptions options;
    options.timeoutMs = BundleUpdate::kDownloadTimeoutMs;
    // The version bundle has a size limit of its own, separate from that of the picture bundles.
    options.maxBodyBytes =
        name == BundleUpdate::kVersionBundle ? BundleUpdate::kVersionBundleMaxBytes : BundleUpdate::kBundleMaxBytes;
    options.bodyFile = std::move(file);
    return options;
}

}  // namespace

std::string PathHelper::AppHotfixResPath() {
    return Application::persistentDataPath() + "/" + Application::productName() + "/";
}

std::string BundleUpdate::AssetBundleServerUrl() { return ConstInfo::cloudUrl("lanshimj/"); }

std::string BundleUpdate::GetUrl() { return AssetBundleServerUrl() + "Android/"; }

std::optional<int> BundleUpdate::VersionOf(const Bytes& bundleBytes) {
    auto bundle = AssetBundle::LoadFromMemory(bundleBytes, std::string(kVersionBundle));
    if (!bundle) return std::nullopt;
    std::optional<int> version = VersionIn(*bundle.value());
    // The version has been copied out as a plain number by now, so the bundle and what was loaded
    // from it can go.
    bundle.value()->Unload(true);
    return version;
}

std::optional<int> BundleUpdate::VersionOfFile(const std::string& path) {
    auto bundle = AssetBundle::LoadFromFile(path);
    if (!bundle) return std::nullopt;
    std::optional<int> version = VersionIn(*bundle.value());
    bundle.value()->Unload(true);
    return version;
}

// Opens the archive with libzip's consistency check and then reads each entry to its end, because
// a damaged entry shows up only when its data is unpacked and its checksum compared. Nothing is
// kept of what is read.
Status BundleUpdate::CheckBundleFile(const std::string& path) {
    int code = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!z) {
        zip_error_t err;
        zip_error_init_with_code(&err, code);
        std::string why = zip_error_strerror(&err);
        zip_error_fini(&err);
        return Error{"not a readable bundle: " + why};
    }
    Status status;
    std::vector<char> piece(64 << 10);
    zip_int64_t n = zip_get_num_entries(z, 0);
    // The loop also stops once status holds an error, so the first problem found is the one
    // returned.
    for (zip_int64_t i = 0; i < n && status; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) != 0) {
            status = Error{"unreadable entry"};
            break;
        }
        // Refuses by the declared size before anything is unpacked. The bytes are counted again
        // below, since that size can be absent or wrong.
        if ((st.valid & ZIP_STAT_SIZE) && st.size > AssetBundle::kMaxAssetBytes) {
            status = Error{"an asset is too large"};
            break;
        }
        zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
        if (!f) {
            status = Error{std::string("cannot open an asset: ") + zip_strerror(z)};
            break;
        }
        zip_uint64_t total = 0;
        for (;;) {
            zip_int64_t got = zip_fread(f, piece.data(), piece.size());
            if (got < 0) {
                status = Error{std::string("cannot read an asset: ") + zip_file_strerror(f)};
                // Leaves only the reading loop, so the entry is still closed below before the
                // outer loop ends.
                break;
            }
            if (got == 0) break;
            total += static_cast<zip_uint64_t>(got);
            if (total > AssetBundle::kMaxAssetBytes) {
                status = Error{"an asset is too large"};
                break;
            }
        }
        zip_fclose(f);
    }
    // Closes the archive without writing anything back.
    zip_discard(z);
    return status;
}

void BundleUpdate::ReadLocalVersion() {
    // A missing or unreadable version bundle counts as 0, so that any positive cloud version is
    // newer and brings a full download.
    locversion = "0";
    const std::string path = LocalPath(kVersionBundle);
    if (!Files::Exists(path)) return;
    if (std::optional<int> version = VersionOfFile(path)) {
        locversion = std::to_string(*version);
    } else {
        Log::Warning("local version bundle unreadable; counted as 0");
    }
    Log::Info("locversion= " + locversion);
}

void BundleUpdate::Begin(Component& owner) {
    owner_ = &owner;
    if (auto made = Files::MakeDirectories(PathHelper::AppHotfixResPath()); !made) Log::Error(made.error());
    // Downloads that a stopped process left half done.
    for (std::string_view name : kBundleNames) std::remove(PartPath(name).c_str());
    std::remove(VersionCheckPath().c_str());
    ReadLocalVersion();
    // The task calls back into this object, which must therefore live at least as long as the
    // task.
    owner.StartCoroutine(ReadVer([this] { LoadVerComplete(); }));
}

// Compares the cloud's version with the local one. If the download or the reading fails, it ends
// early: checked_ and canload are left as they were and completeaction is not called.
Task BundleUpdate::ReadVer(std::function<void()> completeaction) {
    const std::string file = VersionCheckPath();
    auto request = HttpClient::GetAsync(CloudUrl(kVersionBundle), DownloadOptions(kVersionBundle, file));
    CancelOnExit cancel(request);
    co_await request->Wait();
    if (!request->ok()) {
        Log::Warning("cloud version bundle: " + request->error());
        co_return;
    }
    std::optional<int> remote = VersionOfFile(file);
    // Only the number is needed, so the file goes whether or not it could be read.
    std::remove(file.c_str());
    if (!remote) {
        Log::Warning("cloud version bundle unreadable");
        co_return;
    }
    checked_ = true;
    Log::Info("remotever=" + std::to_string(*remote) + "locversion=" + locversion);
    int local = ParseVersion(locversion).value_or(0);
    // Local 3 and remote 4 start a download; an equal or lower remote version does not.
    if (local < *remote) canload = true;
    if (completeaction) completeaction();
}

void BundleUpdate::LoadVerComplete() {
    Log::Info(std::string("LoadVerComplete:") + (canload ? "True" : "False"));
    if (!canload) {
        // Nothing to fetch, so the completion is reported at once.
        if (LoadBundleComplete) LoadBundleComplete();
        return;
    }
    if (!owner_) {
        Log::Warning("bundle download without an owner");
        return;
    }
    started_ = ended_ = failed_ = 0;
    DropPendingVersion();
    // Set to the full number before the first task starts. Counting up inside the loop would let a
    // task that ends at once see ended_ equal to started_ and close the set too early.
    started_ = static_cast<int>(kBundleNames.size());
    for (std::string_view name : kBundleNames) {
        std::function<void()> done;
        // Only this bundle carries the callback, so LoadBundleComplete is called when its own
        // download has ended, not when the set is complete.
        if (name == "dqds.hotpack") {
            done = [this] {
                if (LoadBundleComplete) LoadBundleComplete();
            };
        }
        owner_->StartCoroutine(downAssetBundle(std::string(name), std::move(done)));
    }
}

Task BundleUpdate::downAssetBundle(std::string abname, std::function<void()> completeaction) {
    TransferQueue::Turn turn = downloads_.Ask();
    // Waits for a turn in the shared transfer queue before the request is made.
    co_await turn.Wait();
    const std::string url = CloudUrl(abname);
    Log::Info(url);
    const std::string part = PartPath(abname);
    auto request = HttpClient::GetAsync(url, DownloadOptions(abname, part));
    CancelOnExit cancel(request);  // the part file goes with a task that is destroyed
    co_await request->Wait();
    // Given back as soon as the transfer is over, so the next download need not wait for the check
    // and the rename.
    turn.Release();
    bool ok = false;
    if (!request->ok()) {
        Log::Warning(abname + ": " + request->error());
    } else if (Status whole = CheckBundleFile(part); !whole) {
        Log::Warning(abname + ": the download is not a whole bundle (" + whole.error() + "); the old file is kept");
        std::remove(part.c_str());
    } else if (abname == kVersionBundle) {
        pendingVersion_ = part;  // renamed into place when the rest of the set is in
        ok = true;
    } else {
        const std::string path = LocalPath(abname);
        Log::Info("ready to save:" + path);
        if (Status renamed = Rename(part, path); renamed) {
            ok = true;
        } else {
            Log::Error(renamed.error());
        }
    }
    // The picture is shown from the old file when the new one did not arrive.
    if (completeaction) completeaction();
    // Reached on success and on failure alike; a path that left it out would keep ended_ below
    // started_ and the set would never be closed.
    EndDownload(ok);
}

// Acts only on the last download of the set. If one of them failed, the new version bundle is
// thrown away: with local 3 and remote 4 the version on disk stays 3, so the next check downloads
// again, even though other bundles may already have been replaced.
void BundleUpdate::EndDownload(bool ok) {
    ++ended_;
    if (!ok) ++failed_;
    if (ended_ < started_) return;
    if (failed_ > 0 || pendingVersion_.empty()) {
        Log::Warning("bundle set incomplete (" + std::to_string(failed_) + " failed); version kept at " + locversion);
        DropPendingVersion();
        return;
    }
    const std::string path = LocalPath(kVersionBundle);
    Log::Info("ready to save:" + path);
    if (Status renamed = Rename(pendingVersion_, path); !renamed) Log::Error(renamed.error());
    pendingVersion_.clear();
}

void BundleUpdate::DropPendingVersion() {
    // An empty path means that nothing is pending, so calling this again does no harm.
    if (!pendingVersion_.empty()) std::remove(pendingVersion_.c_str());
    pendingVersion_.clear();
}

// Removes a version bundle still waiting for the rest of its set, so the part file does not stay
// behind.
BundleUpdate::~BundleUpdate() { DropPendingVersion(); }

// For "dqds" this opens dqds.hotpack and takes dqds.jpg from it. An empty name, a missing file, an
// unreadable bundle or a missing picture gives null. Failures are not cached, so a later call
// tries the file again.
std::shared_ptr<Sprite> LoadBundleSprite(const std::string& name) {
    if (name.empty()) return nullptr;
    if (auto cached = ConstInfo::dictAB.Get(name)) return cached;
    const std::string path = LocalPath(name + ".hotpack");
    if (!Files::Exists(path)) return nullptr;
    auto bundle = AssetBundle::LoadFromFile(path);
    if (!bundle) {
        Log::Warning(name + ".hotpack: " + bundle.error());
        return nullptr;
    }
    auto sprite = bundle.value()->LoadSprite(name + ".jpg");
    if (!sprite) {
        Log::Warning(name + ".hotpack has no picture " + name + ".jpg");
        return nullptr;
    }
    // Later calls with this name return the cached sprite and do not open the file.
    ConstInfo::dictAB.Add(name, sprite.value());
    return sprite.value();
}

}  // namespace mj
