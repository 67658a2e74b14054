#include "table/seats/disc_manager.h"

#include "platform/ui/graphic.h"
#include "table/base/panel_layer.h"

namespace mj {

DiscManager* DiscManager::_instance = nullptr;

void DiscManager::Awake() {
    if (!_instance) _instance = this;
}

void DiscManager::Start() {
    if (GameObject* d = disc.get()) initPosition = d->position();
    else if (GameObject* root = discRoot.get()) initPosition = root->position();
}

void DiscManager::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void DiscManager::LateUpdate() {
    GameObject* d = disc.get();
    if (!d) return;
    // The marker draws in a layer of its own; switching that layer off hides it.
    const bool covered = TablePanelOpen(coverLayer.get());
    if (Canvas* layer = d->GetComponent<Canvas>(); layer && layer->enabled() == covered) layer->SetEnabled(!covered);
}

void DiscManager::SetDisc(GameObject* parent) {
    if (!parent) return;
    if (!disc) {
        GameObject* prefab = discPrefab.get();
        if (!prefab) return;
        GameObject* made = Instantiate(prefab, discRoot.get());
        made->SetActive(true);
        made->SetLocalScale(1.0f);
        disc = Handle<GameObject>(made);
    }
    GameObject* d = disc.get();
    d->SetParent(parent, false);
    d->SetLocalPosition({1, 1, 1});
    d->SetLocalScale(1.0f);
}

void DiscManager::SetDiscReset() {
    if (GameObject* d = disc.get()) d->SetPosition(initPosition);
}

}  // namespace mj
