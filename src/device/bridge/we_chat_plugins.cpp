/*
 * Connects the game to the host activity in both directions. Outgoing share, clipboard, pay and
 * launch calls run through CallHost, which folds a missing activity and a failed call into one
 * Status for the caller to log; calls that carry the logo load it first and stop if that fails.
 * Incoming text enters through sendLoginMessage and sendGetClipboardMessage, which check it before
 * a request goes to the socket client or a replay starts. The shared state is the _instance
 * pointer, the sign-in interval in tempTime and the room values in OnlineGameInfo.
 */
#include "device/bridge/we_chat_plugins.h"

#include <charconv>
#include <optional>

#include "connection/records/login_records.h"
#include "connection/socket/test_loom.h"
#include "device/bridge/device_hooks.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/host/host_activity.h"
#include "platform/core/log.h"
#include "platform/data/resources.h"
#include "platform/data/settings.h"
#include "platform/data/wire.h"
#include "shared/const_info.h"
#include "shared/online_game_info.h"

namespace mj {

namespace {

// One call on the current host activity.
Status CallHost(const std::string& method, std::vector<HostArg> args = {}) {
    // The activity is looked up for each call and held only for its duration. Whatever value the
    // host method returns is dropped, so code that needs one, such as GetBatteryLevel, has to talk
    // to the activity itself.
    auto activity = HostActivity::Current();
    if (!activity) return Error{"no host activity"};
    auto result = activity->Call(method, std::move(args));
    if (!result) return Error{result.error()};
    return {};
}

std::string UidText() { return std::to_string(OnlineGameInfo::uid.load()); }

// The second piece of `text` split at every `mark` (empty pieces kept); none
// when the text holds no `mark`.
std::optional<std::string_view> SecondPiece(std::string_view text, char mark) {
    // "%123%" gives "123", and "x%7" gives "7" because the closing mark is optional. "%%" gives an
    // empty piece, which is not the same as none. The result is a view into `text`, so it must not
    // outlive it.
    std::size_t first = text.find(mark);
    if (first == std::string_view::npos) return std::nullopt;
    std::size_t end = text.find(mark, first + 1);
    if (end == std::string_view::npos) end = text.size();
    return text.substr(first + 1, end - first - 1);
}

// True for empty text as well: WholeNumber therefore tests for empty itself, while the replay
// branch of sendGetClipboardMessage lets an empty code through.
bool AllDigits(std::string_view s) {
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// `piece` as a whole number: 1 to 10 ASCII digits whose value lies in
// [low, high]; nothing for any other text.
std::optional<int> WholeNumber(std::string_view piece, int low, int high) {
    // Ten digits reach at most 9999999999, which fits a long long, so the parse cannot overflow.
    // Leading zeros are accepted ("0042" is 42); signs and spaces are refused.
    if (piece.empty() || piece.size() > 10 || !AllDigits(piece)) return std::nullopt;
    long long value = 0;
    auto [end, err] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (err != std::errc{} || end != piece.data() + piece.size()) return std::nullopt;
    // The range is tested on the wide value, before the cast to int could change it.
    if (value < low || value > high) return std::nullopt;
    return static_cast<int>(value);
}

// Removes CR LF pairs only; a lone CR or LF stays. After an erase the search goes on from the same
// index, because the following text has moved down to it.
void RemoveLineEnds(std::string& s) {
    for (std::size_t at = s.find("\r\n"); at != std::string::npos; at = s.find("\r\n", at)) s.erase(at, 2);
}

}  // namespace

WeChatPlugins* WeChatPlugins::_instance = nullptr;

void WeChatPlugins::Awake() {
    // The first component to wake keeps the role. A later duplicate leaves the pointer alone, here
    // and in OnDestroy, so destroying the duplicate does not take the live instance away.
    if (!_instance) _instance = this;
    RegisterMethod("sendLoginMessage", [this](const std::string& text) { sendLoginMessage(text); });
    RegisterMethod("sendGetClipboardMessage", [this](const std::string& text) { sendGetClipboardMessage(text); });
    // The calls a scene button may make by name: those with no or one text argument.
    RegisterMethod("ShareRoomToFriends", [this] { ShareRoomToFriends(); });
    // Each lambda's signature decides whether the call takes text. It also selects the overload:
    // ShareRoomToFriends and ShareToCircle are registered here in their forms without arguments
    // only.
    RegisterMethod("CopySharetoClipboard", [this](const std::string& text) { CopySharetoClipboard(text); });
    RegisterMethod("CopytoClipboard", [this] { CopytoClipboard(); });
    RegisterMethod("ShareToXianliao", [this](const std::string& text) { ShareToXianliao(text); });
    RegisterMethod("SaveImage", [this](const std::string& path) { SaveImage(path); });
    RegisterMethod("ShareToCircle", [this] { ShareToCircle(); });
    RegisterMethod("ShareImgUrl", [this](const std::string& url) { ShareImgUrl(url); });
    RegisterMethod("sendWxImageToFriends", [this] { sendWxImageToFriends(); });
    RegisterMethod("sendPriceWxImageToFriends", [this] { sendPriceWxImageToFriends(); });
    RegisterMethod("ShareResultToFriends", [this](const std::string& text) { ShareResultToFriends(text); });
    RegisterMethod("ClickToShop", [this] { ClickToShop(); });
    RegisterMethod("Login", [this] { Login(); });
    RegisterMethod("ReadClipboard", [this] { ReadClipboard(); });
}

void WeChatPlugins::Start() {
    // Applied to a root object only; a component sitting on a child object does not ask for its
    // object to be kept.
    if (gameObject() && !gameObject()->parent()) gameObject()->DontDestroyOnLoad();
}

void WeChatPlugins::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

WeChatPlugins* WeChatPlugins::EnsureInstance() {
    if (_instance) return _instance;
    GameObject* object = GameObject::Create(kObjectName);
    WeChatPlugins* plugins = object->AddComponent<WeChatPlugins>();
    // If AddComponent has already run Awake, _instance is set and returned. Otherwise the new
    // component is returned directly, so the caller gets a pointer in either case.
    return _instance ? _instance : plugins;
}

// Circles are used for exactly four players; any other count gives hands. So (2, 4) gives "玩二圈"
// and (2, 3) gives "玩8局".
std::string WeChatPlugins::LengthText(int pay, int maxPlayer) {
    const bool circles = maxPlayer == 4;
    switch (pay) {
        case 1: return circles ? "玩一圈" : "玩4局";
        case 2: return circles ? "玩二圈" : "玩8局";
        case 4: return circles ? "玩一将" : "玩16局";
        default: return "";
    }
}

std::string WeChatPlugins::payStr() { return LengthText(OnlineGameInfo::pay, OnlineGameInfo::maxPlayer); }

// Loads and encodes the picture anew on each call. Callers run it before CallHost, so without a
// logo the host is not called at all.
Result<Bytes> WeChatPlugins::LogoPng() {
    auto logo = Resources::LoadTexture("tlogo");
    if (!logo) return Error{"no logo picture"};
    return logo->EncodeToPNG();
}

Result<std::string> WeChatPlugins::RuleName(int way) const {
    // The negative test has to come before the cast to size_t, which would turn -1 into a huge
    // index. With the seven names in wayStr, 0 to 6 are accepted.
    if (way < 0 || way >= static_cast<int>(wayStr.size())) return Error{"rule index out of range: " + std::to_string(way)};
    return wayStr[static_cast<std::size_t>(way)];
}

Result<std::string> WeChatPlugins::LocationName(int locway) const {
    if (locway < 0 || locway >= static_cast<int>(locStr.size())) {
        return Error{"location index out of range: " + std::to_string(locway)};
    }
    return locStr[static_cast<std::size_t>(locway)];
}

// ---- host calls ----

void WeChatPlugins::ShareRoomToFriends() {
    // Room, rule, location and length are worked out ahead of the lambda because the failure log
    // below prints them too.
    const std::string room = std::to_string(OnlineGameInfo::roomcode.load());
    auto rule = RuleName(OnlineGameInfo::way);
    auto location = LocationName(OnlineGameInfo::locway);
    const std::string length = payStr();
    // The lambda runs at once. It lets rule, location, logo and host call each stop with their own
    // error while the logging stays in one place; the first failure wins and later steps are
    // skipped.
    Status s = [&]() -> Status {
        if (!rule) return Error{rule.error()};
        if (!location) return Error{location.error()};
        auto logo = LogoPng();
        if (!logo) return Error{logo.error()};
        Log::Info("ShareRoomToFriends:" + std::to_string(logo.value().size()));
        // The host receives these by position, so the order is part of the contract. The logo
        // bytes are moved out here, after their size has been logged.
        return CallHost("ShareRoomToFriends", {room, rule.value(), location.value(), length,
                                               ConstInfo::downAppUrlStr.get(), std::move(logo).value()});
    }();
    if (s) return;
    Log::Error("ShareRoomToFriends:" + s.error());
    // An index that failed its check adds nothing to this line, since value_or("") stands in for
    // the name.
    Log::Warning(room + rule.value_or("") + location.value_or("") + length);
    Log::Warning("ShareRoomToFriends");
}

// Takes the room from the caller instead of OnlineGameInfo. `dou` is the index into locStr, and
// `ju` is finished length text that does not pass through LengthText.
void WeChatPlugins::ShareRoomToFriends(const std::string& roomcode, int way, int dou, const std::string& ju) {
    Status s = [&]() -> Status {
        auto rule = RuleName(way);
        if (!rule) return Error{rule.error()};
        auto location = LocationName(dou);
        if (!location) return Error{location.error()};
        auto logo = LogoPng();
        if (!logo) return Error{logo.error()};
        return CallHost("ShareRoomToFriends", {roomcode, rule.value(), location.value(), ju,
                                               ConstInfo::downAppUrlStr.get(), std::move(logo).value()});
    }();
    if (s) return;
    Log::Error("ShareRoomToFriends:" + s.error());
    Log::Warning("ShareRoomToFriends");
}

void WeChatPlugins::CopySharetoClipboard(const std::string& text) {
    // Uses the same host method as CopytoClipboard below; only the text and the warning differ.
    if (!CallHost("CopytoClipboard", {text})) Log::Warning("CopySharetoClipboard");
}

void WeChatPlugins::CopytoClipboard() {
    if (!CallHost("CopytoClipboard", {Settings::GetString("service.account")})) Log::Warning("CopytoClipboard");
}

void WeChatPlugins::ShareToXianliao(const std::string& text) {
    if (!CallHost("SendXLTextMessage", {text})) Log::Warning("SendXLTextMessage");
}

void WeChatPlugins::SaveImage(const std::string& path) {
    if (!CallHost("SaveImage", {path})) Log::Warning("SaveImage");
}

void WeChatPlugins::ShareToCircle(int way) {
    Status s = [&]() -> Status {
        auto logo = LogoPng();
        if (!logo) return Error{logo.error()};
        Log::Info("ShareToCircle:" + std::to_string(logo.value().size()));
        // `way` goes to the host as given, without a range check; the form without arguments below
        // fixes it at 2.
        return CallHost("ShareToCircle", {static_cast<std::int32_t>(way), ConstInfo::downAppUrlStr.get(),
                                          std::move(logo).value()});
    }();
    if (!s) Log::Warning("ShareToCircle err");
}

void WeChatPlugins::ShareToCircle() {
    Status s = [&]() -> Status {
        auto logo = LogoPng();
        if (!logo) return Error{logo.error()};
        Log::Info("ShareToCircle:" + std::to_string(logo.value().size()));
        // The uid is appended with no separator, so the configured address must already end where
        // the number belongs. ShareToBuyTicket builds its address the same way.
        return CallHost("ShareToCircle", {std::int32_t{2}, ConstInfo::priceAppUrlStr.get() + UidText(),
                                          std::move(logo).value()});
    }();
    if (!s) Log::Warning("ShareToCircle err");
}

void WeChatPlugins::ShareToBuyTicket(int way) {
    Status s = [&]() -> Status {
        auto logo = LogoPng();
        if (!logo) return Error{logo.error()};
        return CallHost("ShareToBuy", {static_cast<std::int32_t>(way), ConstInfo::buyTicketWxUrl() + UidText(),
                                       std::move(logo).value()});
    }();
    if (!s) Log::Warning("ShareToBuyTicket");
}

void WeChatPlugins::ShareImgUrl(const std::string& url) {
    Status s = [&]() -> Status {
        auto logo = LogoPng();
        if (!logo) return Error{logo.error()};
        Log::Info("ShareToCircle:" + std::to_string(logo.value().size()));
        return CallHost("ShareImgUrl", {std::int32_t{2}, url, std::move(logo).value()});
    }();
    if (!s) Log::Warning("ShareImgUrl err");
}

void WeChatPlugins::sendWxImageToFriends() {
    // Only the path is handed over: nothing here writes a.png or checks that it exists, so the
    // picture has to be saved before this call.
    Status s = CallHost("sendWxLocalImageToFriends", {std::int32_t{2}, Application::persistentDataPath() + "/a.png",
                                                      std::int32_t{5}, std::int32_t{5}});
    if (s) return;
    Log::Warning("下面是报错");
    Log::Warning(s.error());
}

void WeChatPlugins::sendPriceWxImageToFriends() {
    Status s = CallHost("sendWxLocalImageToFriends", {std::int32_t{1}, Application::persistentDataPath() + "/b.jpg",
                                                      std::int32_t{5}, std::int32_t{5}});
    if (!s) Log::Warning(s.error());
}

void WeChatPlugins::ShareResultToFriends(const std::string& text) {
    Status s = CallHost("sendWxTextToFriend", {text});
    if (s) return;
    Log::Error("sendWxTextToFriend:" + s.error());
    Log::Warning("sendWxTextToFriend" + text);
}

void WeChatPlugins::sendPayMessage(int money, int uid) {
    // Both values are plain integers, so swapping them would still compile. The host gets the
    // money first, then the uid.
    Status s = CallHost("pay", {static_cast<std::int32_t>(money), static_cast<std::int32_t>(uid)});
    if (!s) Log::Warning(s.error());
}

void WeChatPlugins::ClickToShop() {
    if (!CallHost("LauchMiniApp")) Log::Warning("LauchMiniApp");
}

void WeChatPlugins::Login() {
    if (!CallHost("weiLogin")) Log::Warning("weiLogin");
}

// The Status is discarded, so a failed read leaves no log line here. CallHost returns no value
// either; clipboard text comes in separately through sendGetClipboardMessage.
void WeChatPlugins::ReadClipboard() { (void)CallHost("ReadClipboard", {std::string("test")}); }

// Needs the returned value, so it does not use CallHost. No activity, a failed call and a result
// that is not a 32-bit integer all give 0, which a caller cannot tell from a real reading of 0.
int WeChatPlugins::GetBatteryLevel() {
    auto activity = HostActivity::Current();
    if (!activity) return 0;
    auto level = activity->CallStatic(HostActivity::kActivityClass, "GetBatteryLevel", {activity->ref()});
    if (!level) return 0;
    const auto* n = std::get_if<std::int32_t>(&level.value());
    return n ? *n : 0;
}

// ---- callbacks ----

void WeChatPlugins::sendLoginMessage(const std::string& text) {
    // These guards return before tempTime is touched, so a profile refused at the table or while
    // signed in does not use up the interval.
    if (OnlineGameInfo::logined) return;
    const double now = Time::time();
    if (now < tempTime) return;
    const std::string& scene = Engine::Get().scenes().activeSceneName();
    if (scene == "game") return;
    if (scene == "game_ipad") return;

    // Set before the text is parsed, so an unreadable profile also starts the wait. A profile
    // taken at 12.0 sets 17.0: one at 16.9 is ignored, one at 17.0 passes.
    tempTime = now + kLoginInterval;
    std::string profile = text;
    RemoveLineEnds(profile);
    // The profile carries the openid and the unionid: the log shows neither,
    // and a text that is not JSON is not shown at all.
    auto tree = wire::ParseTree(profile);
    if (!tree) {
        Log::Error("微信登陆失败：not JSON (" + std::to_string(profile.size()) + " bytes)");
        return;
    }
    const std::string shown = RedactForLog(profile);
    Log::Info("微信登陆成功：" + shown);
    // Second stage of the parse: the tree above proved the text is JSON, and this maps it onto
    // WeiXinInfo. Both outcomes log the redacted copy, not `profile`.
    auto info = wire::ParseLenient<WeiXinInfo>(tree.value());
    if (!info) {
        Log::Error("微信登陆失败：" + shown);
        return;
    }
    TestLoom* loom = TestLoom::_instance;
    if (!loom) {
        Log::Error("微信登陆失败：no socket client");
        return;
    }
    responseWeixinLogin request;
    request.weixin = std::move(info).value();
    // The connection is asked for before the message is handed over. The room request in
    // sendGetClipboardMessage, by contrast, sends without connecting.
    loom->ConnectToServer();
    loom->SocketSendMessage(wire::Line(request));
}

void WeChatPlugins::sendGetClipboardMessage(const std::string& text) {
    // The clipboard holds whatever the player copied last: only the two
    // invitation forms act, and the text itself is never logged.
    if (auto game = SecondPiece(text, '%')) {
        // The game code ends up in a servlet URL: only digits (or nothing) go on.
        if (!AllDigits(*game)) {
            Log::Warning("clipboard invitation: game code is not a number; ignored");
            return;
        }
        DeviceHooks::playBackVideo(std::string(*game));
        return;
    }
    // Reached only when the text holds no '%', so text with both marks counts as a replay and
    // never joins a room.
    auto piece = SecondPiece(text, '&');
    if (!piece) return;
    // "&0123&" asks for room 123, while "&0&", "&12345&" and "&abc&" are dropped without a log
    // line.
    auto room = WholeNumber(*piece, kMinRoomCode, kMaxRoomCode);
    if (!room) return;
    TestLoom* loom = TestLoom::_instance;
    if (!loom) {
        Log::Warning("clipboard invitation: no socket client; room not joined");
        return;
    }
    // Stored only once the number is valid and a socket client exists, so an ignored invitation
    // leaves the current room code as it was.
    OnlineGameInfo::roomcode = *room;
    joinRoomByCode request;
    request.code = *room;
    loom->SocketSendMessage(wire::Line(request));
}

}  // namespace mj
