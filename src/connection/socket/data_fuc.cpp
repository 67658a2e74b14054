// The message dispatch: where each received line goes.
#include <charconv>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "connection/signin/heart_beat.h"
#include "connection/socket/hooks.h"
#include "connection/records/login_records.h"
#include "connection/popups/popup_message.h"
#include "connection/socket/queue_holders.h"
#include "connection/startup/scene_loader.h"
#include "connection/signin/socket_message_login.h"
#include "connection/socket/test_loom.h"
#include "platform/core/log.h"
#include "platform/core/main_thread.h"
#include "platform/data/wire.h"
#include "shared/online_game_info.h"

namespace mj {
namespace {

using Gate = TestLoom::Gate;

// Used for a line without a gate, so PushUnless gets a flag in that case too. The static keeps the
// returned reference valid after the call.
const std::atomic<bool>& NeverClosed() {
    static const std::atomic<bool> never{false};
    return never;
}

// What a row function gets to work with. Its members refer to data of the caller of Dispatch, so a
// Line must not be kept beyond that call; work that runs later has to copy what it needs, as
// Enqueue does with the text and Post with the gate.
struct Line {
    TestLoom& loom;
    const nlohmann::json& tree;
    std::string_view text;
    const Gate& gate;

    // A null gate, as DataFuc passes it, means the line is never dropped for a closed connection.
    const std::atomic<bool>& closed() const { return gate ? *gate : NeverClosed(); }
};

// Adds the line to the queue of the live holder `Holder` (its bound drops the oldest).
template <class Holder>
void Enqueue(const Line& l) {
    // The shared pointer keeps the queue alive for this call even if its holder is destroyed
    // meanwhile on another thread.
    std::shared_ptr<MessageQueue> q = Holder::LiveQueue();
    if (!q) {
        Log::Warning(std::string("no ") + Holder::kQueueName + "; line lost");
        return;
    }
    // The flag itself is handed over rather than tested here, so the decision falls inside
    // PushUnless. The text is copied because the queue outlives the view.
    q->PushUnless(std::string(l.text), l.closed());
}

// Runs `action` on the main thread, unless the line's connection is closed on purpose by then.
void Post(const Line& l, std::function<void()> action) {
    // The gate is tested when the action runs, not when it is posted, so an action still waiting
    // when the connection is closed is dropped. The Line is not captured, as its references may be
    // dead by then.
    MainThread::Post([gate = l.gate, action = std::move(action)] {
        if (gate && gate->load()) return;
        action();
    });
}

// The text travels with the action; nothing shows once the connection is closed on purpose.
void Popup(const Line& l, std::string text) { PopupMessage::Post(std::move(text), l.gate); }

// Looks up TestLoom::_instance when the action runs instead of capturing the current object, which
// may be gone by that time.
void PostOnLoom(const Line& l, void (TestLoom::*method)()) {
    Post(l, [method] {
        if (TestLoom* loom = TestLoom::_instance) (loom->*method)();
    });
}

// Loads the table scene unless it is already active.
void PostSceneAction(const Line& l) {
    // The active scene is checked on the main thread at the moment of loading, not when the line
    // arrives.
    Post(l, [] {
        if (!SceneLoader::AtTable()) SceneLoader::LoadGameScene();
    });
}

void GeneralUnlock(const Line& l) {
    if (!l.loom.pq) return;
    l.loom.pq->SetCurwayEmpty();
    l.loom.pq->setUnlocked();
}

// Unlocks one named kind, "joinRoom" or "createRoom" in the rows below, and unlike GeneralUnlock
// does not call SetCurwayEmpty.
void Unlock(const Line& l, const std::string& kind) {
    if (l.loom.pq) l.loom.pq->setUnlocked(kind);
}

// "message" as a text, when it is one.
std::optional<std::string> MessageCode(const Line& l) {
    // Three outcomes: a missing member gives nothing and no log, a member of another type such as
    // the number 3 gives nothing and a warning, and a text is returned. The lookup relies on
    // Dispatch having made sure that the tree is an object.
    auto it = l.tree.find("message");
    if (it == l.tree.end()) return std::nullopt;
    if (!it->is_string()) {
        Log::Warning("error answer without a text \"message\"; no popup");
        return std::nullopt;
    }
    return it->get<std::string>();
}

// A decimal integer as text, as the server sends "flag".
std::optional<int> Decimal(const wire::Text& text) {
    if (!text) return std::nullopt;
    std::string_view s = *text;
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    // std::from_chars does not accept a leading "+", so it is taken off by hand: " +12 " gives 12.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The end must be reached, so "12a" and "1.5" give nothing instead of 12 and 1. An empty text,
    // a lone "+" and a number too large for int give nothing as well.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

std::string Or(const wire::Text& text) { return text.value_or(std::string()); }

template <class R>
std::optional<R> ParseOrLog(const Line& l, const char* method) {
    // Reads from the tree that is already parsed, not from the text again. On failure the row gets
    // nothing and returns before it changes any state.
    auto record = wire::Parse<R>(l.tree);
    if (!record) {
        Log::Warning(std::string(method) + " dropped: " + record.error());
        return std::nullopt;
    }
    return std::move(record).value();
}

// ---- rows ----

void ToTable(const Line& l) { Enqueue<SocketMessageUI>(l); }
void ToLogin(const Line& l) { Enqueue<SocketMessageLogin>(l); }

void OnShowWordsRow(const Line& l) {
    // Without a reader the lines would stay in the queue and turn up late, so they are dropped on
    // arrival.
    if (!SocketMessageChat::hasReader.load()) {
        Log::Info("no table chat; chat line dropped");
        return;
    }
    Enqueue<SocketMessageChat>(l);
}

void OnRoomJoinRow(const Line& l) {
    // Comes first, so the join is unlocked even when there is no table queue or the line is not
    // accepted.
    Unlock(l, "joinRoom");
    Log::Info("方法：JoinRoom");
    std::shared_ptr<MessageQueue> q = SocketMessageUI::LiveQueue();
    if (!q) {
        Log::Warning("no SocketMessageUI; line lost");
    } else if (q->PushUnless(std::string(l.text), l.closed())) {
        Log::Info("解析：JoinRoom");
    }
    // Posted after the push, so the line is already queued when the table scene starts. The scene
    // is requested even if the line was lost.
    PostSceneAction(l);
}

void OnReJoinRoomRow(const Line& l) {
    // The flags are set before the line is queued, so the main thread finds them in place when it
    // handles the line.
    OnlineGameInfo::isConnectServe = true;
    OnlineGameInfo::logined = true;
    ToTable(l);
    PostSceneAction(l);
}

void OnLoginRow(const Line& l) {
    // Parsed whole before anything is copied: a bad line changes nothing.
    auto rec = ParseOrLog<OnLogin>(l, "onLogin");
    if (!rec) return;
    // "flag" arrives as text and is the one member converted by hand, so it needs its own check
    // before the first assignment.
    std::optional<int> flag = Decimal(rec->flag);
    if (!flag) {
        Log::Warning("onLogin dropped: \"flag\" is not a decimal number");
        return;
    }
    // From here on HeartBeat counts quiet time and may send heartbeats, so a dropped answer must
    // not get this far.
    OnlineGameInfo::isConnectServe = true;
    // The line carries the token, phone and idcard members, so it is logged through RedactForLog
    // and not as it came.
    Log::Info("Onlogin：" + RedactForLog(l.text));
    OnlineGameInfo::agentid = rec->agentid;
    OnlineGameInfo::uid = rec->uid;
    OnlineGameInfo::head = Or(rec->head);
    OnlineGameInfo::token = Or(rec->token);
    OnlineGameInfo::gold = Or(rec->gold);
    OnlineGameInfo::name = Or(rec->username);
    OnlineGameInfo::usersize = rec->usersize;
    OnlineGameInfo::ip = Or(rec->ip);
    OnlineGameInfo::sex = rec->sex;
    OnlineGameInfo::card = Or(rec->card);
    OnlineGameInfo::reportTo = Or(rec->reportTo);
    OnlineGameInfo::email = Or(rec->email);
    OnlineGameInfo::truename = Or(rec->truename);
    OnlineGameInfo::phone = Or(rec->phone);
    OnlineGameInfo::idcard = Or(rec->idcard);
    OnlineGameInfo::flag = *flag;
    OnlineGameInfo::logined = true;
    // Queued last: the consumer works from OnlineGameInfo and must find all the values above
    // already stored.
    ToLogin(l);
}

// Makes the same two checks as OnLoginRow before it stores anything. Members it does not assign,
// such as gold, head and card, keep their earlier values.
void OnReLoginRow(const Line& l) {
    auto rec = ParseOrLog<OnReLogin>(l, "onReLogin");
    if (!rec) return;
    std::optional<int> flag = Decimal(rec->flag);
    if (!flag) {
        Log::Warning("onReLogin dropped: \"flag\" is not a decimal number");
        return;
    }
    OnlineGameInfo::logined = true;
    OnlineGameInfo::uid = rec->uid;
    OnlineGameInfo::isShowBlackBg = false;
    OnlineGameInfo::isConnectServe = true;
    // OnCreateRoomRow later compares the room name of its answer with this value to set isMaster.
    OnlineGameInfo::creatRoom = Or(rec->roomname);
    OnlineGameInfo::token = Or(rec->token);
    OnlineGameInfo::roomway = rec->roomway;
    // The record's one number fills both fields, so they agree after a re-login.
    OnlineGameInfo::way = rec->roomway;
    OnlineGameInfo::phone = Or(rec->phone);
    OnlineGameInfo::truename = Or(rec->truename);
    OnlineGameInfo::idcard = Or(rec->idcard);
    OnlineGameInfo::flag = *flag;
    ToLogin(l);
}

void OnCreateRoomRow(const Line& l) {
    auto rec = ParseOrLog<onCreateRoom>(l, "onCreateRoom");
    if (!rec) return;
    OnlineGameInfo::roomcode = rec->roomcode;
    Unlock(l, "createRoom");
    // Only these rooms also go to the login queue, where the line refreshes the agent's room list;
    // for other values the answer ends here.
    if (rec->play == 2) {
        OnlineGameInfo::AgentSetRoomCode = rec->roomcode;
        ToLogin(l);
    }
    // An answer without a room name gives false, even when creatRoom is empty.
    OnlineGameInfo::isMaster = rec->roomname.has_value() && *rec->roomname == OnlineGameInfo::creatRoom.get();
}

void OnRegetCardRow(const Line& l) {
    auto rec = ParseOrLog<onRegetCard>(l, "onRegetCard");
    if (!rec) return;
    // The count arrives as a number but is kept as text, like the card value from "onLogin": 5
    // becomes "5". It is stored before the hook is posted, so the hook finds the new value.
    OnlineGameInfo::card = std::to_string(rec->cards);
    Post(l, [] { ConnectionHooks::updateCard(); });
}

void ShowNoticeRow(const Line& l) {
    auto rec = ParseOrLog<showNotice>(l, "showNotice");
    if (!rec) return;
    // The text is moved into the action, because the parsed record is gone when the action runs.
    Post(l, [text = Or(rec->message)] { ConnectionHooks::showNotice(text); });
}

void OnJoinRoomErrorRow(const Line& l) {
    // Unlocks before looking at the code, so an answer without a usable "message" still ends the
    // locked state, only without a popup.
    GeneralUnlock(l);
    if (auto code = MessageCode(l)) Popup(l, JoinRoomErrorText(*code));
}

void OnCreateRoomErrorRow(const Line& l) {
    ConnectionHooks::createRoomCreated = 0;
    // As with join errors, the unlock does not depend on the code being readable or known.
    Unlock(l, "createRoom");
    if (auto code = MessageCode(l)) {
        // An unknown code shows nothing here, while JoinRoomErrorText has a general text for it.
        if (auto text = CreateRoomErrorText(*code)) Popup(l, *text);
    }
}

using Row = void (*)(const Line&);

// A method is handled only if it has an entry here. The keys are views, so they must refer to text
// that lives as long as the map, as string literals do.
const std::unordered_map<std::string_view, Row>& Rows() {
    // Allocated once and never deleted, so the map stays usable for a thread that still dispatches
    // while statics are destroyed at exit.
    static const auto* rows = new std::unordered_map<std::string_view, Row>{
        {"ShowUserOutBone", ToTable},
        {"ShowUserFetchCanOper", ToTable},
        {"ShowUserGrabCanOper", ToTable},
        {"ShowUserPG", ToTable},
        {"ShowUserCanTing", ToTable},
        {"ShowUserTing", ToTable},
        {"ShowUserHu", ToTable},
        {"onStartProcess", ToTable},
        {"onStartGame", ToTable},
        {"onStartRoomAtOnce", ToTable},
        {"onShowTime", ToTable},
        {"onShowReady", ToTable},
        {"onShowDismiss", ToTable},
        {"onShowBuy", ToTable},
        {"onUserJoin", ToTable},
        {"onUserLeave", ToTable},
        {"onRoomLeave", ToTable},
        {"onGetRoomLocation", ToTable},
        {"onGameEnd", ToTable},
        {"onRoomCircleEnd", ToTable},
        {"onContinueGame", ToTable},
        {"onContinueGameError", ToTable},
        {"ForceOutTheGame", ToTable},
        {"ReadyForceOutTheGame", ToTable},
        {"onRoomJoin", OnRoomJoinRow},
        {"onReJoinRoom", OnReJoinRoomRow},
        {"onLogin", OnLoginRow},
        {"onReLogin", OnReLoginRow},
        {"onLoginError", ToLogin},
        {"onOtherLogin", ToLogin},
        {"onWeixinLogined", ToLogin},
        {"onJoinRoomOtherUser", ToLogin},
        {"onCreateRoom", OnCreateRoomRow},
        {"onShowWords", OnShowWordsRow},
        {"PlayerTalk", [](const Line& l) { Enqueue<SocketAudioChatQueue>(l); }},
        {"onRoomClear", [](const Line& l) { Enqueue<HeartBeat>(l); }},
        {"heartbeat", [](const Line&) {}},
        {"readyOutBone", [](const Line&) { OnlineGameInfo::canOutBone = true; }},
        {"regetCard", [](const Line&) { Log::Error("regetCard"); }},
        {"onRegetCard", OnRegetCardRow},
        {"showNotice", ShowNoticeRow},
        {"onOverTime", [](const Line& l) { PostOnLoom(l, &TestLoom::OnOverTimerEnd); }},
        {"onRoomDkClean", [](const Line& l) { PostOnLoom(l, &TestLoom::OnUserCleanRoomFuc); }},
        {"onUserExistError",
         [](const Line& l) {
             // The unlock takes effect at once in the dispatching thread; the handler runs later
             // on the main thread.
             GeneralUnlock(l);
             PostOnLoom(l, &TestLoom::OnUserExistErrorFuc);
         }},
        {"onCannot", [](const Line& l) { Popup(l, "游戏尚未结束，无法提交"); }},
        {"onRoomExistError",
         [](const Line& l) {
             GeneralUnlock(l);
             Popup(l, "房间不存在！！！");
         }},
        {"onJoinRoomError", OnJoinRoomErrorRow},
        {"onCreateRoomError", OnCreateRoomErrorRow},
        {"doubtTheGame", [](const Line&) {}},
    };
    return *rows;
}

}  // namespace

std::string JoinRoomErrorText(const std::string& code) {
    static const auto* texts = new std::unordered_map<std::string, std::string>{
        {"1", "你是黑名单的人，不能进入"},
        {"2", "房间已经满了，请换一个试试"},
        {"3", "密码错误，请换一个试试"},
        {"4", "您已经在房间中了，请退出房间再试试"},
        {"5", "您还没有进入房间"},
        {"8", "房间人数已满，请换一个试试"},
        {"11", "房主房卡不够，无法开局，请联系房主增卡"},
        {"12", "您不属于该推广员，不能享用他的推广卡"},
        {"18", "你未满18岁，不能参与游戏"},
        {"80", "有玩家距离太近，本局无法开始"},
        {"81", "您手机的定位功能未开启，该房间要求开启定位功能"},
    };
    auto it = texts->find(code);
    return it == texts->end() ? "不知道的问题" : it->second;
}

std::optional<std::string> CreateRoomErrorText(const std::string& code) {
    if (code == "1") return "已经存在同名的房间，请换一个试试";
    if (code == "2") return "不能同时创建两个房间";
    if (code == "3") return "您没有足够的金币不能进入房间，您至少需要" + std::to_string(240);
    if (code == "10") return "房卡不够,请充值";
    if (code == "12") return "未实名认证用户，只能创建三次游戏";
    return std::nullopt;
}

// Entries whose row does nothing, such as "heartbeat" and "doubtTheGame", count as dispatched too.
bool IsDispatchedMethod(std::string_view method) { return Rows().count(method) > 0; }

void TestLoom::DataFuc(const nlohmann::json& tree, std::string_view line) { Dispatch(tree, line, nullptr); }

// Finds the row for the line's method and runs it directly on the calling thread. Rows therefore
// queue the line or post an action when the work belongs to the main thread, and touch no scene or
// panel themselves.
void TestLoom::Dispatch(const nlohmann::json& tree, std::string_view text, const Gate& gate) {
    // Reset before the checks below, so even a line that is not an object or has an unknown method
    // ends the wait.
    isWaitMsg = false;  // any line ends the wait for an answer
    // get_ptr gives null for anything but an object, so the rows can look members up without
    // checking the type again.
    const auto* object = tree.get_ptr<const nlohmann::json::object_t*>();
    if (!object) return;
    auto it = object->find("method");
    if (it == object->end() || !it->second.is_string()) return;
    const std::string& method = *it->second.get_ptr<const nlohmann::json::string_t*>();
    constexpr std::size_t kLoggedMethod = 64;
    // The method text comes from the server and can have any length, so the log takes at most its
    // first 64 bytes; the lookup uses the full text.
    Log::Info("TestLoom:" + method.substr(0, kLoggedMethod));

    const auto& rows = Rows();
    auto row = rows.find(method);
    // An unknown method is ignored; the log line above is its only trace.
    if (row == rows.end()) return;
    row->second(Line{*this, tree, text, gate});
}

}  // namespace mj
