/*
 * Creates the panel layer on demand, reports whether a panel in it is showing, and keeps its
 * stacking order. Sibling order is the shared state: TablePanel::OnEnable reorders the children of
 * the layer each time a panel is enabled, so no separate list of open panels is kept.
 */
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
    layer->AddComponent<TablePanelStack>();
    return layer;
}

bool TablePanelOpen(const GameObject* layer) {
    if (!layer || !layer->activeInHierarchy()) return false;
    for (const GameObject* panel : layer->Children()) {
        // Both tests are needed: a child still listed may be switched off or already destroyed.
        if (panel->activeSelf() && !panel->IsDestroyed()) return true;
    }
    return false;
}

void TablePanel::OnEnable() {
    GameObject* self = gameObject();
    GameObject* layer = self ? self->parent() : nullptr;
    if (!layer) return;
    self->SetAsLastSibling();
    // A deciding panel is already last at this point, over deciding ones opened earlier.
    if (decides) return;
    // The deciding panels back over this one, in the order they were.
    for (GameObject* other : layer->Children()) {
        if (other == self) continue;
        if (TablePanel* p = other->GetComponent<TablePanel>(); p && p->decides) other->SetAsLastSibling();
    }
}

void TablePanelStack::Awake() {
    for (GameObject* panel : gameObject()->Children()) {
        if (!panel->GetComponent<TablePanel>()) panel->AddComponent<TablePanel>();
    }
}

}  // namespace mj
