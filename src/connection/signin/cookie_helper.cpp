/*
 * Stores the three parts of a saved login and treats them as usable only when all three are
 * non-empty. Each read, save and delete first asks InMemory and then works either on the static
 * members or on one file per value. Other connection code gets at the saved login through the two
 * hooks that InstallHooks sets.
 */
#include "connection/signin/cookie_helper.h"

#include "platform/core/application.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "shared/online_game_info.h"

namespace mj {

Synced<std::string> CookieHelper::username;
Synced<std::string> CookieHelper::finalStr;
Synced<std::string> CookieHelper::TimeStamp;

bool CookieHelper::InMemory() { return Application::platform() == RuntimePlatform::WindowsPlayer; }

std::string CookieHelper::PathOf(const char* file) { return Application::persistentDataPath() + file; }

std::string CookieHelper::ValueOf(std::string text) {
    // Takes off one "\n" and then one "\r", in that order: "abc\n" and "abc\r\n" both give "abc",
    // while "abc\n\n" keeps its first "\n".
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
    return text;
}

std::string CookieHelper::Read(const char* file) {
    std::string path = PathOf(file);
    // Before the first save there is no file, so this case gives an empty value without a warning;
    // callers take empty as "not saved".
    if (!Files::Exists(path)) return {};
    auto text = Files::ReadText(path);
    if (!text) {
        Log::Warning("saved login unreadable: " + text.error());
        return {};
    }
    return ValueOf(std::move(text.value()));
}

void CookieHelper::Write(const char* file, const std::string& value) {
    std::string text = value + "\n";
    Status s = Files::WriteAtomically(PathOf(file), Bytes(text.begin(), text.end()), FileAccess::OwnerOnly);
    // The failure is logged but not returned, so SaveCookie goes on with the next file.
    if (!s) Log::Error("saved login not written: " + s.error());
}

bool CookieHelper::HasCookie() {
    if (InMemory()) return !username.empty() && !finalStr.empty() && !TimeStamp.empty();
    return !Getusername().empty() && !GetfinalStr().empty() && !GetTimeStamp().empty();
}

std::string CookieHelper::Getusername() { return InMemory() ? username.get() : Read(kUserNameFile); }
std::string CookieHelper::GetfinalStr() { return InMemory() ? finalStr.get() : Read(kFinalStrFile); }
std::string CookieHelper::GetTimeStamp() { return InMemory() ? TimeStamp.get() : Read(kTimeStampFile); }

std::optional<SavedLogin> CookieHelper::Saved() {
    // Reads each value once and tests these copies, so the values returned are the ones checked.
    // Asking HasCookie first would read the files twice.
    SavedLogin saved{Getusername(), GetfinalStr(), GetTimeStamp()};
    if (saved.username.empty() || saved.finalStr.empty() || saved.timeStamp.empty()) return std::nullopt;
    return saved;
}

void CookieHelper::SaveCookie(const std::string& uname) {
    if (InMemory()) {
        finalStr = OnlineGameInfo::finalstr.get();
        username = uname;
        TimeStamp = OnlineGameInfo::timestamp.get();
        return;
    }
    Write(kFinalStrFile, OnlineGameInfo::finalstr.get());
    Write(kUserNameFile, uname);
    Write(kTimeStampFile, OnlineGameInfo::timestamp.get());
}

void CookieHelper::DeleteCookie() {
    Log::Info("清除cookie");
    if (InMemory()) {
        username = std::string();
        finalStr = std::string();
        TimeStamp = std::string();
        return;
    }
    // A file that cannot be removed does not stop the loop, and one missing file is enough for
    // Saved to return nothing.
    for (const char* file : {kUserNameFile, kFinalStrFile, kTimeStampFile}) {
        std::string path = PathOf(file);
        if (!Files::Exists(path)) continue;
        if (Status s = Files::Remove(path); !s) Log::Error("saved login not removed: " + s.error());
    }
}

void CookieHelper::InstallHooks() {
    ConnectionHooks::savedLogin.Set([] { return Saved(); });
    ConnectionHooks::deleteSavedLogin.Set([] { DeleteCookie(); });
}

}  // namespace mj
