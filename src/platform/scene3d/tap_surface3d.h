// TapSurface3D: turns clicks on the screen that no widget takes into taps on the 3D object under them.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/pointer.h"

namespace mj {

// Placed on a see-through, screen-filling widget below every other widget of
// the canvas: a click on it casts a ray from the main 3D camera through the
// point and reports the nearest box hit (null when none) to every listener.
class TapSurface3D : public Component, public IPointerClickHandler {
public:
    using Listener = std::function<void(GameObject* tapped)>;

    int AddListener(Listener listener);
    void RemoveListener(int id);
    // A tap at a screen point (pixels, origin bottom left).
    void TapAt(Vec2 screenPoint);

    void OnPointerClick(PointerEventData& e) override;

    static TapSurface3D* Current();
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }

private:
    int nextId_ = 1;
    std::vector<std::pair<int, Listener>> listeners_;
};

}  // namespace mj
