// PopupMessage: the client's one message box and its connection panels (connecting, other login, loading, server choice), kept across scenes.
//
// Named objects it expects (looked up when it wakes, under its own object,
// inactive ones included; each only when present and when its handle is unset):
//   messagePanel    { meaasgeTxt (Text), closBtn, quitBtn (Buttons) }
//   connectPanel
//   otherLoginPanel { test (Text), otherLoginBtn (Button) }
//   loadingPanel
//   serverPanel     { server, server1 (Toggles), chooseBtn, serverCloseBtn (Buttons) }
// CreatePopupObject (popup_view.h) builds them. The buttons: closBtn hides the
// message panel, quitBtn quits, otherLoginBtn runs OtherLoginToLobby,
// chooseBtn runs Choose and hides the server panel, serverCloseBtn hides it.
//
// Every operation runs on the main thread except Post (any thread).
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/synced.h"
#include "platform/core/task.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace mj {

// What ShowMessage does with a text.
struct PopupDecision {
    enum class Action {
        Show,     // the message panel with `text` and the buttons below
        Nothing,  // nothing is shown
        ReLogin,  // nothing is shown; the automatic re-login runs
    };
    Action action = Action::Show;
    std::string text;
    bool closeShown = false;
    bool quitShown = false;
    friend bool operator==(const PopupDecision&, const PopupDecision&) = default;
};

// Socket error texts become player texts; the first matching part decides
// (case-sensitive): "Connection", "由于目标计算机积极拒绝", "由于套接字没有连接并且",
// "shut" / "The object was used after being disposed", "unreachable",
// "Network subsystem is down", "interrupted" / "Cannot access a disposed
// object"; anything else is shown as it is, with the close button.
PopupDecision MapPopupText(std::string_view messgae);

class PopupMessage : public Component {
public:
    static PopupMessage* _instance;  // the first that wakes; main thread
    static constexpr float kConnectPanelSeconds = 3.0f;

    // The text ShowMessage() shows next. Any thread may set it, but two texts
    // set before the posted ShowMessage runs leave only the later one: use Post.
    Synced<std::string> messgae;

    Handle<Text> meaasgeTxt;
    Handle<GameObject> messagePanel;
    Handle<Button> closBtn;
    Handle<Button> quitBtn;
    Handle<GameObject> connectPanel;
    Handle<GameObject> otherLoginPanel;
    Handle<Text> test;
    Handle<GameObject> loadingPanel;
    Handle<GameObject> serverPanel;
    Handle<Toggle> server;
    Handle<Toggle> server1;

    // What the popup shows; kept even where a panel object is missing.
    std::string shownText;  // the text the last ShowMessage was given, before the mapping
    int shownCount = 0;     // ShowMessage runs
    std::string panelText;  // the message panel's text, last shown
    bool messagePanelShown = false;
    bool connectPanelShown = false;
    bool otherLoginPanelShown = false;
    bool loadingPanelShown = false;
    bool serverPanelShown = false;

    void Awake() override;
    void OnDestroy() override;

    // From any thread: in the next frame, `messgae` = text and ShowMessage(text)
    // on the live popup (logged and dropped when there is none). Each text
    // travels with its own action, so none is lost. When `cancelled` is given
    // and set by then, the action does nothing.
    static void Post(std::string text, std::shared_ptr<const std::atomic<bool>> cancelled = nullptr);

    // Shows `messgae` after the mapping.
    void ShowMessage();
    // Shows `text` after the mapping (and leaves it in `messgae`).
    void ShowMessage(const std::string& text);
    void HideMessagePanel();

    // Shown; hidden after kConnectPanelSeconds when still shown.
    void ShowConnectPopPanel();
    void HideConnectPopPanel();

    // "oldip:" + oldip + "\nnewip:" + newip.
    void ShowOtherLoginPanel(const std::string& oldip, const std::string& newip);
    void HideOtherLoginPanel();
    // After another device took the account: closes the connection, loads the
    // lobby, hides the other-login panel and shows the login panel; the account
    // is not taken back until the player signs in again.
    static void OtherLoginToLobby();

    void ShowLoadingPanel();
    void HideLoadingPanel();

    void ShowServerPanel();
    void HideServerPanel();

    // The first address of ServerList::serverIP when `server` is on, else the
    // second, becomes ConstInfo::ip; then the automatic re-login.
    void Choose();
    // Blocking HTTPS GET of ConstInfo::ipUrl(); the trimmed body becomes
    // ConstInfo::ip. Failures are logged and change nothing.
    void ReGetIp();

private:
    void FindObjects();
    void WireButtons();
    void LayOutButtons();
    Task HideConnectPanelLater();

    std::optional<float> textHomeY_;  // the message text's place when buttons are shown
};

}  // namespace mj
