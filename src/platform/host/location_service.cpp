/*
 * Answers position queries from one state per process, fed by a script or by the desktop setting.
 * Without a script, Start settles the outcome at once; with one, it only records the start time.
 * The scripted move out of Initializing happens inside status(), which lastData() also calls, so a
 * script advances only when it is polled. UseScripted clears the whole state, including a running
 * service, so it has to come before Start.
 */
#include "platform/host/location_service.h"

#include <charconv>
#include <chrono>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/data/settings.h"

namespace mj {
namespace {

struct State {
    std::optional<ScriptedLocation> script;
    LocationServiceStatus status = LocationServiceStatus::Stopped;
    double startedAt = 0;
    LocationInfo fix;
};

State& S() {
    static State state;
    return state;
}

double Now() { return Engine::Current() ? Engine::Current()->time() : 0.0; }

// Wall-clock seconds, used for the fix's timestamp; readiness is measured with Now(), which
// follows engine time.
double Wall() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::optional<double> ParseNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end check rejects "12abc". It
    // also accepts "inf" and "nan", which the finite check drops.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<LocationInfo> DesktopPosition() {
    return LocationService::ParsePosition(Settings::GetString("location.position"));
}

}  // namespace

std::optional<LocationInfo> LocationService::ParsePosition(const std::string& text) {
    std::size_t comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    auto lat = ParseNumber(std::string_view(text).substr(0, comma));
    // Only the first comma splits, so "1,2,3" leaves "2,3" for the longitude and fails there.
    auto lon = ParseNumber(std::string_view(text).substr(comma + 1));
    if (!lat || !lon || std::fabs(*lat) > 90 || std::fabs(*lon) > 180) return std::nullopt;
    LocationInfo info;
    info.latitude = *lat;
    info.longitude = *lon;
    return info;
}

bool LocationService::isEnabledByUser() {
    if (S().script) return S().script->enabledByUser;
    return DesktopPosition().has_value();
}

void LocationService::Start(float, float) {
    State& s = S();
    // A repeated Start keeps the first start time; from Stopped or Failed it begins again.
    if (s.status == LocationServiceStatus::Running || s.status == LocationServiceStatus::Initializing) return;
    s.status = LocationServiceStatus::Initializing;
    s.startedAt = Now();
    if (!s.script) {
        auto position = DesktopPosition();
        if (!position) {
            s.status = LocationServiceStatus::Failed;
            return;
        }
        s.fix = *position;
        s.fix.timestamp = Wall();
        s.status = LocationServiceStatus::Running;
    }
}

void LocationService::Stop() { S().status = LocationServiceStatus::Stopped; }

LocationServiceStatus LocationService::status() {
    State& s = S();
    // Started at 2.0 with a delay of 0.5, the script is due at the first poll from 2.5 on; the
    // tolerance absorbs rounding in the subtraction.
    if (s.script && s.status == LocationServiceStatus::Initializing &&
        Now() - s.startedAt + 1e-9 >= s.script->readyAfterSeconds) {
        if (s.script->fails) {
            s.status = LocationServiceStatus::Failed;
        } else {
            s.fix = s.script->fix;
            s.status = LocationServiceStatus::Running;
        }
    }
    return s.status;
}

LocationInfo LocationService::lastData() {
    // Called for its side effect: a script that has come due stores its fix here.
    status();
    return S().fix;
}

void LocationService::UseScripted(std::optional<ScriptedLocation> script) {
    State& s = S();
    s = State{};
    s.script = std::move(script);
}

}  // namespace mj
