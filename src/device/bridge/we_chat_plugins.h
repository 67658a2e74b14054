// WeChatPlugins: the sharing bridge (object "manager"): shares, clipboard, pay, mini-program and battery calls into the host activity, and its callbacks.
//
// Every call reads the current host activity anew and is guarded: a failure
// (no activity, missing method, absent feature, a bad index) is logged with
// the call's own text and the game goes on. Main thread only.
#pragma once

#include <array>
#include <string>

#include "platform/core/component.h"
#include "platform/core/files.h"
#include "platform/core/result.h"

namespace mj {

class WeChatPlugins : public Component {
public:
    static WeChatPlugins* _instance;  // the first that wakes
    static constexpr const char* kObjectName = "manager";
    static constexpr double kLoginInterval = 5.0;  // seconds between two WeChat sign-ins
    static constexpr int kMinRoomCode = 1;
    static constexpr int kMaxRoomCode = 9999;

    // Rule names by OnlineGameInfo::way, location names by OnlineGameInfo::locway.
    std::array<std::string, 7> wayStr{"推倒胡", "推倒胡", "买嘴", "买嘴", "河北一二四", "小花", "小包子"};
    std::array<std::string, 2> locStr{"非定位房", "定位房"};
    // Game time before which no further WeChat sign-in is sent.
    double tempTime = -1;

    void Awake() override;
    void Start() override;  // keeps the object across scene loads
    void OnDestroy() override;

    // The live instance, or a new object "manager" carrying one when there is none.
    static WeChatPlugins* EnsureInstance();

    // The length text of a room: pay 1, 2, 4 give 4, 8, 16 hands, or one
    // circle, two circles, one 将 with four players; other values give "".
    static std::string LengthText(int pay, int maxPlayer);
    static std::string payStr();  // of the current room

    // Host calls.
    void ShareRoomToFriends();
    void ShareRoomToFriends(const std::string& roomcode, int way, int dou, const std::string& ju);
    void CopySharetoClipboard(const std::string& text);
    void CopytoClipboard();  // the customer-service account id (setting "service.account")
    void ShareToXianliao(const std::string& text);
    void SaveImage(const std::string& path);
    void ShareToCircle(int way);
    void ShareToCircle();
    void ShareToBuyTicket(int way);
    void ShareImgUrl(const std::string& url);
    void sendWxImageToFriends();
    void sendPriceWxImageToFriends();
    void ShareResultToFriends(const std::string& text);
    void sendPayMessage(int money, int uid);
    void ClickToShop();
    void Login();
    void ReadClipboard();
    // The battery percentage; 0 when it cannot be read.
    static int GetBatteryLevel();

    // Callbacks of the host activity.
    // A WeChat profile (JSON): sends "responseWeixinLogin" at most once in 5 s,
    // never while signed in or at the table.
    void sendLoginMessage(const std::string& text);
    // The clipboard's text: "%<game>%" replays a game, "&<room>&" joins a room.
    void sendGetClipboardMessage(const std::string& text);

private:
    static Result<Bytes> LogoPng();
    Result<std::string> RuleName(int way) const;
    Result<std::string> LocationName(int locway) const;
};

}  // namespace mj
