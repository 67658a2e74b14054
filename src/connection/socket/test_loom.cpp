/*
 * Runs the client's line-based connection to the game server, from connect through send and
 * receive to close and renewed sign-in. A request goes into the connection's outbox and is written
 * by its writer thread, while its receive thread reads bytes, has them cut into lines, parses them
 * and passes JSON objects to Dispatch. The threads share the current connection under connMutex_,
 * the outbox under outMutex and an atomic closing flag. Closing takes the connection out of
 * current_, raises the flag, closes the socket and then joins both threads. Update measures how
 * long an answer has been awaited and starts a reconnect when it takes too long.
 */
#include "connection/socket/test_loom.h"

#include <condition_variable>
#include <deque>
#include <thread>
#include <vector>

#include "connection/signin/heart_beat.h"
#include "connection/socket/hooks.h"
#include "connection/socket/line_framer.h"
#include "connection/records/login_records.h"
#include "connection/popups/popup_message.h"
#include "connection/socket/queue_holders.h"
#include "connection/startup/scene_loader.h"
#include "connection/startup/server_list.h"
#include "connection/signin/socket_message_login.h"
#include "connection/records/table_requests.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/net/http_client.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/main_thread.h"
#include "platform/net/network.h"
#include "platform/data/settings.h"
#include "platform/net/tcp_socket.h"
#include "platform/data/wire.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"

namespace mj {

// ---- log redaction ----

namespace {

constexpr std::string_view kSecretKeys[] = {"pass",  "password", "token",  "idcard", "phone",
                                            "truename", "email", "openid", "unionid"};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::size_t SkipBlank(std::string_view s, std::size_t i) {
    while (i < s.size() && IsBlank(s[i])) ++i;
    return i;
}

// `i` is at an opening quote; returns the index past the closing one (or the end).
std::size_t StringEnd(std::string_view s, std::size_t i) {
    // The character after a backslash is skipped, so an escaped quote does not end the string:
    // "a\"b" is one string of six characters.
    for (++i; i < s.size(); ++i) {
        if (s[i] == '\\') {
            ++i;
        } else if (s[i] == '"') {
            return i + 1;
        }
    }
    // Returns the size and not i, because a backslash as the last character moves i one past the
    // end.
    return s.size();
}

// The end of the JSON value starting at `i`.
std::size_t ValueEnd(std::string_view s, std::size_t i) {
    // Strings are stepped over whole, so brackets and commas inside them do not count. For
    // [1,2],"x" the depth goes to 1 at the bracket, the inner comma is passed over, and the
    // closing bracket brings it back to 0, which gives the index just after it. A bare number ends
    // before the comma or closing bracket that follows it. Text that is cut off ends at its last
    // character.
    if (i >= s.size()) return i;
    if (s[i] == '"') return StringEnd(s, i);
    int depth = 0;
    while (i < s.size()) {
        char c = s[i];
        if (c == '"') {
            i = StringEnd(s, i);
            continue;
        }
        if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (depth == 0) return i;
            if (--depth == 0) return i + 1;
        } else if (c == ',' && depth == 0) {
            return i;
        }
        ++i;
    }
    return i;
}

bool IsSecretKey(std::string_view quoted) {
    // The quotes are stripped next; with fewer than two characters the unsigned size - 2 would
    // wrap around.
    if (quoted.size() < 2) return false;
    std::string_view key = quoted.substr(1, quoted.size() - 2);
    if (key.find('\\') != std::string_view::npos) return true;  // an escaped key may spell any of them
    for (std::string_view secret : kSecretKeys) {
        if (key == secret) return true;
    }
    return false;
}

}  // namespace

