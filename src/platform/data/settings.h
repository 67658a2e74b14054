// Settings: process-wide key-value settings with built-in defaults, a settings file and command-line overrides.
#pragma once

#include <string>
#include <vector>

#include "platform/core/result.h"

namespace mj {

// What a setting's value must look like.
enum class SettingKind {
    Text,  // any text
    Int,   // a decimal integer within the setting's range
    Bool,  // true/false, 1/0, yes/no, on/off
};

// One row of the defaults table.
struct SettingInfo {
    const char* key;
    const char* defaultValue;
    SettingKind kind;
    bool secret;          // never written to the log
    const char* meaning;  // one line for the documentation
    int min = 0;          // range of an Int setting
    int max = 0;
};

// Values come from three layers, the highest that has the key wins:
//   1. Set / Override / ApplyArgument (the command line and code),
//   2. the settings file given to Load,
//   3. the built-in defaults.
// Every call takes one lock, so any thread may read or write.
class Settings {
public:
    static std::string GetString(const std::string& key);
    // The value as an integer; 0 when it is not one.
    static int GetInt(const std::string& key);
    // The value as a flag; false when it is not one.
    static bool GetBool(const std::string& key);

    // Puts a value above the file. An Int or Bool key keeps its old value when
    // the new one does not fit (a warning is logged).
    static void Set(const std::string& key, const std::string& value);
    static void Set(const std::string& key, const char* value);
    static void Set(const std::string& key, int value);
    static void Set(const std::string& key, bool value);

    // Like Set, for values given on the command line: logs the change (a
    // secret's value is hidden) and reports a value that does not fit.
    static Status Override(const std::string& key, const std::string& value);
    // "key=value"; the value may be empty.
    static Status ApplyArgument(const std::string& argument);

    // Reads a JSON object of text, number and boolean values and replaces the
    // file layer with it. A missing or damaged file changes nothing. Unknown
    // keys are kept and logged as warnings; values of the wrong kind are skipped.
    static Status Load(const std::string& path);

    // Forgets the file and every override (tests).
    static void ResetToDefaults();

    // Every known key and every unknown key that was given, sorted.
    static std::vector<std::string> Keys();
    static bool IsKnown(const std::string& key);
    static bool IsSecret(const std::string& key);
    // The defaults table, in documentation order.
    static const std::vector<SettingInfo>& Table();
};

}  // namespace mj
