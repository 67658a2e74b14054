/*
 * Holds the client's shared configuration and turns it into request addresses. The static fields
 * start from built-in defaults and settings. Init then runs Apply once, under a lock, to take the
 * loaded settings, and has OnlineGameInfo take its own. From then on the servlet builders put
 * their address together at call time from the current ip and servletPort, some adding an id from
 * OnlineGameInfo, while the stored addresses stay as Apply computed them. The picture cache guards
 * its map with its own mutex and is independent of that sequence.
 */
#include "shared/const_info.h"

#include "platform/core/application.h"
#include "platform/data/settings.h"
#include "shared/online_game_info.h"

namespace mj {
namespace {

// Same shape as baseUrl(), but built from the settings and not from `ip`, so a server chosen later
// does not move the addresses made with it.
std::string DefaultBase() {
    return "http://" + Settings::GetString("server.address") + ":" + std::to_string(Settings::GetInt("server.servletPort")) +
           "/gameLzMahjong/";
}

std::string CreditBase() {
    return "http://" + Settings::GetString("credit.address") + ":" + Settings::GetString("credit.port");
}

// A zero or negative setting counts as not set: with fallback 9118, a value of 0 gives 9118 and
// 7000 gives 7000.
int PortSetting(const char* key, int fallback) {
    int v = Settings::GetInt(key);
    return v > 0 ? v : fallback;
}

}  // namespace

// The first picture stored under a name wins. emplace leaves an existing entry alone and reports
// false, and the sprite passed in is then released unless the caller holds another reference.
bool SpriteCache::Add(const std::string& bundle, std::shared_ptr<Sprite> sprite) {
    std::lock_guard lock(mutex_);
    return entries_.emplace(bundle, std::move(sprite)).second;
}

// The shared pointer is copied while the lock is held, so the picture stays alive for the caller
// even if the map is cleared afterwards. A null stored by Add looks the same as an absent name
// here; Contains tells them apart.
std::shared_ptr<Sprite> SpriteCache::Get(const std::string& bundle) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(bundle);
    return it == entries_.end() ? nullptr : it->second;
}

bool SpriteCache::Contains(const std::string& bundle) const {
    std::lock_guard lock(mutex_);
    return entries_.count(bundle) > 0;
}

std::size_t SpriteCache::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

void SpriteCache::ClearForTests() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

// Built-in defaults; Init() replaces the settings-derived ones with the loaded settings.
Synced<std::string> ConstInfo::ip{Settings::GetString("server.address")};
Synced<std::string> ConstInfo::selip;
// Both ports start from the constants and not from the settings; a configured port takes effect
// only when Apply runs.
std::atomic<int> ConstInfo::port{kDefaultPort};
std::atomic<int> ConstInfo::servletPort{kDefaultServletPort};

Synced<std::string> ConstInfo::ethip{Settings::GetString("credit.address")};
Synced<std::string> ConstInfo::ethport{Settings::GetString("credit.port")};
Synced<std::string> ConstInfo::ethqueryurl{CreditBase() + "/credit/query?userId="};
Synced<std::string> ConstInfo::ethhistoryurl{CreditBase() + "/credit/history?userId="};
Synced<std::string> ConstInfo::ethstateurl{CreditBase() + "/credit/state"};

Synced<std::string> ConstInfo::activity{DefaultBase() + "awardimg/activity.jpg"};
Synced<std::string> ConstInfo::noticeUrl{DefaultBase() + "notice.txt"};
Synced<std::string> ConstInfo::cpUrl{DefaultBase() + "cp.txt"};

SpriteCache ConstInfo::dictAB;

// Apply does not touch these three flags. ResetForTests repeats their defaults by hand, so a
// changed default has to be changed there too.
std::atomic<bool> ConstInfo::autoOut{false};
std::atomic<bool> ConstInfo::weixinLogin{true};
std::atomic<bool> ConstInfo::writeLog{false};

Synced<std::string> ConstInfo::priceAppUrlStr;
Synced<std::string> ConstInfo::buyTicketUrlStr;
Synced<std::string> ConstInfo::newGameAppUrlStr;
Synced<std::string> ConstInfo::feedBackUrlStr;
Synced<std::string> ConstInfo::verifyTicketUrlStr;
Synced<std::string> ConstInfo::needTruenameUrlStr;
Synced<std::string> ConstInfo::downAppUrlStr;
Synced<std::string> ConstInfo::wxTicketUrlStr;

