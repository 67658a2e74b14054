/*
 * Runs the per-frame step that watches the network, takes room-clear lines and keeps the
 * connection alive. The network check comes first; when it sees a loss or handles a return it ends
 * the step, so that frame takes no line and sends no heartbeat.
 */
#include "connection/signin/heart_beat.h"

#include "connection/socket/hooks.h"
#include "connection/signin/re_connect_fuc.h"
#include "connection/startup/scene_loader.h"
#include "connection/records/table_requests.h"
#include "connection/socket/test_loom.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/net/network.h"
#include "platform/data/wire.h"
#include "shared/online_game_info.h"

namespace mj {

void HeartBeat::InitPing(const std::string& /*ip*/) {}

bool HeartBeat::AddQuietTime(float dt) {
    float quiet = connectTime.load();
    // If the receive thread resets the value in between, the exchange fails and reloads "quiet",
    // so "dt" is added to the fresh value instead of writing the old sum over the reset.
    while (!connectTime.compare_exchange_weak(quiet, quiet + dt)) {
    }
    // 2.99 s plus a frame of 0.02 s passes the limit; a sum of exactly 3 s does not.
    if (quiet + dt <= kQuietSeconds) return false;
    connectTime = 0.0f;
    return true;
}

void HeartBeat::Update() {
    ReConnectFuc* panels = ReConnectFuc::_instance;
    if (Network::Reachability() != NetworkReachability::NotReachable) {
        if (panels && panels->inspectPanelShown()) panels->HideInspectPanel();
        if (showReconnectBtn) {
            Log::Info("network is back; signing in again");
            if (TestLoom* loom = TestLoom::_instance) loom->CloseConnect();
            // Cleared before signing in, so one loss leads to one sign-in, not one per frame.
            showReconnectBtn = false;
            ConnectionHooks::autoLogin();
            return;
        }
    } else if (Application::isFocused()) {
        if (panels && !panels->inspectPanelShown()) panels->ShowInspectPanel();
        if (!showReconnectBtn) Log::Info("network lost");
        showReconnectBtn = true;
        return;
    }

    // Also reached without network while the app has no focus; that case shows no panel and
    // records no loss.
    TakeRoomClearLine();

    if (OnlineGameInfo::isConnectServe.load() && AddQuietTime(Time::deltaTime())) {
        if (TestLoom* loom = TestLoom::_instance) loom->SocketSendMessage(wire::Line(responseHeart{}));
    }
}

void HeartBeat::TakeRoomClearLine() {
    std::optional<std::string> line = messageQueue->Pop();
    if (!line) return;
    // A line taken here counts as traffic even if it cannot be parsed.
    connectTime = 0.0f;
    auto tree = wire::ParseTree(*line);
    if (!tree) return;
    const std::string m = wire::Method(tree.value());
    if ((m == "onRoomClear" || m == "onRoomLeave") && SceneLoader::AtTable()) {
        Log::Info("room cleared; back to the lobby");
        Engine::Get().scenes().LoadScene(0);
    }
}

}  // namespace mj
