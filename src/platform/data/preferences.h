// PlayerPrefs: key-value preferences kept in "prefs.json" in the persistent data folder.
#pragma once

#include <string>

namespace mj {

class PlayerPrefs {
public:
    static std::string GetString(const std::string& key, const std::string& fallback = {});
    static int GetInt(const std::string& key, int fallback = 0);
    static float GetFloat(const std::string& key, float fallback = 0);
    static void SetString(const std::string& key, const std::string& value);
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the file now; every Set also saves.
    static void Save();
    // Forgets what is loaded, so the next call reads the current data folder's file.
    static void Reload();
};

}  // namespace mj
