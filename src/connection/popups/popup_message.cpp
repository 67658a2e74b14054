/*
 * Runs the message box and the connection panels through one static popup. A text arrives through
 * Post or ShowMessage, is turned into a decision by MapPopupText, and ends as a shown panel, as
 * nothing, or as an automatic re-login. Awake finds the panel objects before it wires their
 * buttons, because the wiring uses the handles just filled. Panels are shown and hidden through
 * SetShown, which updates a flag and the object together. The server choice feeds a new address to
 * AcceptServerAddress and signs in again once it is taken.
 */
#include "connection/popups/popup_message.h"

#include <functional>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "connection/socket/hooks.h"
#include "connection/startup/scene_loader.h"
#include "connection/startup/server_list.h"
#include "connection/socket/test_loom.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/net/http_client.h"
#include "platform/core/log.h"
#include "platform/core/main_thread.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shared/const_info.h"

namespace mj {

PopupMessage* PopupMessage::_instance = nullptr;

// ---- the mapping ----

namespace {

bool HasAny(std::string_view text, std::initializer_list<std::string_view> parts) {
    for (std::string_view part : parts) {
        if (text.find(part) != std::string_view::npos) return true;
    }
    return false;
}

PopupDecision Show(std::string text, bool close, bool quit) {
    return {PopupDecision::Action::Show, std::move(text), close, quit};
}

}  // namespace

// The order of the tests matters, since one text can hold several parts. "Connection interrupted"
// gives the reconnecting notice because "Connection" is tested first, while "interrupted" alone
// shows nothing.
PopupDecision MapPopupText(std::string_view m) {
    using A = PopupDecision::Action;
    // With neither button, the player can't dismiss this box; it stays until HideMessagePanel runs
    // or another text replaces it.
    if (HasAny(m, {"Connection"})) return Show("网络异常，正在重新连接...", false, false);
    if (HasAny(m, {"由于目标计算机积极拒绝"})) return Show("服务器正在维护，请稍候重试", false, true);
    if (HasAny(m, {"由于套接字没有连接并且"})) return {A::Nothing, {}, false, false};
    if (HasAny(m, {"shut", "The object was used after being disposed"})) return {A::ReLogin, {}, false, false};
    if (HasAny(m, {"unreachable"})) return Show("没有检测到网络", true, false);
    if (HasAny(m, {"Network subsystem is down"})) return Show("网络错误", true, false);
    if (HasAny(m, {"interrupted", "Cannot access a disposed object"})) return {A::Nothing, {}, false, false};
    // An empty text matches no part and ends here too, as an empty box with a close button.
    return Show(std::string(m), true, false);
}

// ---- objects ----

namespace {

GameObject* Under(const GameObject* parent, const char* name) { return parent ? parent->FindDeep(name) : nullptr; }

template <class T>
T* ComponentUnder(const GameObject* parent, const char* name) {
    GameObject* o = Under(parent, name);
    return o ? o->GetComponent<T>() : nullptr;
}

template <class T>
void FindOnce(Handle<T>& field, const GameObject* parent, const char* name) {
    // A handle that is already set wins over the lookup, so objects assigned beforehand are kept.
    if (field) return;
    if constexpr (std::is_same_v<T, GameObject>) {
        field = Under(parent, name);
    } else {
        field = ComponentUnder<T>(parent, name);
    }
}

void SetShown(const Handle<GameObject>& panel, bool& flag, bool shown) {
    flag = shown;
    if (GameObject* o = panel.get()) o->SetActive(shown);
}

template <class T>
void SetButtonShown(const Handle<T>& button, bool shown) {
    T* b = button.get();
    if (GameObject* o = b ? b->gameObject() : nullptr) o->SetActive(shown);
}

// Runs `action` on the live popup when one of its buttons is clicked.
void OnClick(Button* button, Handle<PopupMessage> self, std::function<void(PopupMessage&)> action) {
    if (!button) return;
    // The listener keeps a handle instead of a plain pointer, so a click after the popup is gone
    // does nothing.
    button->onClick.AddListener([self, action = std::move(action)] {
        if (PopupMessage* popup = self.get()) action(*popup);
    });
}

}  // namespace

void PopupMessage::Awake() {
    // A later popup does not replace the first, yet it still finds and wires its own objects
    // below.
    if (!_instance) _instance = this;
    FindObjects();
    WireButtons();
}

void PopupMessage::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void PopupMessage::FindObjects() {
    const GameObject* own = gameObject();
    FindOnce(messagePanel, own, "messagePanel");
    FindOnce(connectPanel, own, "connectPanel");
    FindOnce(otherLoginPanel, own, "otherLoginPanel");
    FindOnce(loadingPanel, own, "loadingPanel");
    FindOnce(serverPanel, own, "serverPanel");
    // The panels must be found before this point, as these searches start from them. A missing
    // panel leaves the handles of its children as they were.
    FindOnce(meaasgeTxt, messagePanel.get(), "meaasgeTxt");
    FindOnce(closBtn, messagePanel.get(), "closBtn");
    FindOnce(quitBtn, messagePanel.get(), "quitBtn");
    FindOnce(test, otherLoginPanel.get(), "test");
    FindOnce(server, serverPanel.get(), "server");
    FindOnce(server1, serverPanel.get(), "server1");
}

// Adds listeners without removing earlier ones, so a second call on the same buttons would make
// each click act twice.
void PopupMessage::WireButtons() {
    Handle<PopupMessage> self(this);
    OnClick(closBtn.get(), self, [](PopupMessage& p) { p.HideMessagePanel(); });
    OnClick(quitBtn.get(), self, [](PopupMessage&) { Application::Quit(); });
    OnClick(ComponentUnder<Button>(otherLoginPanel.get(), "otherLoginBtn"), self,
            [](PopupMessage&) { OtherLoginToLobby(); });
    // The panel closes whether or not Choose accepts the address.
    OnClick(ComponentUnder<Button>(serverPanel.get(), "chooseBtn"), self, [](PopupMessage& p) {
        p.HideServerPanel();
        p.Choose();
    });
    OnClick(ComponentUnder<Button>(serverPanel.get(), "serverCloseBtn"), self,
            [](PopupMessage& p) { p.HideServerPanel(); });
}

// ---- message panel ----

void PopupMessage::Post(std::string text, std::shared_ptr<const std::atomic<bool>> cancelled) {
    MainThread::Post([text = std::move(text), cancelled = std::move(cancelled)] {
        // The flag is read when the action runs, not when it is posted, so cancelling in between
        // still works. The shared pointer keeps the flag alive until then.
        if (cancelled && cancelled->load()) return;
        PopupMessage* popup = _instance;
        if (!popup) {
            Log::Warning("no popup object; message not shown");
            return;
        }
        popup->ShowMessage(text);
    });
}

void PopupMessage::ShowMessage() { ShowMessage(messgae.get()); }

void PopupMessage::ShowMessage(const std::string& text) {
    messgae = text;
    // Recorded before the mapping, so shownText and shownCount also change for texts that show
    // nothing.
    shownText = text;
    ++shownCount;
    PopupDecision d = MapPopupText(text);
    switch (d.action) {
        case PopupDecision::Action::Nothing:
            // A message panel that is already open stays open with its earlier text; the same
            // holds for the re-login case.
            return;
        case PopupDecision::Action::ReLogin:
            Log::Info("popup: broken socket, signing in again");
            ConnectionHooks::autoLogin();
            return;
        case PopupDecision::Action::Show:
            break;
    }
    panelText = d.text;
    if (Text* t = meaasgeTxt.get()) t->SetText(d.text);
    SetButtonShown(closBtn, d.closeShown);
    SetButtonShown(quitBtn, d.quitShown);
    // Must follow the two calls above, because the layout depends on which buttons are active. The
    // panel itself may still be hidden here, which is why the layout asks for activeSelf.
    LayOutButtons();
    SetShown(messagePanel, messagePanelShown, true);
    Log::Info("popup: " + d.text);
}

// One shown button sits in the middle, two side by side; without buttons the
// text moves down into their room.
void PopupMessage::LayOutButtons() {
    std::vector<GameObject*> shown;
    std::optional<float> buttonsBottom;
    for (Button* b : {closBtn.get(), quitBtn.get()}) {
        GameObject* o = b ? b->gameObject() : nullptr;
        if (!o) continue;
        // Measured on hidden buttons too, since it is their empty room the text moves into. When
        // both exist, quitBtn's edge is the one kept.
        buttonsBottom = o->localPosition().y - o->size().y / 2;
        if (o->activeSelf()) shown.push_back(o);
    }
    if (GameObject* t = meaasgeTxt ? meaasgeTxt->gameObject() : nullptr) {
        // Remembered once, before the first move. Reading it anew each time would take a moved
        // text's place for its home and let it drift.
        if (!textHomeY_) textHomeY_ = t->localPosition().y;
        float y = *textHomeY_;
        // Centres the text between its own top edge and the buttons' bottom edge. With home y 30,
        // height 80 and a bottom edge of -90, that is (30 + 40 - 90) / 2 = -10.
        if (shown.empty() && buttonsBottom) y = (*textHomeY_ + t->size().y / 2 + *buttonsBottom) / 2;
        Vec3 p = t->localPosition();
        t->SetLocalPosition({p.x, y, p.z});
    }
    // Past this point at least one button is shown, so the unsigned size() - 1 below can't wrap
    // round.
    if (shown.empty()) return;
    const float gap = 24;
    float width = 0;
    for (GameObject* o : shown) width += o->size().x;
    width += gap * static_cast<float>(shown.size() - 1);
    // Two buttons 120 wide take 264 units with the gap, so x starts at -132 and their centres land
    // at -72 and 72. A single one lands at 0.
    float x = -width / 2;
    for (GameObject* o : shown) {
        Vec3 p = o->localPosition();
        o->SetLocalPosition({x + o->size().x / 2, p.y, p.z});
        x += o->size().x + gap;
    }
}

void PopupMessage::HideMessagePanel() { SetShown(messagePanel, messagePanelShown, false); }

// ---- connecting popup ----

void PopupMessage::ShowConnectPopPanel() {
    SetShown(connectPanel, connectPanelShown, true);
    StartCoroutine(HideConnectPanelLater());
}

Task PopupMessage::HideConnectPanelLater() {
    co_await WaitForSeconds(kConnectPanelSeconds);
    if (connectPanelShown) HideConnectPopPanel();
}

void PopupMessage::HideConnectPopPanel() { SetShown(connectPanel, connectPanelShown, false); }

// ---- other panels ----

void PopupMessage::ShowOtherLoginPanel(const std::string& oldip, const std::string& newip) {
    if (Text* t = test.get()) t->SetText("oldip:" + oldip + "\nnewip:" + newip);
    SetShown(otherLoginPanel, otherLoginPanelShown, true);
}

void PopupMessage::HideOtherLoginPanel() { SetShown(otherLoginPanel, otherLoginPanelShown, false); }

void PopupMessage::OtherLoginToLobby() {
    if (TestLoom* loom = TestLoom::_instance) loom->CloseConnect();
    SceneLoader::LoadLobby();
    // The popup is looked up only after the lobby load, so this step is skipped if none is live by
    // then.
    if (PopupMessage* popup = _instance) popup->HideOtherLoginPanel();
    ConnectionHooks::showLoginPanel.CallIfSet();
}
void PopupMessage::ShowLoadingPanel() { SetShown(loadingPanel, loadingPanelShown, true); }
void PopupMessage::HideLoadingPanel() { SetShown(loadingPanel, loadingPanelShown, false); }
void PopupMessage::ShowServerPanel() { SetShown(serverPanel, serverPanelShown, true); }
void PopupMessage::HideServerPanel() { SetShown(serverPanel, serverPanelShown, false); }

// ---- server address ----

void PopupMessage::Choose() {
    Toggle* first = server.get();
    // Only `server` decides: when it is off or missing, the second entry is taken. With a
    // one-entry list that index is out of range, so the address stays and the warning names entry
    // 2.
    std::size_t index = first && first->isOn() ? 0 : 1;
    const std::vector<std::string>& list = ServerList::serverIP;
    if (index >= list.size()) {
        Log::Warning("server choice: the server list has no entry " + std::to_string(index + 1) + "; address kept");
        return;
    }
    // A refused address ends here, so the re-login runs only after a new one has been accepted.
    if (!AcceptServerAddress(list[index], "server choice")) return;
    Log::Info("server choice: " + list[index]);
    ConnectionHooks::autoLogin();
}

void PopupMessage::ReGetIp() {
    auto answer = HttpClient::Get(ConstInfo::ipUrl(), AddressFileOptions());
    if (!answer) {
        Log::Error("ReGetIp: " + answer.error());
        return;
    }
    // Unlike Choose, no re-login follows, whatever the outcome.
    AcceptServerAddress(answer.value().text(), "ReGetIp");
}

}  // namespace mj
