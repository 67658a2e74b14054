/*
 * Serves named assets from a zip archive held in memory. Loading opens the archive over the
 * bundle's own buffer and lists the usable entries; a request then goes through Find to pick an
 * entry and Read to inflate it. Find and Read take no lock themselves: their callers hold mutex_,
 * which also guards the handed-out sprites. After Unload the requests return errors.
 */
#include "platform/data/asset_bundle.h"

#include <zip.h>

#include <algorithm>
#include <cctype>

namespace mj {

namespace {

std::string Lower(std::string s) {
    // tolower is undefined for negative values, which the bytes of non-ASCII names can be where
    // char is signed.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string BaseName(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Stem(const std::string& file) {
    // Cuts at the last dot only, so "a.tar.gz" gives "a.tar"; a name whose only dot comes first,
    // like ".cfg", stays whole.
    auto dot = file.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

bool IsPicture(const std::string& path) {
    // Without a dot, find_last_of returns npos and substr would throw; the min turns that into an
    // empty extension.
    std::string ext = Lower(path.substr(std::min(path.find_last_of('.'), path.size())));
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

// Paths that could point outside a folder if ever extracted.
bool IsUnsafe(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.empty() || path.front() == '/') return true;
    if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') return true;
    std::size_t start = 0;
    // Compares whole path components: "a/../b" is rejected at its second one, while "a..b" passes.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0) return true;
        start = end + 1;
    }
    return false;
}

std::string ZipError(zip_error_t* err) {
    // The text is copied first because zip_error_fini may free it.
    std::string s = zip_error_strerror(err);
    zip_error_fini(err);
    return s;
}

}  // namespace

Result<std::shared_ptr<AssetBundle>> AssetBundle::LoadFromFile(const std::string& path) {
    Result<Bytes> bytes = Files::ReadBytes(path);
    if (!bytes) return Error{"cannot read bundle " + path + ": " + bytes.error()};
    auto bundle = LoadFromMemory(std::move(bytes).value(), BaseName(path));
    if (!bundle) return Error{"bundle " + path + ": " + bundle.error()};
    return bundle;
}

Result<std::shared_ptr<AssetBundle>> AssetBundle::LoadFromMemory(Bytes bytes, std::string name) {
    if (bytes.empty()) return Error{"empty bundle"};
    std::shared_ptr<AssetBundle> b(new AssetBundle());
    b->name_ = std::move(name);
    // The zip source reads from this buffer without copying it, so data_ must stay unchanged for
    // as long as zip_ is open.
    b->data_ = std::move(bytes);

    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(b->data_.data(), b->data_.size(), 0, &err);
    if (!src) return Error{"cannot read the archive: " + ZipError(&err)};
    b->zip_ = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!b->zip_) {
        // A failed open leaves the source with the caller; after a successful one the archive owns
        // it.
        zip_source_free(src);
        return Error{"not a readable zip archive: " + ZipError(&err)};
    }
    zip_error_fini(&err);

    zip_int64_t n = zip_get_num_entries(b->zip_, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(b->zip_, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) continue;
        std::string path = st.name;
        if (path.empty() || path.back() == '/' || IsUnsafe(path)) continue;
        Entry e;
        e.path = std::move(path);
        // This is the position in the archive, which differs from the position in entries_ once an
        // entry has been skipped.
        e.index = static_cast<unsigned long long>(i);
        // An entry without a known size gets 0, and Read then fails if it yields any byte.
        e.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        b->entries_.push_back(std::move(e));
    }
    return b;
}

AssetBundle::~AssetBundle() {
    // Runs before the members are destroyed, so the archive closes while data_ still exists.
    if (zip_) zip_discard(zip_);
}

bool AssetBundle::loaded() const {
    std::lock_guard lock(mutex_);
    return zip_ != nullptr;
}

// The returned pointer points into entries_, so it is valid only until Unload clears the list;
// callers keep the lock while they use it.
const AssetBundle::Entry* AssetBundle::Find(const std::string& name, bool picturesOnly) const {
    if (name.empty()) return nullptr;
    std::string wantedLower = Lower(name);
    // All three keys are tried in exact case before any is tried without case. With "a/Logo.png"
    // ahead of "b/logo.png", "logo" finds the second. Within one pass over a key the earlier
    // archive entry wins.
    for (bool anyCase : {false, true}) {
        auto same = [&](const std::string& a) { return anyCase ? Lower(a) == wantedLower : a == name; };
        for (auto key : {0, 1, 2}) {  // path, file name, file name without extension
            for (auto& e : entries_) {
                if (picturesOnly && !IsPicture(e.path)) continue;
                std::string file = BaseName(e.path);
                const std::string candidate = key == 0 ? e.path : key == 1 ? file : Stem(file);
                if (same(candidate)) return &e;
            }
        }
    }
    return nullptr;
}

