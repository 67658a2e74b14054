// HideLoadingPanel: placed in each scene; hides the popup's loading panel once the scene has started.
#pragma once

#include "platform/core/component.h"

namespace mj {

class HideLoadingPanel : public Component {
public:
    void Start() override;
};

}  // namespace mj
