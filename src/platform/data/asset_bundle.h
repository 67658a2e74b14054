// AssetBundle: a zip archive of named text and picture assets, read in memory and never extracted.
//
// An asset is found by its path in the archive, else by its file name with or
// without extension ("dqds.jpg", "dqds"), exact case first, then any case.
// Entries whose path holds ".." or starts with "/" (or a drive) are ignored.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/result.h"
#include "platform/data/texture.h"

typedef struct zip zip_t;

namespace mj {

class AssetBundle {
public:
    // The most bytes one asset may inflate to.
    static constexpr std::size_t kMaxAssetBytes = 64u << 20;

    // Reads the whole file; a missing, truncated or corrupt archive is an error.
    static Result<std::shared_ptr<AssetBundle>> LoadFromFile(const std::string& path);
    static Result<std::shared_ptr<AssetBundle>> LoadFromMemory(Bytes bytes, std::string name = {});
    ~AssetBundle();
    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;

    const std::string& name() const { return name_; }
    bool loaded() const;

    Result<Bytes> LoadBytes(const std::string& name) const;
    Result<std::string> LoadText(const std::string& name) const;
    // A PNG or JPG asset as a sprite of the whole picture, named by the asset's stem.
    Result<std::shared_ptr<Sprite>> LoadSprite(const std::string& name) const;
    bool Contains(const std::string& name) const;
    // Paths of the usable assets, in archive order.
    std::vector<std::string> AllAssetNames() const;

    // Frees the archive; later loads fail. With `unloadAllLoadedObjects` the
    // sprites taken from it lose their pictures too.
    void Unload(bool unloadAllLoadedObjects = false);

private:
    struct Entry {
        std::string path;
        unsigned long long index = 0;
        unsigned long long size = 0;
    };
    AssetBundle() = default;
    const Entry* Find(const std::string& name, bool picturesOnly) const;
    Result<Bytes> Read(const Entry& e) const;

    std::string name_;
    mutable std::mutex mutex_;
    Bytes data_;
    zip_t* zip_ = nullptr;
    std::vector<Entry> entries_;
    mutable std::vector<std::weak_ptr<Sprite>> handedOut_;
};

}  // namespace mj
