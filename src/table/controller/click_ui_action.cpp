/*
 * Carries out button presses: requests over the socket, a forced leave over HTTP, and local
 * changes to panels, sound and scenes. Awake registers the handlers by name, and Start prepares
 * the audio source and animator. Most socket requests go through Send, which drops them with a
 * warning when there is no client. The forced leave runs from QuitRequest through QuitTask to
 * MapQuitAnswer, and shares clickQuit and clickQuitRoom with whoever asks QuitPending.
 */
#include "table/controller/click_ui_action.h"

#include <charconv>

#include "connection/socket/hooks.h"
#include "connection/records/login_records.h"
#include "connection/startup/menu_ui_manager.h"
#include "connection/popups/popup_message.h"
#include "connection/signin/re_connect_fuc.h"
#include "connection/startup/server_list.h"
#include "connection/records/table_requests.h"
#include "connection/socket/test_loom.h"
#include "platform/core/application.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/net/http_client.h"
#include "platform/core/log.h"
#include "platform/ui/animator.h"
#include "platform/net/url.h"
#include "platform/data/wire.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"

namespace mj {

std::atomic<bool> ClickUIAction::clickQuit{false};
std::atomic<int> ClickUIAction::clickQuitRoom{-1};

namespace {

template <class Record>
void Send(const Record& record) {
    TestLoom* loom = TestLoom::_instance;
    if (!loom) {
        Log::Warning("no socket client; request not sent");
        return;
    }
    loom->SocketSendMessage(wire::Line(record));
}

void ShowPopup(const std::string& text) {
    PopupMessage* popup = PopupMessage::_instance;
    if (!popup) {
        Log::Warning("no popup object; message not shown");
        return;
    }
    popup->messgae = text;
    popup->ShowMessage();
}

}  // namespace

// "100" keeps the flag, because the leave still waits for the other players. "99" and "1" say
// there is no such room or the player is not in it, so nothing is pending and the flag goes. An
// empty answer clears it silently; an unknown one keeps it and shows nothing.
QuitAnswer MapQuitAnswer(const std::string& answer) {
    std::string a = TrimText(answer);
    if (a == "100") return {"等待其他玩家确认强制退出操作...", false};
    if (a == "99") return {"当前房间不存在！", true};
    if (a == "1") return {"你不属于该房间！", true};
    if (a.empty()) return {"", true};
    return {"", false};
}

std::string QuitRequestUrl(bool forLog) {
    std::string url = ConstInfo::quitUrl() + std::to_string(OnlineGameInfo::roomcode.load()) + "&t=" +
                      ConstInfo::quitValue() + "&id=" + std::to_string(OnlineGameInfo::uid.load());
    // The token is percent-encoded so that characters such as "&" or "+" in it can't split or
    // change the query.
    if (!forLog) url += "&tk=" + PercentEncode(OnlineGameInfo::token.get());
    return url;
}

bool ClickUIAction::QuitPending() {
    // Both must hold: a flag set in room 12 reads false once the current room is 15.
    return clickQuit.load() && clickQuitRoom.load() == OnlineGameInfo::roomcode.load();
}

void ClickUIAction::ClearQuit() {
    clickQuit = false;
    clickQuitRoom = -1;
}

void ClickUIAction::Awake() {
    // These strings are what buttons bind to, so renaming one here breaks the buttons that still
    // use the old name.
    const std::pair<const char*, void (ClickUIAction::*)()> handlers[] = {
        {"responseReady", &ClickUIAction::responseReady},
        {"responseDismiss", &ClickUIAction::responseDismiss},
        {"ResponseNoDismiss", &ClickUIAction::ResponseNoDismiss},
        {"ActionResponseDoubt", &ClickUIAction::ActionResponseDoubt},
        {"EarlyReady", &ClickUIAction::EarlyReady},
        {"QuitRequest", &ClickUIAction::QuitRequest},
        {"ShowPersonPanel", &ClickUIAction::ShowPersonPanel},
        {"ClickToggleObjects", &ClickUIAction::ClickToggleObjects},
        {"ShowFriendRoom", &ClickUIAction::ShowFriendRoom},
        {"ShowNormalRoom", &ClickUIAction::ShowNormalRoom},
        {"ShowAARoom", &ClickUIAction::ShowAARoom},
        {"GoToNextScene", &ClickUIAction::GoToNextScene},
        {"QuitApp", &ClickUIAction::QuitApp},
        {"OpenUrl", &ClickUIAction::OpenUrl},
        {"PlayerAudio", &ClickUIAction::PlayerAudio},
        {"DestroySelf", &ClickUIAction::DestroySelf},
        {"ReFlash", &ClickUIAction::ReFlash},
        {"OnOtherLoginFuc", &ClickUIAction::OnOtherLoginFuc},
        {"Zhuxiao", &ClickUIAction::Zhuxiao},
        {"CreatRoom", &ClickUIAction::CreatRoom},
        {"Relogintest", &ClickUIAction::Relogintest},
    };
    for (const auto& [name, fn] : handlers) {
        // The fn = fn capture copies the pointer into the lambda; a plain capture of a structured
        // binding is not allowed before C++20.
        RegisterMethod(name, std::function<void()>([this, fn = fn] { (this->*fn)(); }));
    }
}

// Returns the cached source, else one already on the object, else a new one that doesn't play on
// awake. Going through the handle means a destroyed source is looked up or added again on the next
// call.
AudioSource* ClickUIAction::Source() {
    if (AudioSource* s = maudio.get()) return s;
    AudioSource* s = GetComponent<AudioSource>();
    if (!s && gameObject()) {
        s = gameObject()->AddComponent<AudioSource>();
        s->SetPlayOnAwake(false);
    }
    maudio = Handle<AudioSource>(s);
    return s;
}

void ClickUIAction::Start() {
    Source();
    Animator* a = GetComponent<Animator>();
    if (!a && gameObject()) a = gameObject()->AddComponent<Animator>();
    mAnimation = Handle<Animator>(a);
}

// The mj:: prefix is needed in this and the next handler: inside the class the bare name finds the
// method, not the record type.
void ClickUIAction::responseReady() { Send(mj::responseReady{}); }
void ClickUIAction::responseDismiss() { Send(mj::responseDismiss{}); }
void ClickUIAction::ResponseNoDismiss() { Send(responseNoDismiss{}); }
void ClickUIAction::ActionResponseDoubt() { Send(responseDoubt{}); }
void ClickUIAction::EarlyReady() { Send(startRoomAtOnce{}); }

void ClickUIAction::QuitRequest() {
    // Flag and room are set before the coroutine starts, so QuitPending is already true while the
    // request is on its way.
    clickQuit = true;
    clickQuitRoom = OnlineGameInfo::roomcode.load();
    StartCoroutine(QuitTask());
}

Task ClickUIAction::QuitTask() {
    // The logged address is built with forLog, which keeps the token out of the log.
    Log::Info("接口：" + QuitRequestUrl(true));
    std::shared_ptr<HttpRequest> request = HttpClient::GetAsync(QuitRequestUrl());
    lastQuitRequest = request;
    co_await request->Wait();
    if (!request->done()) co_return;
    if (!request->ok()) {
        Log::Error(request->error());
        co_return;
    }
    std::string answer = TrimText(request->text());
    if (answer.empty()) Log::Info("eoakf");
    // Trimming again inside MapQuitAnswer changes nothing here; it lets other callers pass the raw
    // text.
    QuitAnswer what = MapQuitAnswer(answer);
    if (what.clearsFlag) ClearQuit();
    if (!what.popup.empty()) ShowPopup(what.popup);
}

void ClickUIAction::ShowPersonPanel() {
    ClickToggleObjects();
    Send(regetCard{});
}

void ClickUIAction::ClickToggleObjects() {
    for (const Handle<GameObject>& h : toggleObjs) {
        GameObject* o = h.get();
        if (!o) continue;
        if (o->name() == "Panel_Black") {
            // The black backdrop is only ever hidden here, never toggled, and isShowBlackBg is
            // lowered along with it.
            o->SetActive(false);
            OnlineGameInfo::isShowBlackBg = false;
        } else {
            // Goes by visibility in the hierarchy: an object under a hidden parent counts as
            // hidden and is set active.
            o->SetActive(!o->activeInHierarchy());
        }
    }
    if (toggleObjsAudio) {
        if (AudioSource* s = Source()) {
            s->SetClip(toggleObjsAudio);
            // Rewinds first, so that quick repeated clicks start the sound from its beginning.
            s->SetTime(0);
            s->Play();
        }
    }
}

void ClickUIAction::ShowFriendRoom() {
    std::string agent = OnlineGameInfo::reportTo.get();
    int value = 0;
    auto [end, ec] = std::from_chars(agent.data(), agent.data() + agent.size(), value);
    // The whole string must be a number: "12" passes, while "12x" and an empty string are logged
    // and nothing opens.
    if (ec != std::errc() || end != agent.data() + agent.size()) {
        Log::Error("reportTo is not a number: " + agent);
        return;
    }
    // Zero takes another path: destroyObject is shown instead, and neither clickroomway nor the
    // panels change.
    if (value == 0) {
        if (GameObject* o = destroyObject.get()) o->SetActive(true);
        return;
    }
    OnlineGameInfo::clickroomway = 3;
    ClickToggleObjects();
}

void ClickUIAction::ShowNormalRoom() {
    // The way is set before the panels toggle, so anything that wakes with them already reads the
    // new value.
    OnlineGameInfo::clickroomway = 1;
    ClickToggleObjects();
}

void ClickUIAction::ShowAARoom() {
    OnlineGameInfo::clickroomway = 4;
    ClickToggleObjects();
}

void ClickUIAction::GoToNextScene() {
    if (toggleObjsAudio) {
        if (AudioSource* s = Source()) s->PlayOneShot(toggleObjsAudio);
    }
    Engine::Get().scenes().LoadScene(nextScene);
}

void ClickUIAction::QuitApp() { Application::Quit(); }
void ClickUIAction::OpenUrl() { Application::OpenURL(url); }

void ClickUIAction::PlayerAudio() {
    // Silent when the player has sound switched off or no clip is set.
    if (!OnlineGameInfo::playAudio.load() || !mclip) return;
    if (AudioSource* s = Source()) s->PlayOneShot(mclip);
}

void ClickUIAction::DestroySelf() {
    // Removes the object set in destroyObject, which need not be the one this component sits on.
    if (GameObject* o = destroyObject.get()) Destroy(o);
}

void ClickUIAction::ReFlash() {
    // The old connection is closed before a new one is asked for; without a client, the reconnect
    // is still tried.
    if (TestLoom* loom = TestLoom::_instance) loom->CloseConnect();
    if (ReConnectFuc* r = ReConnectFuc::_instance) {
        r->ReConnect();
    } else {
        Log::Warning("no reconnect component");
    }
}

void ClickUIAction::OnOtherLoginFuc() { PopupMessage::OtherLoginToLobby(); }

void ClickUIAction::Zhuxiao() {
    // Set even when there is no socket client to call.
    MenuUIManager::isShow = true;
    if (TestLoom* loom = TestLoom::_instance) loom->ZhuXiao();
}

void ClickUIAction::CreatRoom() {
    if (TestLoom* loom = TestLoom::_instance) loom->CreatRoom();
}

void ClickUIAction::Relogintest() {
    if (TestLoom* loom = TestLoom::_instance) {
        loom->TestLogin();
        return;
    }
    Log::Warning("no socket client");
}

}  // namespace mj
