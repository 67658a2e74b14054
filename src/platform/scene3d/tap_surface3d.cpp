/*
 * Turns a click into a box pick through the main camera and hands the result, null on a miss or
 * without a camera, to the listeners. The surface enabled last is the current one.
 */
#include "platform/scene3d/tap_surface3d.h"

#include "platform/core/application.h"
#include "platform/scene3d/box_renderer3d.h"
#include "platform/scene3d/camera3d.h"

namespace mj {
namespace {
TapSurface3D* g_current = nullptr;
}

TapSurface3D* TapSurface3D::Current() { return g_current; }
void TapSurface3D::OnEnable() { g_current = this; }
void TapSurface3D::OnDisable() {
    // A surface disabled after another took over must leave the newer registration alone.
    if (g_current == this) g_current = nullptr;
}

int TapSurface3D::AddListener(Listener listener) {
    int id = nextId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void TapSurface3D::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void TapSurface3D::TapAt(Vec2 p) {
    Camera3D* camera = Camera3D::Main();
    GameObject* hit = camera ? PickBox(*camera, p, Screen::width(), Screen::height()) : nullptr;
    // The loop runs over a copy, so a listener may add or remove listeners during the call.
    auto listeners = listeners_;
    for (auto& [id, fn] : listeners) fn(hit);
}

void TapSurface3D::OnPointerClick(PointerEventData& e) { TapAt(e.position); }

}  // namespace mj
