// ButtonByToggle: the account panel's login button, which signs in only while the agreement toggle is on.
//
// Expects the agreement toggle on an object named "m_toggle" under its own
// object or in the scene, unless the scene builder sets `m_toggle`.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/selectable.h"

namespace mj {

class ButtonByToggle : public Component {
public:
    Handle<Toggle> m_toggle;  // the agreement toggle

    void Awake() override;

    // MenuUIManager::ClickLogin while the agreement toggle is on.
    void ClickBtnLogin();
};

}  // namespace mj
