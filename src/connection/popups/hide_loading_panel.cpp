/*
 * Switches off the popup's loading panel at Start, or does nothing without a popup.
 */
#include "connection/popups/hide_loading_panel.h"

#include "connection/popups/popup_message.h"

namespace mj {

void HideLoadingPanel::Start() {
    if (PopupMessage* popup = PopupMessage::_instance) popup->HideLoadingPanel();
}

}  // namespace mj