// Walks the text once without parsing it, so it also works on cut-off or malformed lines.
// {"pass":"ab","uid":5} becomes {"pass":"***","uid":5}: the quoted key is copied, the colon after
// it marks it as a key, and the value up to the comma is replaced. Nested objects need no
// recursion, since the scan simply runs on into them.
std::string RedactForLog(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] != '"') {
            out.push_back(s[i++]);
            continue;
        }
        std::size_t end = StringEnd(s, i);
        std::string_view token = s.substr(i, end - i);
        out.append(token);
        i = end;
        std::size_t colon = SkipBlank(s, i);
        // A string with no colon after it is a value, not a key, and has already been copied.
        if (colon >= s.size() || s[colon] != ':' || !IsSecretKey(token)) continue;
        std::size_t value = SkipBlank(s, colon + 1);
        out.append(s.substr(i, value - i));
        std::size_t valueEnd = ValueEnd(s, value);
        // A null stays visible, so the log shows that the field was empty; other values, whole
        // objects and arrays included, shrink to the same three stars.
        out.append(s.substr(value, 4) == "null" && valueEnd - value == 4 ? "null" : "\"***\"");
        i = valueEnd;
    }
    return out;
}

// ---- connection ----

// One connection: its socket, its receive thread and its writer with the
// lines waiting to be written.
struct TestLoom::Connection {
    std::shared_ptr<TcpSocket> socket = std::make_shared<TcpSocket>();
    // Held by its own shared pointer, so that an action posted to the main thread can still read
    // it after the connection itself is gone.
    std::shared_ptr<std::atomic<bool>> closing = std::make_shared<std::atomic<bool>>(false);
    std::thread receiver;
    std::thread writer;

    // Guards outbox and outStop. Once outStop is set, no further line is accepted.
    std::mutex outMutex;
    std::condition_variable outReady;
    std::deque<std::string> outbox;
    bool outStop = false;
};

TestLoom* TestLoom::_instance = nullptr;

TestLoom::TestLoom() = default;
// Only the base part is copied. The other members start from their initialisers, so a copy has no
// request queue until Awake or StartRoutine makes one.
TestLoom::TestLoom(const TestLoom& other) : Component(other) {}

TestLoom::~TestLoom() {
    std::shared_ptr<Connection> c;
    {
        // The pointer is moved out under the lock, but Shut runs after it is released: Shut joins
        // the receive thread, and a send on that thread takes connMutex_ in Current, so holding it
        // here could deadlock.
        std::lock_guard lock(connMutex_);
        c = std::move(current_);
    }
    if (c) Shut(c);
}

int TestLoom::ConnectTimeoutMs() {
    static const std::string kKey = "server.connectTimeoutMs";
    if (!Settings::IsKnown(kKey)) return kDefaultConnectTimeoutMs;
    int ms = Settings::GetInt(kKey);
    // Zero and negative settings also fall back to the default.
    return ms > 0 ? ms : kDefaultConnectTimeoutMs;
}

void TestLoom::Awake() {
    if (!_instance) _instance = this;
    // StartRoutine has the same check, so whichever runs first creates the queue and the other
    // keeps it.
    if (!pq) pq = std::make_unique<PacketQueue>(this);
}

void TestLoom::OnDestroy() {
    std::shared_ptr<Connection> c;
    {
        // Leaves current_ null, so the destructor finds nothing more to shut.
        std::lock_guard lock(connMutex_);
        c = std::move(current_);
    }
    if (c) Shut(c);
    if (_instance == this) _instance = nullptr;
}

// Returns a counted copy, so the caller can go on using the connection without the lock even if
// another thread replaces current_ meanwhile.
std::shared_ptr<TestLoom::Connection> TestLoom::Current() const {
    std::lock_guard lock(connMutex_);
    return current_;
}

bool TestLoom::isConnect() const {
    auto c = Current();
    return c && c->socket->connected();
}

// The result can be ignored because Connect has already logged a refusal or failure; a failed
// attempt also shows a popup.
void TestLoom::ConnectToServer() { (void)Connect(); }

