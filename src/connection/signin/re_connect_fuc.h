// ReConnectFuc: the network root's no-network and reconnect panels, and the manual reconnect from the saved login.
//
// Named objects it expects (looked up when it wakes, under its own object,
// inactive ones included, then in the scene; each only when present):
//   inspectPanel    the no-network panel
//   reconnectPanel  the reconnect panel; its button "reconnectBtn" calls ReConnect
// BuildReconnectPanels (popup_view.h) makes them.
#pragma once

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"

namespace mj {

class ReConnectFuc : public Component {
public:
    static ReConnectFuc* _instance;  // the first that wakes; main thread

    Handle<GameObject> inspectPanel;
    Handle<GameObject> reconnectPanel;

    void Awake() override;
    void OnDestroy() override;

    void ShowInspectPanel();
    void HideInspectPanel();
    void ShowReConnectPanel();
    void HideReConnectPanel();
    bool inspectPanelShown() const;
    bool reconnectPanelShown() const;

    // The reconnect button: without network only logs; otherwise closes the
    // connection and signs in again from the saved login, or, without one,
    // returns to the start scene.
    void ReConnect();
};

}  // namespace mj
