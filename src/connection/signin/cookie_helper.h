// CookieHelper: the saved login (user name, login hash and its time text) kept in three owner-only files of the data folder.
#pragma once

#include <optional>
#include <string>

#include "connection/socket/hooks.h"
#include "platform/core/synced.h"

namespace mj {

// Each value is one file holding the value and a line end; a value reads back
// exactly as it was written (only that line end is removed). On the Windows
// player the values live in the three statics instead and end with the process.
// Main thread.
class CookieHelper {
public:
    static constexpr const char* kUserNameFile = "/username.txt";
    static constexpr const char* kFinalStrFile = "/finalStr.txt";
    static constexpr const char* kTimeStampFile = "/TimeStamp.txt";

    // Windows player only.
    static Synced<std::string> username;
    static Synced<std::string> finalStr;
    static Synced<std::string> TimeStamp;

    // All three values are saved and none is empty.
    static bool HasCookie();
    static std::string Getusername();
    static std::string GetfinalStr();
    static std::string GetTimeStamp();
    // The three values when HasCookie().
    static std::optional<SavedLogin> Saved();

    // Saves OnlineGameInfo::finalstr, `uname` and OnlineGameInfo::timestamp, in that order.
    static void SaveCookie(const std::string& uname);
    static void DeleteCookie();

    // Installs ConnectionHooks::savedLogin and deleteSavedLogin.
    static void InstallHooks();

    // The file's path in the persistent data folder (the name keeps its leading "/").
    static std::string PathOf(const char* file);
    // The value stored in a file's text: the text without one trailing line end.
    static std::string ValueOf(std::string text);

private:
    static bool InMemory();
    static std::string Read(const char* file);
    static void Write(const char* file, const std::string& value);
};

}  // namespace mj
