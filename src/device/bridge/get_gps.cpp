/*
 * Reads the device position once per enable and, when logged in, sends it over the socket.
 * Enabling the reader object starts ReadLocation, which waits for the service, stores the position
 * in OnlineGameInfo and sends the same text. LocationRoomGps decides when a table needs this: it
 * takes the room's location setting through a TableHooks hook and activates the reader, whose
 * OnEnable then does the rest. BuildLocationRoomGps ties the two together.
 */
#include "device/bridge/get_gps.h"

#include <cstdio>

#include "connection/records/table_requests.h"
#include "connection/socket/test_loom.h"
#include "platform/core/game_object.h"
#include "platform/host/location_service.h"
#include "platform/core/log.h"
#include "platform/data/wire.h"
#include "shared/online_game_info.h"
#include "table/base/table_hooks.h"

namespace mj {
namespace {

std::string Decimal(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6f", v);
    return buffer;
}

}  // namespace

void GetGps::OnEnable() { StartCoroutine(ReadLocation()); }

void GetGps::Status(std::string line) {
    txtGetGps = std::move(line);
    Log::Info(txtGetGps);
}

Task GetGps::ReadLocation() {
    if (!LocationService::isEnabledByUser()) {
        // This branch does not return: a disabled service changes the status line, and the reading
        // still goes on to the status checks below.
        Status("isEnabledByUser value is:False Please turn on the GPS");
        co_await NextFrame();
    }
    LocationService::Start(0, 0);
    // One check a second, so 20 waits allow about 20 seconds of starting up before the time-out
    // line.
    int waits = kInitWaits;
    while (LocationService::status() == LocationServiceStatus::Initializing && waits > 0) {
        co_await WaitForSeconds(1.0f);
        --waits;
    }
    if (LocationService::status() == LocationServiceStatus::Initializing) {
        Status("Init GPS service time out");
        co_await NextFrame();
    }
    // Anything but a failure reads what the service holds.
    const LocationServiceStatus status = LocationService::status();
    if (status == LocationServiceStatus::Failed || status == LocationServiceStatus::Stopped) {
        Status("Unable to determine device location");
        co_await NextFrame();
        co_return;
    }
    LocationInfo fix = LocationService::lastData();
    Status("N:" + Decimal(fix.latitude) + " E:" + Decimal(fix.longitude) + " Time:" + Decimal(fix.timestamp));
    // Six decimals each: 24.5 and 118.1 give "24.500000=118.100000". The text is stored even
    // before login; only the sending depends on it.
    OnlineGameInfo::locationInfo = Decimal(fix.latitude) + "=" + Decimal(fix.longitude);
    if (OnlineGameInfo::islogined.load()) {
        if (TestLoom* loom = TestLoom::_instance) {
            responseLocation request;
            request.address = std::string();
            request.points = OnlineGameInfo::locationInfo.get();
            loom->SocketSendMessage(wire::Line(request));
        } else {
            Log::Warning("location: no socket client; not sent");
        }
    }
    co_await WaitForSeconds(kIdleSeconds);
}

LocationRoomGps* LocationRoomGps::live_ = nullptr;

void LocationRoomGps::Awake() {
    live_ = this;
    // The lambda captures nothing and reads live_ when called, so the latest component to wake
    // gets the answer.
    TableHooks::roomLocationSetting.Set([](int locway) {
        if (live_) live_->RoomSetting(locway);
    });
}

void LocationRoomGps::OnDestroy() {
    // If a newer component has already taken over in Awake, the end of the older one must not
    // clear the newer one's hook.
    if (live_ != this) return;
    live_ = nullptr;
    TableHooks::roomLocationSetting.Clear();
}

void LocationRoomGps::RoomSetting(int locway) {
    // Only a matching locway uses up started_, so an earlier answer with another value does not
    // block a later 1.
    if (started_ || locway != kLocationRoom) return;
    started_ = true;
    if (GameObject* o = reader.get()) o->SetActive(true);
}

GameObject* BuildLocationRoomGps(GameObject* parent) {
    GameObject* holder = GameObject::Create("LocationRoomGps", parent);
    GameObject* gps = GameObject::Create("GetGps", holder);
    // Made inactive before GetGps is added; on an active object OnEnable would start a reading
    // before any join answer.
    gps->SetActive(false);
    gps->AddComponent<GetGps>();
    holder->AddComponent<LocationRoomGps>()->reader = Handle<GameObject>(gps);
    return holder;
}

}  // namespace mj