Synced<std::string> ConstInfo::serverUrl{ConstInfo::cloudUrl("lanshimj/serverlist.txt")};

std::mutex ConstInfo::initMutex_;
std::atomic<bool> ConstInfo::initialized_{false};

// Overwrites `ip` and the ports without looking at their present values, so running it after a
// server was picked would lose that choice. It leaves alone what has no setting behind it here:
// selip, the flags, the remote links and the picture cache.
void ConstInfo::Apply() {
    ip = Settings::GetString("server.address");
    port = PortSetting("server.socketPort", kDefaultPort);
    servletPort = PortSetting("server.servletPort", kDefaultServletPort);
    ethip = Settings::GetString("credit.address");
    ethport = Settings::GetString("credit.port");
    // Built from the credit settings, not from ethip and ethport; assigning those two later does
    // not change these three addresses.
    ethqueryurl = CreditBase() + "/credit/query?userId=";
    ethhistoryurl = CreditBase() + "/credit/history?userId=";
    ethstateurl = CreditBase() + "/credit/state";
    activity = DefaultBase() + "awardimg/activity.jpg";
    noticeUrl = DefaultBase() + "notice.txt";
    cpUrl = DefaultBase() + "cp.txt";
    serverUrl = cloudUrl("lanshimj/serverlist.txt");
}

void ConstInfo::Init() {
    // The acquire load pairs with the release store at the end: a thread that sees true here also
    // sees the fields written before it, without taking the lock.
    if (initialized_.load(std::memory_order_acquire)) return;
    std::lock_guard lock(initMutex_);
    // A second thread may have waited on the mutex while the first did the work; this check stops
    // it from applying the settings again. Relaxed order is enough because the mutex already
    // orders the two.
    if (initialized_.load(std::memory_order_relaxed)) return;
    Apply();
    OnlineGameInfo::Init();
    initialized_.store(true, std::memory_order_release);
}

void ConstInfo::ResetForTests() {
    std::lock_guard lock(initMutex_);
    selip = std::string();
    autoOut = false;
    weixinLogin = true;
    writeLog = false;
    // Pointers let the loop assign to the fields themselves instead of to copies. A new remote
    // link has to be added to this list or it keeps its value between tests.
    for (auto* link : {&priceAppUrlStr, &buyTicketUrlStr, &newGameAppUrlStr, &feedBackUrlStr, &verifyTicketUrlStr,
                       &needTruenameUrlStr, &downAppUrlStr, &wxTicketUrlStr}) {
        *link = std::string();
    }
    dictAB.ClearForTests();
    Apply();
    // Marks the settings as taken, so an Init() that follows returns at once and does not
    // overwrite what a test has set since.
    initialized_.store(true, std::memory_order_release);
}

std::string ConstInfo::baseUrl() {
    return "http://" + ip.get() + ":" + std::to_string(servletPort.load()) + "/gameLzMahjong/";
}

std::string ConstInfo::writeLogUrl() { return baseUrl() + "log.txt"; }
std::string ConstInfo::getPicUrl(const std::string& file) { return baseUrl() + file; }
std::string ConstInfo::uploadTalkUrl() { return baseUrl() + "UploadMp3"; }
std::string ConstInfo::downloadTalkUrl() { return baseUrl() + "mp3/"; }
std::string ConstInfo::virsionUrl() { return baseUrl() + "SetCorpinfo?g=80"; }
std::string ConstInfo::trueNameUrl() { return baseUrl() + "TrueNameServlet"; }
std::string ConstInfo::zxAccountUrl() { return baseUrl() + "ZxAccountServlet"; }
std::string ConstInfo::verifyTrueNameUrl() { return baseUrl() + "VerifyTrueNameServlet?u="; }
std::string ConstInfo::getTrueNameUrl() { return baseUrl() + "GetTruenameInfoServlet?id="; }
std::string ConstInfo::historyUrl() { return baseUrl() + "GetPlayerHistorySevlet?id="; }
std::string ConstInfo::resetagentUrl() { return baseUrl() + "setAgentServlet?pid="; }
std::string ConstInfo::zhanjiUrl() { return baseUrl() + "GetCircleHistoryServlet?id="; }
std::string ConstInfo::zhanjiDetailUrl() { return baseUrl() + "GetCircleDetailServlet"; }
std::string ConstInfo::getAgent() { return baseUrl() + "getAgentServlet?id="; }
std::string ConstInfo::uploadClientLog() { return baseUrl() + "UploadClientLog"; }