// Blocks until the socket is connected or the time-out has passed. The new socket is connected
// before current_ is touched, so a failed attempt leaves the earlier state as it was.
Status TestLoom::Connect() {
    if (isConnect()) {
        Log::Info("socket已经连接不需要再次连接，请关闭后再连接");
        return Error{"already connected"};
    }
    auto c = std::make_shared<Connection>();
    std::string ip = ConstInfo::ip.get();
    Log::Info("连接ip" + ip);
    Status status = c->socket->Connect(ip, ConstInfo::port.load(), ConnectTimeoutMs());
    if (!status) {
        Log::Warning("connect failed: " + status.error());
        PopupMessage::Post(status.error());
        return status;
    }

    // An earlier connection can still be here although isConnect said no: a read or send failure
    // ends the traffic but does not take the connection out of current_.
    std::shared_ptr<Connection> old;
    {
        std::lock_guard lock(connMutex_);
        old = std::move(current_);
    }
    if (old) {
        Shut(old);  // its thread is joined before the new one starts
        Log::Info("关闭上一次的线程");
    }
    Log::Info("开启线程");
    Log::Info("ConnectToServer");
    {
        std::lock_guard lock(connMutex_);
        // Published before the threads start, so that an answer sent from the receive thread
        // already finds this connection.
        current_ = c;
    }
    // The lambdas hold the connection by shared pointer but the component by plain pointer, which
    // is why OnDestroy and the destructor shut the connection before the component goes.
    c->writer = std::thread([this, c] { WriteLoop(c); });
    c->receiver = std::thread([this, c] { ReceiveMessage(c); });
    return {};
}

// Ends one connection for good. The flag is raised before the socket is closed, so that a loop
// whose read or send fails because of the close sees the reason and shows no popup.
void TestLoom::Shut(const std::shared_ptr<Connection>& c) {
    c->closing->store(true);
    c->socket->Close();
    std::size_t unsent = 0;
    {
        std::lock_guard lock(c->outMutex);
        // Set under the mutex, so the writer cannot miss it between testing its condition and
        // going to sleep.
        c->outStop = true;
        unsent = c->outbox.size();
        c->outbox.clear();
    }
    c->outReady.notify_all();
    if (unsent > 0) Log::Info("closed connection: " + std::to_string(unsent) + " unsent request(s) dropped");
    for (std::thread* t : {&c->receiver, &c->writer}) {
        // A thread that never started or was already joined is passed over, so a second Shut does
        // no harm.
        if (!t->joinable()) continue;
        // Joining the calling thread itself would throw.
        if (t->get_id() == std::this_thread::get_id()) {
            t->detach();  // closed from its own thread, which ends right after
        } else {
            t->join();
        }
    }
}

// Can be called without a connection: the state and the queues are then still reset.
void TestLoom::CloseConnect() {
    OnlineGameInfo::logined = false;
    ConnectionHooks::tableClearOldInfo.CallIfSet();

    // The socket goes first: once its receive thread has ended, no line of
    // this connection can reach the queues emptied below.
    std::shared_ptr<Connection> c;
    {
        std::lock_guard lock(connMutex_);
        c = std::move(current_);
    }
    if (c) Shut(c);

    // A holder may have no live queue. The text is logged only when lines were really thrown away.
    auto clear = [](const std::shared_ptr<MessageQueue>& q, const char* logText) {
        if (q && q->Clear() > 0) Log::Info(logText);
    };
    clear(SocketMessageUI::LiveQueue(), "断线后清除SocketMessageUI队列消息");
    clear(SocketMessageLogin::LiveQueue(), "断线后清除SocketMessageLogin队列消息");
    clear(HeartBeat::LiveQueue(), "断线后清除HeartBeat队列消息");
    clear(SocketMessageChat::LiveQueue(), "断线后清除SocketMessageChat队列消息");

    // Ends the answer wait, so the watchdog does not fire for a request whose connection is gone.
    isWaitMsg = false;
    OnlineGameInfo::isConnectServe = false;
    if (pq) pq->Reset();
}

// ---- sending ----

void TestLoom::SocketSendMessage(std::string text) {
    Log::Info("<color=red>sendMsg</color>: " + RedactForLog(text));
    // A line with this text anywhere in it expects no answer and even ends a wait already running;
    // other lines start the wait again from zero.
    if (text.find("responseNoDismiss") != std::string::npos) {
        isWaitMsg = false;
    } else {
        isWaitMsg = true;
        waitTime = 0.0f;
    }
    // The wait has already started at this point, so a request made without a connection also runs
    // into the watchdog, which then signs in again.
    auto c = Current();
    if (!c) {
        Log::Info(std::string("SENDMSG:") + kNotConnected);
        PopupMessage::Post(kNotConnected);
        return;
    }
    {
        std::lock_guard lock(c->outMutex);
        // A line that comes after the stop is dropped, since the writer will take no more.
        if (!c->outStop) c->outbox.push_back(std::move(text));
    }
    c->outReady.notify_one();
}

