// TapMajiang: plays an own 3D tile out when it is tapped, or bumps it while a game runs.
#pragma once

#include "platform/core/component.h"

namespace mj {

class GameObject;

class TapMajiang : public Component {
public:
    bool tapCooled = true;

    // Listens to the scene's 3D tap surface.
    void Start() override;
    void OnDestroy() override;
    // The tapped object (null: nothing was hit).
    void OnTap(GameObject* tap);

private:
    int listener_ = 0;
};

}  // namespace mj
