#include "platform/data/settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/core/application.h"
#include "platform/core/files.h"
#include "platform/core/log.h"

namespace mj {
namespace {

using K = SettingKind;

const std::vector<SettingInfo>& DefaultsTable() {
    static const std::vector<SettingInfo>* table = new std::vector<SettingInfo>{
        {"server.address", "127.0.0.1", K::Text, false, "default game-server address, until the cloud address file or a server choice replaces it"},
        {"server.socketPort", "9118", K::Int, false, "TCP port of the game server's line protocol", 1, 65535},
        {"server.servletPort", "5080", K::Int, false, "HTTP port of the game server's servlets", 1, 65535},
        {"cloud.endpoint", "http://127.0.0.1:8080/", K::Text, false, "base URL of the cloud storage; \"lanshimj/ip.txt\" and the other cloud files live under it"},
        {"credit.address", "127.0.0.1", K::Text, false, "host of the credit service"},
        {"credit.port", "3100", K::Int, false, "port of the credit service", 1, 65535},
        {"credit.pagesHost", "http://127.0.0.1:8080", K::Text, false, "scheme and host of the credit history pages opened in the browser"},
        {"head.defaultUrl", "http://127.0.0.1:8080/head/default.png", K::Text, false, "head picture of a player before the server sends one"},
        {"ticket.pageUrl", "http://127.0.0.1:8080/ticket/?id=", K::Text, false, "ticket page; the user id is appended"},
        {"ticket.buyPageUrl", "http://127.0.0.1:8080/ticket/buyTicket.jsp?id=", K::Text, false, "ticket purchase page; the user id is appended"},
        {"quit.value", "0000", K::Text, false, "four-digit value of the forced-leave query, agreed with the server"},
        {"client.token", "", K::Text, true, "client token sent in the login request (four lowercase letters, three digits), agreed with the server"},
        {"wechat.appId", "", K::Text, false, "WeChat application id (\"wx\" and 16 hexadecimal digits)"},
        {"wechat.appSecret", "", K::Text, true, "WeChat application secret (32 lowercase hexadecimal digits)"},
        {"wechat.apiHost", "https://api.weixin.qq.com", K::Text, false, "WeChat open-platform API host for the access token and the profile"},
        {"appstore.package", "", K::Text, false, "package id of the outside app store; when it is installed the lobby offers the account sign-in"},
        {"service.account", "", K::Text, false, "customer-service account id copied to the clipboard (8 letters)"},
        {"share.uploadHost", "127.0.0.1:8080", K::Text, false, "host (and port) of the screenshot upload \"/UploadImg\""},
        {"share.imageHost", "127.0.0.1", K::Text, false, "host of the shared screenshot pages (port 8433)"},
        {"records.privilegedUids", "", K::Text, false, "two user ids, joined by \",\", that see the extra buttons of the circle records"},
        {"platform", "LinuxPlayer", K::Text, false, "engine platform name: LinuxPlayer, WindowsPlayer, OSXPlayer, OSXEditor, Android or IPhonePlayer"},
        {"data.folder", "data", K::Text, false, "persistent data folder (saved login, downloads, logs, preferences)"},
        {"assets.folder", "assets", K::Text, false, "read-only streaming assets folder"},
        {"server.connectTimeoutMs", "3000", K::Int, false, "time-out of the game-server connect, in milliseconds", 100, 60000},
        {"font.path", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", K::Text, false, "CJK font file used for every text"},
        {"http.caFile", "", K::Text, false, "extra CA certificate file (PEM) trusted for HTTPS besides the system ones"},
        {"location.position", "", K::Text, false, "position the desktop location service reports, \"latitude,longitude\" in degrees; empty: no location service"},
        {"devtools.snapshots", "false", K::Bool, false, "the table scene makes a labelled random table every 0.75 s, with its picture, in the data folder"},
        {"devtools.combatRecorder", "false", K::Bool, false, "record every table line the table accepts into CombatRecorder.txt in the data folder"},
        {"devtools.combatPlayback", "", K::Text, false, "a recording of table lines that the table scene plays without a server; empty: none"},
        {"devtools.combatPlaybackUid", "0", K::Int, false, "user id of the player who made that recording, seated at the bottom while it plays; 0: the signed-in player", 0, 2147483647},
        {"devtools.pluginName", "com.example.plugin.SamplePlugin", K::Text, false, "class name of the sample native plugin (developer tools)"},
        {"devtools.sharePageUrl", "http://127.0.0.1:8080/", K::Text, false, "page shared by the WeChat share test (developer tools)"},
        {"devtools.shareTitle", "Test page", K::Text, false, "title of the shared test page (developer tools)"},
        {"devtools.shareDescription", "A page shared by the share test", K::Text, false, "description of the shared test page (developer tools)"},
    };
    return *table;
}

const SettingInfo* Find(const std::string& key) {
    for (const auto& info : DefaultsTable()) {
        if (key == info.key) return &info;
    }
    return nullptr;
}

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

bool ParseInt(const std::string& text, int& out) {
    std::string t = Trim(text);
    const char* first = t.data();
    const char* last = t.data() + t.size();
    if (first != last && *first == '+') ++first;
    if (first == last) return false;
    auto [ptr, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && ptr == last;
}

bool ParseBool(const std::string& text, bool& out) {
    std::string t = Trim(text);
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
    if (t == "true" || t == "1" || t == "yes" || t == "on") {
        out = true;
        return true;
    }
    if (t == "false" || t == "0" || t == "no" || t == "off") {
        out = false;
        return true;
    }
    return false;
}

bool AllOf(const std::string& s, size_t from, size_t n, int (*pred)(int)) {
    if (s.size() < from + n) return false;
    for (size_t i = from; i < from + n; ++i) {
        if (!pred(static_cast<unsigned char>(s[i]))) return false;
    }
    return true;
}

int IsDigit(int c) { return c >= '0' && c <= '9'; }
int IsLower(int c) { return c >= 'a' && c <= 'z'; }
int IsHex(int c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
int IsLowerHex(int c) { return IsDigit(c) || (c >= 'a' && c <= 'f'); }

// The form a text setting is expected to have; empty means anything goes.
// A value of another form is kept (the server decides), with a warning.
const char* ExpectedForm(const std::string& key, const std::string& v) {
    if (v.empty()) return nullptr;
    if (key == "quit.value") {
        return v.size() == 4 && AllOf(v, 0, 4, IsDigit) ? nullptr : "four decimal digits";
    }
    if (key == "client.token") {
        return v.size() == 7 && AllOf(v, 0, 4, IsLower) && AllOf(v, 4, 3, IsDigit)
                   ? nullptr
                   : "four lowercase letters and three digits";
    }
    if (key == "wechat.appId") {
        return v.size() == 18 && v.rfind("wx", 0) == 0 && AllOf(v, 2, 16, IsHex) ? nullptr
                                                                                    : "\"wx\" and 16 hexadecimal digits";
    }
    if (key == "wechat.appSecret") {
        return v.size() == 32 && AllOf(v, 0, 32, IsLowerHex) ? nullptr : "32 lowercase hexadecimal digits";
    }
    if (key == "platform") {
        auto p = ParseRuntimePlatform(v, RuntimePlatform::Android);
        auto q = ParseRuntimePlatform(v, RuntimePlatform::LinuxPlayer);
        return p == q ? nullptr : "an engine platform name";
    }
    return nullptr;
}

// Checks `raw` against the key's kind and gives the stored form. The reason
// never carries the value, so it is safe to log for any key.
bool Fit(const std::string& key, const std::string& raw, std::string& out, std::string& why,
         std::vector<std::string>& warnings) {
    const SettingInfo* info = Find(key);
    if (!info) {
        out = raw;
        return true;
    }
    switch (info->kind) {
        case SettingKind::Int: {
            int v = 0;
            if (!ParseInt(raw, v)) {
                why = "setting " + key + " is not a whole number";
                return false;
            }
            if (info->min < info->max && (v < info->min || v > info->max)) {
                why = "setting " + key + " is outside " + std::to_string(info->min) + ".." + std::to_string(info->max);
                return false;
            }
            out = std::to_string(v);
            return true;
        }
        case SettingKind::Bool: {
            bool v = false;
            if (!ParseBool(raw, v)) {
                why = "setting " + key + " is not true or false";
                return false;
            }
            out = v ? "true" : "false";
            return true;
        }
        case SettingKind::Text:
            out = raw;
            if (const char* form = ExpectedForm(key, raw)) {
                warnings.push_back("setting " + key + " does not look like " + form + "; kept as given");
            }
            return true;
    }
    return false;
}

struct State {
    std::mutex mutex;
    std::map<std::string, std::string> file;
    std::map<std::string, std::string> overrides;
};

State& S() {
    static State* s = new State();  // never destroyed: threads may read during exit
    return *s;
}

std::string Lookup(const std::string& key) {
    State& s = S();
    {
        std::lock_guard lock(s.mutex);
        if (auto it = s.overrides.find(key); it != s.overrides.end()) return it->second;
        if (auto it = s.file.find(key); it != s.file.end()) return it->second;
    }
    const SettingInfo* info = Find(key);
    return info ? info->defaultValue : "";
}

void LogAll(LogLevel level, const std::vector<std::string>& lines) {
    for (const auto& line : lines) Log::Write(level, line);
}

// Puts a value in the override layer; logging is left to the caller, outside the lock.
Status PutOverride(const std::string& key, const std::string& value, std::vector<std::string>& warnings) {
    if (key.empty()) return Error{"a setting needs a key"};
    std::string stored, why;
    if (!Fit(key, value, stored, why, warnings)) return Error{why};
    if (!Find(key)) warnings.push_back("unknown setting: " + key);
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.overrides[key] = std::move(stored);
    return {};
}

}  // namespace

std::string Settings::GetString(const std::string& key) { return Lookup(key); }

int Settings::GetInt(const std::string& key) {
    int v = 0;
    return ParseInt(Lookup(key), v) ? v : 0;
}

bool Settings::GetBool(const std::string& key) {
    bool v = false;
    return ParseBool(Lookup(key), v) && v;
}

void Settings::Set(const std::string& key, const std::string& value) {
    std::vector<std::string> warnings;
    auto status = PutOverride(key, value, warnings);
    if (!status) warnings.push_back(status.error() + "; the old value stays");
    LogAll(LogLevel::Warning, warnings);
}

void Settings::Set(const std::string& key, const char* value) { Set(key, std::string(value ? value : "")); }
void Settings::Set(const std::string& key, int value) { Set(key, std::to_string(value)); }
void Settings::Set(const std::string& key, bool value) { Set(key, std::string(value ? "true" : "false")); }

Status Settings::Override(const std::string& key, const std::string& value) {
    std::vector<std::string> warnings;
    auto status = PutOverride(key, value, warnings);
    LogAll(LogLevel::Warning, warnings);
    if (!status) return status;
    // An unknown key may be a mistyped secret, so its value is hidden too.
    if (IsSecret(key) || !IsKnown(key)) {
        Log::Info("setting " + key + " overridden (value hidden)");
    } else {
        Log::Info("setting " + key + " overridden: " + Lookup(key));
    }
    return {};
}

Status Settings::ApplyArgument(const std::string& argument) {
    auto eq = argument.find('=');
    if (eq == std::string::npos) return Error{"a setting argument needs the form key=value"};
    std::string key = Trim(argument.substr(0, eq));
    if (key.empty()) return Error{"a setting argument needs a key before \"=\""};
    return Override(key, argument.substr(eq + 1));
}

Status Settings::Load(const std::string& path) {
    auto text = Files::ReadText(path);
    if (!text) {
        Log::Warning("cannot read the settings file " + path);
        return Error{"cannot read the settings file " + path + ": " + text.error()};
    }
    // The parser's own message quotes the text near the fault, which may be a
    // secret, so only the path is reported.
    auto parsed = nlohmann::json::parse(text.value(), nullptr, false);
    if (!parsed.is_object()) {
        Log::Warning("the settings file is damaged; nothing taken from it: " + path);
        return Error{"the settings file is not a JSON object: " + path};
    }
    std::map<std::string, std::string> values;
    std::vector<std::string> warnings;
    for (auto& [key, value] : parsed.items()) {
        std::string raw;
        if (value.is_string()) {
            raw = value.get<std::string>();
        } else if (value.is_boolean()) {
            raw = value.get<bool>() ? "true" : "false";
        } else if (value.is_number_integer()) {
            raw = value.dump();
        } else if (value.is_number_float()) {
            raw = value.dump();
        } else {
            warnings.push_back("setting " + key + " in " + path + " is not a text, number or flag; skipped");
            continue;
        }
        std::string stored, why;
        if (!Fit(key, raw, stored, why, warnings)) {
            warnings.push_back(why + " in " + path + "; skipped");
            continue;
        }
        if (!Find(key)) warnings.push_back("unknown setting in " + path + ": " + key + " (kept)");
        values[key] = std::move(stored);
    }
    size_t count = values.size();
    {
        State& s = S();
        std::lock_guard lock(s.mutex);
        s.file = std::move(values);
    }
    LogAll(LogLevel::Warning, warnings);
    Log::Info("settings read from " + path + ": " + std::to_string(count) + " values");
    return {};
}

void Settings::ResetToDefaults() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.file.clear();
    s.overrides.clear();
}

std::vector<std::string> Settings::Keys() {
    std::set<std::string> keys;
    for (const auto& info : DefaultsTable()) keys.insert(info.key);
    State& s = S();
    {
        std::lock_guard lock(s.mutex);
        for (auto& [k, v] : s.file) keys.insert(k);
        for (auto& [k, v] : s.overrides) keys.insert(k);
    }
    return {keys.begin(), keys.end()};
}

bool Settings::IsKnown(const std::string& key) { return Find(key) != nullptr; }

bool Settings::IsSecret(const std::string& key) {
    const SettingInfo* info = Find(key);
    return info && info->secret;
}

const std::vector<SettingInfo>& Settings::Table() { return DefaultsTable(); }

}  // namespace mj