// One thread writes the lines in queue order, so two requests never mix on the wire. The lock is
// released before SendAll; senders therefore wait only for a queue operation, not for the network.
void TestLoom::WriteLoop(std::shared_ptr<Connection> c) {
    for (;;) {
        std::string line;
        {
            std::unique_lock lock(c->outMutex);
            c->outReady.wait(lock, [&] { return c->outStop || !c->outbox.empty(); });
            // Tested before the outbox is read, so lines still waiting are not sent once the close
            // has begun.
            if (c->outStop) return;
            line = std::move(c->outbox.front());
            c->outbox.pop_front();
        }
        Status sent = c->socket->SendAll(line, kSendTimeoutMs);
        // A failure during a deliberate close is not reported; the loop goes back to the wait,
        // where outStop ends it.
        if (sent || c->closing->load()) continue;
        Log::Info("SENDMSG:" + sent.error());
        PopupMessage::Post(sent.error());
        // Part of the line may be on the wire; what follows would not be a line.
        c->socket->Shutdown();
    }
}

// ---- receiving ----

void TestLoom::ReceiveMessage(std::shared_ptr<Connection> c) {
    const std::atomic<bool>& closing = *c->closing;
    // The same flag as closing, but counted, so that it can be passed on to the dispatch and to
    // posted actions.
    Gate gate = c->closing;
    std::vector<char> data(kReadBufferSize);
    // The framer and the counter live outside the loop, because a line can be spread over several
    // reads and a run of bad lines over several passes.
    LineFramer framer;
    std::size_t unreadable = 0;  // lines in a row that did not read as a JSON object
    // An exception that left the thread function would end the whole process.
    try {
        for (;;) {
            if (closing.load()) return;
            // The socket can be down before a read, for example after the writer's Shutdown.
            if (!c->socket->connected()) {
                Log::Info("没有连上");
                OnlineGameInfo::isConnectServe = false;
                return;
            }
            Result<std::size_t> got = c->socket->Read(data.data(), data.size());
            if (closing.load()) return;  // closed on purpose: ends quietly
            std::string failure;
            if (!got) {
                failure = got.error();
            } else if (got.value() == 0) {
                // A read of zero bytes means that the server has ended the stream.
                failure = "Connection closed by the server";
            }
            if (!failure.empty()) {
                Log::Info("receive 异常信息: " + failure);
                PopupMessage::Post(failure);
                return;
            }

            bool tooManyUnreadable = false;
            auto fed = framer.Feed(std::string_view(data.data(), got.value()), [&](std::string_view line) {
                // One read can hold several lines and the callback cannot stop Feed, so the lines
                // left over after a close or after the limit are passed over here.
                if (closing.load() || tooManyUnreadable) return;
                // Counts as a sign of life even when the line turns out to be unreadable.
                HeartBeat::connectTime = 0.0f;
                std::string why;
                if (SwitchFunc(line, gate, &why)) {
                    // With a single bad line the reason is already in the log. After three in a
                    // row, the first was logged with its reason and this adds the total of 3.
                    if (unreadable > 1) {
                        Log::Warning("received " + std::to_string(unreadable) + " unreadable lines in a row, dropped");
                    }
                    unreadable = 0;
                    return;
                }
                // The first of a run is logged at once, the rest only counted.
                if (unreadable++ == 0) Log::Warning("received line dropped: " + why);
                // The eighth bad line in a row raises the counter from 7 to 8 and reaches the
                // limit; one JSON object in between starts the count at zero again.
                if (unreadable >= kMaxUnreadableInARow) tooManyUnreadable = true;
            });
            if (closing.load()) return;
            if (tooManyUnreadable) {
                Log::Error("received " + std::to_string(unreadable) +
                           " unreadable lines in a row; connection closed, signing in again");
                c->socket->Shutdown();
                // The next sign-in restores the table, unless this connection was closed on purpose meanwhile.
                MainThread::Post([gate] {
                    if (gate->load()) return;
                    // Looked up when the action runs and not captured, because the component may
                    // have been destroyed while the action was waiting.
                    TestLoom* loom = TestLoom::_instance;
                    if (!loom) return;
                    loom->CloseConnect();
                    ConnectionHooks::autoLogin();
                });
                return;
            }
            if (fed.policies > 0) Log::Info("cross-domain policy answer dropped");
            if (fed.overflow) {
                Log::Error("receive: more than 1 MiB without a line end; connection closed");
                c->socket->Shutdown();
                PopupMessage::Post("Connection closed: a line longer than 1 MiB");
                return;
            }
            if (framer.pending() > 0) Log::Info("接收包不完整,接着接收");
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("异常信息：") + e.what());
    }
}

