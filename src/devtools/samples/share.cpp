/*
 * Start fills the label once from the host's version string, and click asks the host activity to
 * share a fixed text, logging a failed call.
 */
#include "devtools/samples/share.h"

#include <algorithm>

#include "platform/core/application.h"
#include "platform/host/host_activity.h"
#include "platform/core/log.h"

namespace mj {

std::string share::VersionText(const std::string& systemDescription) {
    std::string s = systemDescription;
    std::erase(s, ' ');
    std::size_t os = s.find("OS");
    // "Android OS 9 / API-28" is "AndroidOS9/API-28" by now; cutting after "OS" and before "/"
    // leaves "9". Without a slash, find returns npos and substr keeps the whole rest.
    std::string version = os == std::string::npos ? s : s.substr(os + 2);
    version = version.substr(0, version.find('/'));
    return "Version: " + version;
}

void share::Start() {
    Text* t = text.get();
    if (!t) return;
    if (Application::platform() != RuntimePlatform::Android) {
        t->SetText("This is not an Android device.");
        return;
    }
    auto activity = HostActivity::Current();
    auto description = activity ? activity->CallStatic("android.os.Build$VERSION", "RELEASE") : Error{"no host"};
    // Stays empty when the host is absent, the call fails or the result is no string; the label
    // then reads just "Version: ".
    std::string version;
    if (description) {
        if (const auto* s = std::get_if<std::string>(&description.value())) version = *s;
    }
    t->SetText(VersionText("Android OS " + version));
}

void share::click() {
    auto activity = HostActivity::Current();
    if (!activity) {
        Log::Error("sendWxTextToFriend:no host activity");
    } else if (auto r = activity->Call("sendWxTextToFriend", {std::string("fenxiang")}); !r) {
        Log::Error("sendWxTextToFriend:" + r.error());
    }
    Log::Info("sendWxTextToFriendfenxiang");
}

}  // namespace mj