Result<Bytes> AssetBundle::Read(const Entry& e) const {
    // Checked before the buffer is allocated, so an oversized entry costs no memory.
    if (e.size > kMaxAssetBytes) return Error{"asset " + e.path + " is too large"};
    zip_file_t* f = zip_fopen_index(zip_, e.index, 0);
    if (!f) return Error{"cannot open asset " + e.path + ": " + zip_strerror(zip_)};
    Bytes out(static_cast<std::size_t>(e.size));
    std::size_t got = 0;
    for (;;) {
        // Once the buffer is full, a one-byte read into `spare` tells the end from surplus data.
        // For a size of 10, the read after the tenth byte must return 0; a 1 means the entry is
        // longer than declared.
        std::uint8_t spare;
        std::uint8_t* at = got < out.size() ? out.data() + got : &spare;
        zip_uint64_t want = got < out.size() ? out.size() - got : 1;
        zip_int64_t n = zip_fread(f, at, want);
        if (n < 0) {
            // Copied before the close, as the text belongs to the file handle.
            std::string why = zip_file_strerror(f);
            zip_fclose(f);
            return Error{"cannot read asset " + e.path + ": " + why};
        }
        if (n == 0) break;
        if (got >= out.size()) {
            zip_fclose(f);
            return Error{"asset " + e.path + " is longer than its directory entry says"};
        }
        got += static_cast<std::size_t>(n);
    }
    zip_fclose(f);
    if (got != out.size()) return Error{"asset " + e.path + " is truncated"};
    return out;
}

Result<Bytes> AssetBundle::LoadBytes(const std::string& name) const {
    std::lock_guard lock(mutex_);
    if (!zip_) return Error{"bundle " + name_ + " is unloaded"};
    const Entry* e = Find(name, false);
    if (!e) return Error{"no asset " + name + " in bundle " + name_};
    return Read(*e);
}

Result<std::string> AssetBundle::LoadText(const std::string& name) const {
    Result<Bytes> bytes = LoadBytes(name);
    if (!bytes) return Error{bytes.error()};
    const Bytes& b = bytes.value();
    std::size_t skip = (b.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) ? 3 : 0;  // UTF-8 BOM
    return std::string(b.begin() + static_cast<std::ptrdiff_t>(skip), b.end());
}

Result<std::shared_ptr<Sprite>> AssetBundle::LoadSprite(const std::string& name) const {
    std::string path;
    Result<Bytes> bytes = Error{""};
    {
        std::lock_guard lock(mutex_);
        if (!zip_) return Error{"bundle " + name_ + " is unloaded"};
        const Entry* e = Find(name, true);
        if (!e) return Error{"no picture " + name + " in bundle " + name_};
        path = e->path;
        bytes = Read(*e);
    }
    if (!bytes) return Error{bytes.error()};
    // Decoding runs outside the lock, so other threads can read the bundle meanwhile.
    auto texture = Texture::Decode(bytes.value());
    if (!texture) return Error{"picture " + path + ": " + texture.error()};
    auto sprite = Sprite::FromTexture(Stem(BaseName(path)), std::move(texture).value());
    std::lock_guard lock(mutex_);
    // Weak pointers let sprites die with their users; dropping the expired ones keeps the list
    // from growing with each load.
    std::erase_if(handedOut_, [](const std::weak_ptr<Sprite>& w) { return w.expired(); });
    handedOut_.push_back(sprite);
    return sprite;
}

bool AssetBundle::Contains(const std::string& name) const {
    std::lock_guard lock(mutex_);
    return zip_ && Find(name, false) != nullptr;
}

std::vector<std::string> AssetBundle::AllAssetNames() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (auto& e : entries_) out.push_back(e.path);
    return out;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    std::lock_guard lock(mutex_);
    // The archive has to close before its backing buffer is released below.
    if (zip_) zip_discard(zip_);
    zip_ = nullptr;
    entries_.clear();
    // The swap gives the memory back, where clear() would keep the capacity.
    Bytes().swap(data_);
    if (unloadAllLoadedObjects) {
        for (auto& w : handedOut_) {
            // Only the picture goes; the sprite object stays with its holders, whose texture
            // pointer is now null.
            if (auto s = w.lock()) s->texture.reset();
        }
    }
    handedOut_.clear();
}

}  // namespace mj
