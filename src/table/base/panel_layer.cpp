#include "table/base/panel_layer.h"

#include "platform/ui/graphic.h"
#include "platform/ui/ui_builder.h"

namespace mj {

GameObject* TablePanelLayer(GameObject* canvas) {
    if (!canvas) return nullptr;
    if (GameObject* layer = canvas->Find("panels")) return layer;
    GameObject* layer = ui::Make("panels", canvas, {0, 0}, {10, 10});
    auto* c = layer->AddComponent<Canvas>();
    c->overrideSorting = true;
    c->sortingOrder = kTablePanelOrder;
    return layer;
}

bool TablePanelOpen(const GameObject* layer) {
    if (!layer || !layer->activeInHierarchy()) return false;
    for (const GameObject* panel : layer->Children()) {
        if (panel->activeSelf() && !panel->IsDestroyed()) return true;
    }
    return false;
}

}  // namespace mj
