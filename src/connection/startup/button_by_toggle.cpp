/*
 * Registers the click under a name and resolves the toggle on waking, so a later click can test
 * it.
 */
#include "connection/startup/button_by_toggle.h"

#include "connection/startup/menu_ui_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/selectable.h"

namespace mj {

void ButtonByToggle::Awake() {
    RegisterMethod("ClickBtnLogin", [this] { ClickBtnLogin(); });
    if (m_toggle) return;
    GameObject* found = gameObject() ? gameObject()->FindDeep("m_toggle") : nullptr;
    if (!found) found = GameObject::FindInScene("m_toggle");
    if (found) m_toggle = found->GetComponent<Toggle>();
}

void ButtonByToggle::ClickBtnLogin() {
    // A toggle that was never found counts as off, so the login is skipped rather than let
    // through.
    if (!m_toggle || !m_toggle->isOn()) {
        Log::Info("agreement not accepted; login skipped");
        return;
    }
    MenuUIManager::ClickLogin();
}

}  // namespace mj