// Popups are touched on the main thread, so the receive thread only posts the request; whether a
// popup exists is tested when it runs.
void TestLoom::PostHideConnectPanel() {
    MainThread::Post([] {
        if (PopupMessage* popup = PopupMessage::_instance) popup->HideConnectPopPanel();
    });
}

void TestLoom::SwitchFunc(std::string_view line) { (void)SwitchFunc(line, nullptr, nullptr); }

// True means that the line was a JSON object, not that it was handled: one whose dispatch throws
// is logged and dropped but does not count towards the limit of unreadable lines.
bool TestLoom::SwitchFunc(std::string_view line, const Gate& gate, std::string* unreadable) {
    auto drop = [&](const std::string& why) {
        if (unreadable) {
            *unreadable = why;
        } else {
            Log::Warning("received line dropped: " + why);
        }
    };
    PostHideConnectPanel();
    auto tree = wire::ParseTree(line);
    if (!tree) {
        drop(tree.error());
        return false;
    }
    if (!tree.value().is_object()) {
        // A line that does not parse at all leaves the wait running.
        isWaitMsg = false;  // it parsed as JSON: the server answered
        drop("not a JSON object");
        return false;
    }
    try {
        Dispatch(tree.value(), line, gate);
    } catch (const std::exception& e) {
        Log::Warning(std::string("received line dropped: ") + e.what());
    }
    return true;
}

// ---- frame, focus, quit ----

void TestLoom::Update() {
    if (Input::GetKeyDown(KeyCode::Space)) ConstInfo::autoOut = !ConstInfo::autoOut.load();

    if (!isWaitMsg.load()) {
        // Kept at zero between waits, so the next one does not begin with old seconds.
        waitTime = 0.0f;
        return;
    }
    // A send on the receive thread may reset the wait meanwhile; never undo that reset.
    float waited = waitTime.load();
    // When the exchange fails, waited is loaded with the current value and the sum is formed
    // again. With 2.9 s waited and a frame of 0.02 s, a send that resets the time to 0 in between
    // leads to 0.02 being stored, not 2.92.
    while (!waitTime.compare_exchange_weak(waited, waited + Time::deltaTime())) {
    }
    // The exchange leaves the old value in waited, so the frame is added once more to get what was
    // stored.
    waited += Time::deltaTime();
    // Strictly more than the limit: with frames of 0.5 s the sixth reaches 3.0 and does nothing,
    // the seventh reaches 3.5 and reconnects.
    if (waited > kWatchdogSeconds) {
        isWaitMsg = false;
        Log::Warning("no answer within 3 s; reconnecting");
        CloseConnect();
        ConnectionHooks::autoLogin();
    }
}

void TestLoom::OnApplicationFocus(bool /*focused*/) {
    // Sent on gaining as well as on losing the focus, but only at a table.
    if (SceneLoader::AtTable()) SocketSendMessage(wire::Line(responseHeart{}));
}

void TestLoom::OnApplicationQuit() { CloseConnect(); }

// ---- requests and sign-in ----

