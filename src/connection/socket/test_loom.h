// TestLoom: the client's single connection to the game server: connect, send, receive, cut lines, dispatch, close.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "connection/socket/packet_queue.h"
#include "platform/core/component.h"
#include "platform/core/result.h"
#include "platform/core/task.h"

namespace mj {

// The text for the log: the values of passwords, login hashes, tokens, ID-card
// numbers, phone numbers, legal names, e-mails, openids and unionids replaced.
std::string RedactForLog(std::string_view jsonText);

// Popup texts of the error codes of "onJoinRoomError" (any unknown code has one)
// and "onCreateRoomError" (unknown codes show nothing).
std::string JoinRoomErrorText(const std::string& code);
std::optional<std::string> CreateRoomErrorText(const std::string& code);

// Whether the dispatch has a row for `method`.
bool IsDispatchedMethod(std::string_view method);

// States: not connected → Connect succeeds → connected, with its own receive
// and writer threads → CloseConnect, a read or send failure → not connected.
// Signed in is separate (OnlineGameInfo). Connect, close, the frame work and
// the posted actions run on the main thread; SocketSendMessage on any thread.
class TestLoom : public Component {
public:
    static TestLoom* _instance;  // the first that wakes; main thread

    static constexpr int kReadBufferSize = 2048;
    static constexpr int kSendTimeoutMs = 1000;
    static constexpr int kDefaultConnectTimeoutMs = 3000;
    static constexpr float kWatchdogSeconds = 3.0f;
    static constexpr std::string_view kLineEnd = "\r\n";
    // Lines in a row that do not read as a JSON object before the connection is closed.
    static constexpr std::size_t kMaxUnreadableInARow = 8;
    // Error text of a request sent while there is no connection.
    static constexpr const char* kNotConnected = "Operation interrupted: there is no connection";

    // Answer watchdog: a sent request awaits any line; seconds of that wait.
    std::atomic<bool> isWaitMsg{false};
    std::atomic<float> waitTime{0.0f};
    // The request queue; created when the component wakes, never replaced.
    std::unique_ptr<PacketQueue> pq;

    TestLoom();
    // A copy (of a template) starts unconnected.
    TestLoom(const TestLoom& other);
    ~TestLoom() override;

    void Awake() override;
    void Update() override;  // the Space key toggles ConstInfo::autoOut; the watchdog
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // Connects at once on the calling (main) thread, within ConnectTimeoutMs().
    void ConnectToServer();
    Status Connect();
    // Sends one complete line (the caller appended "\r\n"); any thread. Lines
    // go out whole, in the order of the calls, on the connection's writer.
    void SocketSendMessage(std::string text);
    // Drops the connection and the signed-in state, and resets the request queue.
    void CloseConnect();

    void Login(const std::string& uname, const std::string& pass, const std::string& time);
    void JoinRoom(const std::string& roomName, const std::string& password);  // queued as "joinRoom"
    void LeaveRoom();                                                         // queued as "leaveRoom"
    void CreatRoom();         // fixed rules, sent directly
    void FinishSendPokers();
    void ZhuXiao();           // sign-out
    void TestLogin();         // forced re-login from the saved login

    // Main-thread actions posted by the dispatch.
    void OnUserExistErrorFuc();
    void OnOverTimerEnd();
    void OnUserCleanRoomFuc();

    // Blocking GET of the address file with the connect's time-out; the body becomes ConstInfo::ip.
    void HTTPSGet(const std::string& url);

    // The start routine, run once when the start-up component has made the
    // network root: the request queue, the address file, the saved login at
    // once, then the remote configuration file (test_loom_start.cpp).
    Task StartRoutine();
    // Pings ConstInfo::ip; when it does not answer, the first of `servers` (in
    // order, skipping the current address) that answers becomes ConstInfo::ip.
    void CheckServer(const std::vector<std::string>& servers);
    static constexpr int kPingTimeoutMs = 1000;

    bool isConnect() const;
    void Get_PQ_info() const;
    void SetBlockFalse();

    // One received line: parsed, then dispatched (receive thread; any thread
    // without a connection, as in the benchmark and the fuzzer).
    void SwitchFunc(std::string_view line);
    // Routes one parsed line; `line` is its text, handed to the queues.
    void DataFuc(const nlohmann::json& tree, std::string_view line);

    // Setting "server.connectTimeoutMs" when the settings know it, else 3000.
    static int ConnectTimeoutMs();

    using Gate = std::shared_ptr<const std::atomic<bool>>;  // set once the connection is closed on purpose

private:
    struct Connection;

    void ReceiveMessage(std::shared_ptr<Connection> c);
    void WriteLoop(std::shared_ptr<Connection> c);
    void Shut(const std::shared_ptr<Connection>& c);
    std::shared_ptr<Connection> Current() const;
    // False when the line is not a JSON object; then its reason goes to
    // `unreadable` when given, else to the log.
    bool SwitchFunc(std::string_view line, const Gate& gate, std::string* unreadable);
    void Dispatch(const nlohmann::json& tree, std::string_view line, const Gate& gate);
    void PostHideConnectPanel();

    mutable std::mutex connMutex_;
    std::shared_ptr<Connection> current_;
};

}  // namespace mj
