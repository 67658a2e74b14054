/*
 * Keeps the preferences as one JSON object in memory, shared by the whole process under one mutex.
 * Each call takes the lock, and all but Reload then run EnsureLoaded before touching the values.
 * Every change rewrites the whole file before it returns; a failed write is only logged, and the
 * new value stays in memory.
 */
#include "platform/data/preferences.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/core/files.h"
#include "platform/core/log.h"

namespace mj {
namespace {

struct Prefs {
    std::mutex mutex;
    bool loaded = false;
    // The file that values belongs to; SaveLocked writes back to it.
    std::string path;
    nlohmann::json values = nlohmann::json::object();
};

// Never deleted, so it outlives the destructors that run at exit.
Prefs& P() {
    static Prefs* p = new Prefs();
    return *p;
}

// Caller holds the lock.
void EnsureLoaded(Prefs& p) {
    // Worked out on every call, so a changed data folder leads to a fresh load.
    std::string path = Files::DataPath("prefs.json");
    if (p.loaded && p.path == path) return;
    // Set before reading, so a missing, unreadable or damaged file counts as empty and is not
    // tried again on each call.
    p.loaded = true;
    p.path = path;
    p.values = nlohmann::json::object();
    if (!Files::Exists(path)) return;
    auto text = Files::ReadText(path);
    if (!text) return;
    // With exceptions off, bad JSON gives a discarded value, which fails is_object just as an
    // array would.
    auto parsed = nlohmann::json::parse(text.value(), nullptr, false);
    if (parsed.is_object()) {
        p.values = std::move(parsed);
    } else {
        Log::Warning("preferences file is damaged; starting empty: " + path);
    }
}

void SaveLocked(Prefs& p) {
    // Invalid UTF-8 in a string is replaced here, where the default handler would throw.
    std::string text = p.values.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    auto s = Files::WriteAtomically(p.path, Bytes(text.begin(), text.end()), FileAccess::OwnerOnly);
    if (!s) Log::Warning("cannot save preferences: " + s.error());
}

template <class T>
void Set(const std::string& key, T value) {
    Prefs& p = P();
    std::lock_guard lock(p.mutex);
    EnsureLoaded(p);
    p.values[key] = value;
    SaveLocked(p);
}

}  // namespace

std::string PlayerPrefs::GetString(const std::string& key, const std::string& fallback) {
    Prefs& p = P();
    std::lock_guard lock(p.mutex);
    EnsureLoaded(p);
    auto it = p.values.find(key);
    // A value of another type gives the fallback and is not converted.
    return it != p.values.end() && it->is_string() ? it->get<std::string>() : fallback;
}

int PlayerPrefs::GetInt(const std::string& key, int fallback) {
    Prefs& p = P();
    std::lock_guard lock(p.mutex);
    EnsureLoaded(p);
    auto it = p.values.find(key);
    // A number stored by SetFloat, even 3.0, is not an integer here and gives the fallback;
    // GetFloat does accept what SetInt stored.
    return it != p.values.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

float PlayerPrefs::GetFloat(const std::string& key, float fallback) {
    Prefs& p = P();
    std::lock_guard lock(p.mutex);
    EnsureLoaded(p);
    auto it = p.values.find(key);
    return it != p.values.end() && it->is_number() ? it->get<float>() : fallback;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }
void PlayerPrefs::SetInt(const std::string& key, int value) { Set(key, value); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Set(key, value); }

bool PlayerPrefs::HasKey(const std::string& key) {
    Prefs& p = P();
    std::lock_guard lock(p.mutex);
    EnsureLoaded(p);
    return p.values.contains(key);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    Prefs& p = P();
    std::lock_guard lock(p.mutex);
    EnsureLoaded(p);
    p.values.erase(key);
    SaveLocked(p);
}

void PlayerPrefs::DeleteAll() {
    Prefs& p = P();
    std::lock_guard lock(p.mutex);
    EnsureLoaded(p);
    p.values = nlohmann::json::object();
    SaveLocked(p);
}

void PlayerPrefs::Save() {
    Prefs& p = P();
    std::lock_guard lock(p.mutex);
    EnsureLoaded(p);
    SaveLocked(p);
}

void PlayerPrefs::Reload() {
    Prefs& p = P();
    std::lock_guard lock(p.mutex);
    p.loaded = false;
}

}  // namespace mj