void TestLoom::Login(const std::string& uname, const std::string& pass, const std::string& time) {
    SendLogin request;
    request.uname = uname;
    request.pass = pass;
    request.timestamp = time;
    // Despite its name this field carries the name of the platform; the player's name travels in
    // uname.
    request.username = RuntimePlatformName(Application::platform());
    request.ver = std::to_string(ConstInfo::currentVirsion);
    std::string line = wire::Line(request);
    Log::Info("login:" + RedactForLog(line));
    SocketSendMessage(std::move(line));
}

void TestLoom::JoinRoom(const std::string& roomName, const std::string& password) {
    if (pq) pq->addElem(JoinRoomLine(roomName, password), "joinRoom");
    Log::Info("向服务器发送创建房间请求房间名称：" + roomName);
}

void TestLoom::LeaveRoom() {
    if (pq) pq->addElem(LeaveRoomLine(), "leaveRoom");
    Log::Info("向服务器发送请求离开");
}

void TestLoom::CreatRoom() {
    std::string uid = std::to_string(OnlineGameInfo::uid.load());
    createRoom request;
    // Player 1234 opens "room_1234" with the password "1234".
    request.name = "room_" + uid;
    request.password = uid;
    request.maxUsers = 4;
    request.basecoin = 1;
    request.way = 1;
    request.dou = 1;
    request.pay = 1;
    SocketSendMessage(wire::Line(request));
}

void TestLoom::FinishSendPokers() { SocketSendMessage(wire::Line(finishSendPokers{})); }

void TestLoom::ZhuXiao() {
    CloseConnect();
    // Deleted before the login panel or scene 0 appears, so that a later start does not sign in
    // with it again.
    ConnectionHooks::deleteSavedLogin();
    if (!ConnectionHooks::showLoginPanel.IsSet()) {  // no lobby controller in this scene
        Engine::Get().scenes().LoadScene(0);
        return;
    }
    ConnectionHooks::showLoginPanel();
    ConnectionHooks::hidePersonalPanel();
}

void TestLoom::TestLogin() {
    Log::Info("ForceOutTheGame");
    CloseConnect();
    std::optional<SavedLogin> saved = ConnectionHooks::savedLogin();
    if (saved) {
        // CloseConnect has emptied current_, so if this connect fails, the send inside Login
        // reports that there is no connection.
        ConnectToServer();
        Login(saved->username, saved->finalStr, saved->timeStamp);
    } else {
        OnlineGameInfo::isConnectServe = false;
        if (PopupMessage* popup = PopupMessage::_instance) popup->HideOtherLoginPanel();
        Engine::Get().scenes().LoadScene(0);
    }
    Log::Info("ForceOutTheGameEnd");
}

void TestLoom::OnUserExistErrorFuc() {
    CloseConnect();
    ConnectionHooks::autoLogin();
    // isConnectServe is left to the new login's answer.
}

void TestLoom::OnOverTimerEnd() {
    CloseConnect();
    Application::Quit();
    Log::Info("OnOverTimerEnd");
}

void TestLoom::OnUserCleanRoomFuc() { ConnectionHooks::cleanAgentRooms(); }

void TestLoom::HTTPSGet(const std::string& url) {
    auto answer = HttpClient::Get(url, AddressFileOptions());
    if (!answer) {
        Log::Error(answer.error());
        return;
    }
    AcceptServerAddress(answer.value().text(), "HTTPSGet");
}

void TestLoom::CheckServer(const std::vector<std::string>& servers) {
    const std::string current = ConstInfo::ip.get();
    // Each ping blocks for up to kPingTimeoutMs, so with three other servers and none answering
    // this takes about four seconds. The address then stays unchanged.
    if (Network::Ping(current, kPingTimeoutMs)) return;
    Log::Info("Ping failed");
    for (const auto& ip : servers) {
        if (ip == current) continue;
        if (Network::Ping(ip, kPingTimeoutMs)) {
            ConstInfo::ip = ip;
            return;
        }
        Log::Info("Ping failed");
    }
}

void TestLoom::Get_PQ_info() const {
    if (pq) pq->DebugInfo();
}

void TestLoom::SetBlockFalse() {
    if (pq) pq->SetBlockFalse();
}

}  // namespace mj
