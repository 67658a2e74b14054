#include "platform/host/desktop_services.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/core/files.h"

extern char** environ;

namespace mj {

// ---- clipboard ----

bool DesktopClipboard::UsesSdl() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

void DesktopClipboard::SetText(const std::string& text) {
    if (UsesSdl()) {
        // text_ keeps its old value here, so text stored before SDL's video starts is not visible
        // while SDL is in use.
        SDL_SetClipboardText(text.c_str());
        return;
    }
    std::lock_guard lock(mutex_);
    text_ = text;
}

std::string DesktopClipboard::GetText() const {
    if (UsesSdl()) {
        char* raw = SDL_GetClipboardText();
        std::string text = raw ? raw : "";
        SDL_free(raw);
        return text;
    }
    std::lock_guard lock(mutex_);
    return text_;
}

// ---- battery ----

namespace {

std::string Trimmed(std::string s) {
    auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!s.empty() && blank(static_cast<unsigned char>(s.back()))) s.pop_back();
    std::size_t start = 0;
    while (start < s.size() && blank(static_cast<unsigned char>(s[start]))) ++start;
    return s.substr(start);
}

}  // namespace

void DesktopBattery::SetRoot(std::string folder) {
    std::lock_guard lock(mutex_);
    root_ = std::move(folder);
}

std::string DesktopBattery::root() const {
    std::lock_guard lock(mutex_);
    return root_;
}

Result<int> DesktopBattery::Level() const {
    namespace fs = std::filesystem;
    // A copy taken under the lock, so the mutex is not held during the file reads below.
    const std::string folder = root();
    std::error_code ec;
    std::vector<std::string> names;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        names.push_back(it->path().filename().string());
    }
    // Directory order is unspecified; sorting makes the choice repeatable when several entries
    // qualify.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::string entry = Files::Join(folder, name);
        auto type = Files::ReadText(Files::Join(entry, "type"));
        if (!type || Trimmed(type.value()) != "Battery") continue;
        auto capacity = Files::ReadText(Files::Join(entry, "capacity"));
        if (!capacity) continue;
        std::string digits = Trimmed(capacity.value());
        int level = -1;
        auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
        // The whole text must be the number: "87" passes, "87%" stops early and "101" is out of
        // range, and the search goes on to the next entry.
        if (err != std::errc{} || end != digits.data() + digits.size() || level < 0 || level > 100) continue;
        return level;
    }
    return Error{"no battery"};
}

// ---- browser ----

bool IsWebLink(const std::string& url) {
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    std::size_t scheme = head.rfind("https://", 0) == 0 ? 8 : head.rfind("http://", 0) == 0 ? 7 : 0;
    if (scheme == 0 || url.size() == scheme) return false;
    return std::none_of(url.begin(), url.end(), [](char ch) {
        auto c = static_cast<unsigned char>(ch);
        return c <= 0x20 || c == 0x7f;
    });
}

Status LaunchBrowser(const std::string& url) {
    if (!IsWebLink(url)) return Error{"not a web link"};
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) return Error{"cannot start xdg-open"};
    // An exited child stays a zombie until it is waited for, and waiting here would block the
    // caller. Success therefore means that xdg-open started, not that a page opened.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return {};
}

}  // namespace mj