// The uid is read at each call; before sign-in it is -1 and the address ends in "id=-1".
std::string ConstInfo::GetMyRoomsServlet() {
    return baseUrl() + "GetMyRoomsServlet?id=" + std::to_string(OnlineGameInfo::uid.load());
}

std::string ConstInfo::GetAARoomsServlet() { return baseUrl() + "GetAARoomServlet"; }

std::string ConstInfo::GetRoomPlayersServlet(int roomcode) { return GetRoomPlayersServlet(std::to_string(roomcode)); }

// The text is appended as given, so a code such as "0123" keeps its leading zero, which the int
// overload cannot carry.
std::string ConstInfo::GetRoomPlayersServlet(const std::string& roomcode) {
    return baseUrl() + "GetRoomPlayersServlet?r=" + roomcode;
}

std::string ConstInfo::GetMyUsersServlet() {
    return baseUrl() + "GetMyUsersServlet?id=" + std::to_string(OnlineGameInfo::agentid.load());
}

std::string ConstInfo::GetDkRoomResultServlet() {
    return baseUrl() + "GetDkRoomResultServlet?id=" + std::to_string(OnlineGameInfo::uid.load());
}

// Complete as returned, with the agent id and way=1 filled in; QueWawngBangData starts the same
// servlet's query but leaves the id and the rest to the caller.
std::string ConstInfo::GetRankServlet() {
    return baseUrl() + "GetRankServlet?id=" + std::to_string(OnlineGameInfo::agentid.load()) + "&way=1";
}

std::string ConstInfo::QueWawngBangData() { return baseUrl() + "GetRankServlet?id="; }
std::string ConstInfo::QRImgDownload() { return baseUrl() + "GetQrImageServlet?id="; }

std::string ConstInfo::upImgDownload() {
    return baseUrl() + "upImg/qr" + std::to_string(OnlineGameInfo::uid.load()) + ".png";
}

std::string ConstInfo::quitUrl() { return baseUrl() + "UserReleaseRoomServlet?rid="; }
std::string ConstInfo::historyGameBoard() { return baseUrl() + "GetPlayerBoardSevlet?game="; }
std::string ConstInfo::historyGameUrl() { return baseUrl() + "GetPlayerDetailSevlet?game="; }
std::string ConstInfo::historyGameLog() { return baseUrl() + "mylog/"; }

std::string ConstInfo::quitValue() { return Settings::GetString("quit.value"); }

std::string ConstInfo::cloudUrl(const std::string& path) {
    std::string base = Settings::GetString("cloud.endpoint");
    // Adds the separator only when it is missing: "host/files" and "host/files/" both give
    // "host/files/ip.txt" for "ip.txt". The empty test must come first, since back() on an empty
    // string is undefined; an empty setting returns the path alone.
    if (!base.empty() && base.back() != '/') base += '/';
    return base + path;
}

std::string ConstInfo::ipUrl() {
    RuntimePlatform p = Application::platform();
    bool apple = p == RuntimePlatform::IPhonePlayer || p == RuntimePlatform::OSXEditor;
    return cloudUrl(apple ? "lanshimj/ipios.txt" : "lanshimj/ip.txt");
}

std::string ConstInfo::buyTicketWxUrl() { return Settings::GetString("ticket.buyPageUrl"); }

// These return a copy of the link at the moment of the call, so a caller that keeps the text does
// not see a link that arrives later.
std::string ConstInfo::downAppUrl() { return downAppUrlStr.get(); }
std::string ConstInfo::priceAppUrl() { return priceAppUrlStr.get(); }
std::string ConstInfo::buyTicketUrl() { return buyTicketUrlStr.get(); }
std::string ConstInfo::verifyTicketUrl() { return verifyTicketUrlStr.get(); }
std::string ConstInfo::newversionGameAppUrl() { return newGameAppUrlStr.get(); }
std::string ConstInfo::needTruenameUrl() { return needTruenameUrlStr.get(); }

}  // namespace mj
