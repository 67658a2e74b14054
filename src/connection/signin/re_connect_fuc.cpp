/*
 * Shows and hides the two network panels and runs the reconnect behind the button. Awake looks up
 * the panels whose handles are not set yet and connects the button; later calls go through the
 * handles and do nothing for a panel that no longer exists.
 */
#include "connection/signin/re_connect_fuc.h"

#include <optional>

#include "connection/socket/hooks.h"
#include "connection/popups/popup_message.h"
#include "connection/socket/test_loom.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/net/network.h"
#include "platform/ui/selectable.h"
#include "shared/online_game_info.h"

namespace mj {

ReConnectFuc* ReConnectFuc::_instance = nullptr;

namespace {

GameObject* FindNamed(const GameObject* own, const char* name) {
    if (own) {
        if (GameObject* o = own->FindDeep(name)) return o;
    }
    return GameObject::FindInScene(name);
}

void SetShown(const Handle<GameObject>& panel, bool shown) {
    if (GameObject* o = panel.get()) o->SetActive(shown);
}

// A missing panel counts as hidden. HeartBeat then asks to show it in each frame without network,
// and SetShown ignores the call.
bool Shown(const Handle<GameObject>& panel) {
    GameObject* o = panel.get();
    return o && o->activeSelf();
}

}  // namespace

void ReConnectFuc::Awake() {
    if (!_instance) _instance = this;
    if (!inspectPanel) inspectPanel = FindNamed(gameObject(), "inspectPanel");
    if (!reconnectPanel) reconnectPanel = FindNamed(gameObject(), "reconnectPanel");
    if (GameObject* panel = reconnectPanel.get()) {
        GameObject* buttonObject = panel->FindDeep("reconnectBtn");
        if (Button* button = buttonObject ? buttonObject->GetComponent<Button>() : nullptr) {
            // The listener holds a handle instead of "this", so a click after the component is
            // destroyed does nothing.
            Handle<ReConnectFuc> self(this);
            button->onClick.AddListener([self] {
                if (ReConnectFuc* r = self.get()) r->ReConnect();
            });
        }
    }
}

void ReConnectFuc::OnDestroy() {
    // Only the registered component clears the pointer; destroying a second one leaves the first
    // in place.
    if (_instance == this) _instance = nullptr;
}

void ReConnectFuc::ShowInspectPanel() { SetShown(inspectPanel, true); }
void ReConnectFuc::HideInspectPanel() { SetShown(inspectPanel, false); }
void ReConnectFuc::ShowReConnectPanel() { SetShown(reconnectPanel, true); }
void ReConnectFuc::HideReConnectPanel() { SetShown(reconnectPanel, false); }
bool ReConnectFuc::inspectPanelShown() const { return Shown(inspectPanel); }
bool ReConnectFuc::reconnectPanelShown() const { return Shown(reconnectPanel); }

void ReConnectFuc::ReConnect() {
    if (Network::Reachability() == NetworkReachability::NotReachable) {
        Log::Error("当前网络不可用，请检查网络");
        // Returns with the reconnect panel still up, so the player can press the button again.
        return;
    }
    if (TestLoom* loom = TestLoom::_instance) {
        // The old connection is closed first in both cases, with or without a saved login.
        loom->CloseConnect();
        std::optional<SavedLogin> saved = ConnectionHooks::savedLogin();
        if (saved) {
            loom->ConnectToServer();
            loom->Login(saved->username, saved->finalStr, saved->timeStamp);
        } else {
            // Without a saved login there is nothing to sign in with. Clearing the flag also stops
            // the heartbeats, which HeartBeat sends only while it is set.
            OnlineGameInfo::isConnectServe = false;
            if (PopupMessage* popup = PopupMessage::_instance) popup->HideOtherLoginPanel();
            Engine::Get().scenes().LoadScene(0);
        }
    } else {
        Log::Warning("reconnect: no network root; nothing sent");
    }
    HideReConnectPanel();
}

}  // namespace mj
