/*
 * Turns the queued sign-in answers into main-thread effects: scene changes, panels, popups and
 * changes to the saved login. Update calls Execute, which takes one line under the queue's lock
 * and gives it to Handle, where the "method" text picks one branch. For "onLogin" and "onReLogin"
 * the dispatch has already copied the record into OnlineGameInfo before queueing the line, so
 * their branches do not parse it again.
 */
#include "connection/signin/socket_message_login.h"

#include <charconv>
#include <exception>
#include <optional>

#include <nlohmann/json.hpp>

#include "connection/signin/cookie_helper.h"
#include "connection/socket/hooks.h"
#include "connection/records/login_records.h"
#include "connection/startup/menu_ui_manager.h"
#include "connection/popups/popup_message.h"
#include "connection/startup/scene_loader.h"
#include "connection/records/table_requests.h"
#include "connection/socket/test_loom.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/wire.h"
#include "shared/online_game_info.h"

namespace mj {

namespace {

// A member of the tree as text: strings as they are, other values as JSON.
std::string TextOf(const nlohmann::json& tree, const char* key) {
    auto it = tree.find(key);
    // A missing member and a JSON null both give an empty text. A number is dumped, so an error
    // code sent as -1 or as "-1" compares the same.
    if (it == tree.end() || it->is_null()) return {};
    if (it->is_string()) return it->get<std::string>();
    return it->dump();
}

void ApplyAudioSwitches() { ConnectionHooks::applyAudioSwitches.CallIfSet(); }

void HidePopupPanels() {
    if (PopupMessage* popup = PopupMessage::_instance) {
        popup->HideMessagePanel();
        popup->HideOtherLoginPanel();
    }
}

void CloseConnection() {
    if (TestLoom* loom = TestLoom::_instance) loom->CloseConnect();
}

const std::string& ActiveScene() {
    // The function returns a reference, so the case without an engine needs a string that outlives
    // the call.
    static const std::string none;
    Engine* engine = Engine::Current();
    return engine ? engine->scenes().activeSceneName() : none;
}

}  // namespace

void SocketMessageLogin::Awake() {
    QueueHolder<SocketMessageLogin>::Awake();
    // Checked after the base Awake, so that only the component registered as _instance installs
    // the hooks.
    if (_instance != this) return;
    CookieHelper::InstallHooks();
    ConnectionHooks::autoLogin.Set([] { MenuUIManager::AutoLogin(); });
}

void SocketMessageLogin::Update() { Execute(); }

const char* SocketMessageLogin::LoginErrorText(const std::string& code) {
    if (code == "-1") return "帐号或密码错误";
    if (code == "0") return "用户不存在";
    // Both codes share a text, but Handle treats them differently: only "3" keeps the saved login.
    if (code == "1" || code == "3") return "您的帐号已被其他玩家登录，请稍后重试";
    if (code == "2") return "您登录的ip地址异常，请稍后重试";
    if (code == "4") return "登录失败，请稍后重试";
    if (code == "-10") return "帐号不存在";
    if (code == "-18") return "您的账号涉嫌违法，将被封禁7日，请端正态度，远离赌博。";
    return nullptr;
}

void SocketMessageLogin::SendLocation() {
    std::string points = OnlineGameInfo::locationInfo.get();
    if (points.empty()) return;
    responseLocation request;
    // The record starts with the word "address" in this member; without this line that word would
    // be sent as the place.
    request.address = "";
    request.points = points;
    if (TestLoom* loom = TestLoom::_instance) {
        loom->SocketSendMessage(wire::Line(request));
    } else {
        Log::Warning("SendLocation: no socket client; nothing sent");
    }
    Log::Info("SendLocation" + points);
}

void SocketMessageLogin::Execute() {
    MessageQueue& queue = *messageQueue;
    // Leaves before the popup is touched, so the connect panel stays up until an answer has
    // arrived.
    if (queue.Empty()) return;
    // Held until Handle returns. The Pop below and the Push in the "onLogin" branch both run on
    // this thread while it is held.
    MessageQueue::Lock lock = queue.Acquire();
    if (PopupMessage* popup = PopupMessage::_instance) popup->HideConnectPopPanel();
    std::optional<std::string> line = queue.Pop();
    if (!line) return;
    // The line has already left the queue, so an answer that throws is dropped and not tried again
    // in the next frame.
    try {
        Handle(*line);
    } catch (const std::exception& e) {
        Log::Warning(std::string("login answer dropped: ") + e.what());
    }
}

void SocketMessageLogin::Handle(const std::string& line) {
    auto parsed = wire::ParseTree(line);
    // The branches look members up by key, so an array or a bare value is turned away here.
    if (!parsed || !parsed.value().is_object()) {
        Log::Warning("login answer dropped: not a JSON object");
        return;
    }
    const nlohmann::json& tree = parsed.value();
    std::string method = TextOf(tree, "method");
    Log::Info("socketmessageLOgin:" + LogQuote(method));

    if (method == "onLogin") {
        OnlineGameInfo::islogined = true;
        SendLocation();
        if (ActiveScene() == "roomMenu") {
            if (MenuUIManager* menu = MenuUIManager::_instance) {
                menu->LoginSuccess();  // fills the player texts and downloads the head picture once
            }
        } else if (Engine::Current() && Engine::Current()->scenes().Has("roomMenu")) {
            // Applied again once the lobby is up.
            if (!Engine::Current()->scenes().loadPending()) SceneLoader::LoadLobby();
            // Goes to the back of the queue and is handled again in a later frame. The loadPending
            // check above keeps these repeats from starting another load while one is under way.
            messageQueue->Push(line);
        } else {
            Log::Warning("onLogin: no lobby scene to show it in");
        }
        HidePopupPanels();
        ApplyAudioSwitches();
        return;
    }

    if (method == "onCreateRoom") {
        // The dispatch queues this method only for rooms with "play" 2, so the kind is not checked
        // again.
        if (MenuUIManager* menu = MenuUIManager::_instance) menu->AgentRoomList();
        return;
    }

    if (method == "onWeixinLogined") {
        auto record = wire::Parse<onWeixinLogined>(line);
        if (!record) {
            Log::Warning("onWeixinLogined unreadable: " + record.error());
            return;
        }
        std::string uidText = record.value().uid.value_or("");
        std::string pass = record.value().pass.value_or("");
        int uid = 0;
        auto [end, ec] = std::from_chars(uidText.data(), uidText.data() + uidText.size(), uid);
        // The whole text must be a number that fits an int: "123" passes, while an empty text,
        // "12a" or "99999999999" is refused before anything is stored.
        if (ec != std::errc() || end != uidText.data() + uidText.size()) {
            Log::Warning("onWeixinLogined: the user id is not a number");
            return;
        }
        OnlineGameInfo::uid = uid;
        ApplyAudioSwitches();
        MenuUIManager::WeixinLogin(uidText, pass);
        return;
    }

    if (method == "onReLogin") {
        ApplyAudioSwitches();
        if (MenuUIManager* menu = MenuUIManager::_instance) menu->HideMaskPanel();
        if (std::shared_ptr<MessageQueue> table = SocketMessageUI::LiveQueue()) {
            // Taken while the login queue's lock is held. Code that needs both must keep this
            // order, since the reverse order could deadlock.
            MessageQueue::Lock tableLock = table->Acquire();
            // Pushed before the scene load is requested, so the answer is already waiting when the
            // table scene comes up.
            table->Push(line);
        } else {
            Log::Warning("onReLogin: no table queue");
        }
        const std::string& scene = ActiveScene();
        // A player who is still at the table keeps the running scene, which takes the line from
        // its queue.
        if (scene != "game" && scene != "game_ipad") SceneLoader::LoadGameScene();
        HidePopupPanels();
        return;
    }

    if (method == "onLoginError") {
        if (PopupMessage* popup = PopupMessage::_instance) popup->HideOtherLoginPanel();
        // Cleared along with the connection, so HeartBeat stops counting quiet time and sends no
        // heartbeat.
        OnlineGameInfo::isConnectServe = false;
        CloseConnection();
        Engine* engine = Engine::Current();
        // The menu can show the login panel itself; without a menu, scene 0 is loaded instead.
        if (MenuUIManager* menu = MenuUIManager::_instance) {
            menu->ShowLoginPanel();
        } else if (engine) {
            engine->scenes().LoadScene(0);
        }
        std::string error = TextOf(tree, "error");
        Log::Info("onLoginError=" + error);
        if (PopupMessage::_instance) {
            if (const char* text = LoginErrorText(error)) PopupMessage::Post(text);
            // Code "3" keeps the saved login for another attempt. Every other code deletes it,
            // including unknown ones that show no popup.
            if (error != "3") CookieHelper::DeleteCookie();
        } else if (engine) {
            engine->scenes().LoadScene(0);
        }
        return;
    }

    if (method == "onOtherLogin") {
        std::string newip = TextOf(tree, "newip");
        std::string oldip = TextOf(tree, "oldip");
        // Equal addresses leave the connection open and show nothing. Two missing members are both
        // empty texts and so count as equal.
        if (newip == oldip) return;
        Log::Info("ShowOtherLoginPanel");
        CloseConnection();
        if (PopupMessage* popup = PopupMessage::_instance) popup->ShowOtherLoginPanel(oldip, newip);
        return;
    }

    if (method == "onJoinRoomOtherUser") {
        auto record = wire::Parse<onJoinRoomOtherUser>(line);
        if (!record) {
            Log::Warning("onJoinRoomOtherUser unreadable: " + record.error());
            return;
        }
        const onJoinRoomOtherUser& r = record.value();
        ConnectionHooks::joinRoomOtherUser(r.uid, r.nick.value_or(""), r.roomcode);
        return;
    }
}

}  // namespace mj
