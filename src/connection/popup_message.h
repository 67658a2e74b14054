// PopupMessage: the client's one message box and its connection panels, kept across scenes.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/synced.h"

namespace mj {

class PopupMessage : public Component {
public:
    static PopupMessage* _instance;  // the first that wakes; main thread

    // The text ShowMessage shows next.
    Synced<std::string> messgae;

    // What the panels show (main thread).
    std::string shownText;        // text of the message panel, last shown
    int shownCount = 0;           // times the message panel was shown
    bool connectPanelShown = false;
    bool otherLoginPanelShown = false;
    bool loadingPanelShown = false;

    void Awake() override;
    void OnDestroy() override;

    // Shows `messgae` in the message panel.
    void ShowMessage();
    void HideConnectPopPanel();
    void HideOtherLoginPanel();
    void ShowLoadingPanel();
    void HideLoadingPanel();

    // From any thread: in the next frame, `messgae` = text and ShowMessage on the
    // live popup (logged and dropped when there is none).
    static void Report(std::string text);
};

}  // namespace mj
