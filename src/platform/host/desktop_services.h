// Desktop stand-ins for the phone's services: the clipboard, the battery reading and the browser.
#pragma once

#include <mutex>
#include <string>

#include "platform/core/result.h"

namespace mj {

// SDL's clipboard while SDL's video subsystem is up; otherwise one kept in
// this process. Thread-safe for the in-process one; SDL's is used from the
// main thread only, as every host call is.
class DesktopClipboard {
public:
    void SetText(const std::string& text);
    std::string GetText() const;
    // Whether SDL's clipboard is the one in use now.
    static bool UsesSdl();

private:
    mutable std::mutex mutex_;
    std::string text_;
};

// The battery percentage from the kernel's power-supply folder: the first
// entry (by name) whose "type" is "Battery" and whose "capacity" is a whole
// number from 0 to 100.
class DesktopBattery {
public:
    static constexpr const char* kDefaultRoot = "/sys/class/power_supply";

    void SetRoot(std::string folder);  // tests
    std::string root() const;
    Result<int> Level() const;

private:
    mutable std::mutex mutex_;
    std::string root_ = kDefaultRoot;
};

// Whether `url` is an absolute http or https link without spaces or control characters.
bool IsWebLink(const std::string& url);
// Starts "xdg-open url" without a shell and reaps it in the background.
Status LaunchBrowser(const std::string& url);

}  // namespace mj
