/*
 * Polls reachability in Update until it first succeeds, then activates the button and latches, so
 * a later loss of the network does not hide it.
 */
#include "connection/startup/delay_to_show.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/net/network.h"

namespace mj {

void DelayToShow::Awake() {
    // A button assigned beforehand wins over the search by name.
    if (btn) return;
    GameObject* own = gameObject();
    GameObject* found = own ? own->FindDeep("btn") : nullptr;
    btn = found ? found : GameObject::FindInScene("btn");
}

void DelayToShow::Start() { Log::Info("weixindenglujiemie **************************"); }

void DelayToShow::Update() {
    if (isNet) return;
    if (Network::Reachability() == NetworkReachability::NotReachable) return;
    isNet = true;
    ShowBtn();
}

void DelayToShow::ShowBtn() {
    if (GameObject* o = btn.get()) o->SetActive(true);
}

}  // namespace mj
