/*
 * Keeps the downloaded asset bundles in step with the server and loads pictures from them. Begin
 * reads the local version, ReadVer fetches the server's, and LoadVerComplete either reports
 * completion at once or starts one download per bundle name. Each download ends in EndDownload,
 * which counts them and writes the version bundle last, once the whole set has succeeded.
 * LoadBundleSprite is separate from that chain and reads whatever files are on disk at the time.
 */
#include "connection/bundle_update.h"

#include <charconv>

#include "connection/server_list.h"
#include "platform/application.h"
#include "platform/asset_bundle.h"
#include "platform/component.h"
#include "platform/http_client.h"
#include "platform/log.h"
#include "shared/const_info.h"

namespace mj {

namespace {

// Accepts a number only if it fills the whole trimmed text: "12" gives 12, while "12a", an empty
// text or a value too large for int gives nothing.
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

}  // namespace

std::string PathHelper::AppHotfixResPath() {
    return Application::persistentDataPath() + "/" + Application::productName() + "/";
}

std::string BundleUpdate::AssetBundleServerUrl() { return ConstInfo::cloudUrl("lanshimj/"); }

std::string BundleUpdate::GetUrl() { return AssetBundleServerUrl() + "Android/"; }

// The version is copied out as an int before the bundle is unloaded, so nothing returned depends
// on the bundle. An unreadable bundle and a bad version text both give nullopt.
std::optional<int> BundleUpdate::VersionOf(const Bytes& bundleBytes) {
    auto bundle = AssetBundle::LoadFromMemory(bundleBytes, std::string(kVersionBundle));
    if (!bundle) return std::nullopt;
    std::optional<int> version = VersionIn(*bundle.value());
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

void BundleUpdate::ReadLocalVersion() {
    // Zero stands for a missing or unreadable local bundle, so a server version of 1 or more then
    // counts as newer and brings the set in again.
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

// The coroutines started from here capture this object and use the owner again for the downloads,
// so both must stay alive until the work has ended. A directory that cannot be made is only
// logged, and the version check still goes on.
void BundleUpdate::Begin(Component& owner) {
    owner_ = &owner;
    if (auto made = Files::MakeDirectories(PathHelper::AppHotfixResPath()); !made) Log::Error(made.error());
    ReadLocalVersion();
    owner.StartCoroutine(ReadVer([this] { LoadVerComplete(); }));
}

// The callback runs only after both the request and the parsing succeed. On either failure the
// coroutine ends early, with checked_ and canload left as they were.
Task BundleUpdate::ReadVer(std::function<void()> completeaction) {
    auto request = HttpClient::GetAsync(GetUrl() + "StreamingAssets/" + std::string(kVersionBundle));
    co_await request->Wait();
    if (!request->ok()) {
        Log::Warning("cloud version bundle: " + request->error());
        co_return;
    }
    std::optional<int> remote = VersionOf(request->bytes());
    if (!remote) {
        Log::Warning("cloud version bundle unreadable");
        co_return;
    }
    checked_ = true;
    Log::Info("remotever=" + std::to_string(*remote) + "locversion=" + locversion);
    int local = ParseVersion(locversion).value_or(0);
    // Only a strictly higher server version allows a download: local 3 and server 5 set canload,
    // while 5 and 5, or a lower server number, leave it alone.
    if (local < *remote) canload = true;
    if (completeaction) completeaction();
}

void BundleUpdate::LoadVerComplete() {
    Log::Info(std::string("LoadVerComplete:") + (canload ? "True" : "False"));
    if (!canload) {
        if (LoadBundleComplete) LoadBundleComplete();
        return;
    }
    if (!owner_) {
        Log::Warning("bundle download without an owner");
        return;
    }
    started_ = ended_ = failed_ = 0;
    pendingVersion_.clear();
    // The full count is set before the first coroutine starts; otherwise a download that ended
    // early could make EndDownload take the set for finished.
    started_ = static_cast<int>(kBundleNames.size());
    for (std::string_view name : kBundleNames) {
        std::function<void()> done;
        // Completion is reported when this one bundle ends, without waiting for the others; the
        // rest get an empty callback.
        if (name == "dqds.hotpack") {
            done = [this] {
                if (LoadBundleComplete) LoadBundleComplete();
            };
        }
        owner_->StartCoroutine(downAssetBundle(std::string(name), std::move(done)));
    }
}

// Fetches one bundle and checks that it opens as a bundle before anything on disk is touched, so a
// cut-off download cannot replace a working file. Every path through it reaches EndDownload
// exactly once, which the count relies on.
Task BundleUpdate::downAssetBundle(std::string abname, std::function<void()> completeaction) {
    const std::string url = GetUrl() + "StreamingAssets/" + abname;
    Log::Info(url);
    auto request = HttpClient::GetAsync(url);
    co_await request->Wait();
    bool ok = false;
    if (!request->ok()) {
        Log::Warning(abname + ": " + request->error());
    } else if (Bytes bytes = request->bytes(); !AssetBundle::LoadFromMemory(bytes, abname)) {
        Log::Warning(abname + ": the download is not a whole bundle; the old file is kept");
    } else if (abname == kVersionBundle) {
        // Writing the new version now would mark the set as current even if another bundle failed
        // later.
        pendingVersion_ = std::move(bytes);  // written when the rest of the set is in
        ok = true;
    } else {
        const std::string path = LocalPath(abname);
        Log::Info("ready to save:" + path);
        if (auto written = Files::WriteAtomically(path, bytes); written) {
            ok = true;
        } else {
            Log::Error(written.error());
        }
    }
    // The picture is shown from the old file when the new one did not arrive.
    if (completeaction) completeaction();
    EndDownload(ok);
}

// Does nothing but count until the last download is in. If one of three fails, the third call
// finds failed_ at 1 and drops the pending version, so the old number stays on disk and a later
// check can still see the server's version as newer and fetch the set again.
void BundleUpdate::EndDownload(bool ok) {
    ++ended_;
    if (!ok) ++failed_;
    if (ended_ < started_) return;
    if (failed_ > 0 || pendingVersion_.empty()) {
        Log::Warning("bundle set incomplete (" + std::to_string(failed_) + " failed); version kept at " + locversion);
        pendingVersion_.clear();
        return;
    }
    const std::string path = LocalPath(kVersionBundle);
    Log::Info("ready to save:" + path);
    // Reached only when every other bundle has been written, so the version on disk does not run
    // ahead of the files it describes.
    if (auto written = Files::WriteAtomically(path, pendingVersion_); !written) Log::Error(written.error());
    pendingVersion_.clear();
}

// Maps a name to a file and a picture inside it: "abc" reads abc.hotpack and takes abc.jpg.
// Returns null for an empty name, a missing file or a bundle without that picture. Only a success
// goes into the cache, so a failed name is tried again on the next call, while a cached name no
// longer touches the disk.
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
    ConstInfo::dictAB.Add(name, sprite.value());
    return sprite.value();
}

}  // namespace mj
