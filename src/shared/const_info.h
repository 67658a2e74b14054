// ConstInfo: the client's configuration (server address, ports, version, remote links, picture cache) and the servlet URL builders.
#pragma once

#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/core/synced.h"

namespace mj {

struct Sprite;

// Pictures taken out of downloaded resource bundles, keyed by bundle name.
// An entry, once added, is never replaced or removed.
class SpriteCache {
public:
    // Adds `sprite` under `bundle` unless the name is taken; true when added.
    bool Add(const std::string& bundle, std::shared_ptr<Sprite> sprite);
    std::shared_ptr<Sprite> Get(const std::string& bundle) const;  // null when absent
    bool Contains(const std::string& bundle) const;
    std::size_t size() const;
    void ClearForTests();

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<Sprite>> entries_;
};

// Every member is static. Texts are Synced (read with get() or by conversion,
// written by assignment); flags and numbers are atomics. Any thread may read or
// write them.
class ConstInfo {
public:
    static constexpr int kDefaultPort = 9118;
    static constexpr int kDefaultServletPort = 5080;

    // Game server.
    static Synced<std::string> ip;     // current address; every builder reads it at call time
    static Synced<std::string> selip;  // the server the player picked in this process
    static std::atomic<int> port;         // socket port: 9118 unless "server.socketPort" says otherwise
    static std::atomic<int> servletPort;  // servlet port: 5080 unless "server.servletPort" says otherwise
    static constexpr int currentVirsion = 110;  // client version
    static constexpr int targetFrame = 21;      // the lobby's frame rate

    // Credit service; the three URLs are computed once from the settings.
    static Synced<std::string> ethip;
    static Synced<std::string> ethport;
    static Synced<std::string> ethqueryurl;    // + user id
    static Synced<std::string> ethhistoryurl;  // + user id
    static Synced<std::string> ethstateurl;

    // Computed once from the default address; they do not follow `ip`.
    static Synced<std::string> activity;
    static Synced<std::string> noticeUrl;
    static Synced<std::string> cpUrl;

    static SpriteCache dictAB;

    static std::atomic<bool> autoOut;      // debug auto-play
    static std::atomic<bool> weixinLogin;  // offer the WeChat sign-in (else account and password)
    static std::atomic<bool> writeLog;     // the server's log switch

    // Links from the remote configuration file; empty until it is read.
    static Synced<std::string> priceAppUrlStr;
    static Synced<std::string> buyTicketUrlStr;
    static Synced<std::string> newGameAppUrlStr;
    static Synced<std::string> feedBackUrlStr;
    static Synced<std::string> verifyTicketUrlStr;
    static Synced<std::string> needTruenameUrlStr;
    static Synced<std::string> downAppUrlStr;
    static Synced<std::string> wxTicketUrlStr;  // set with the remote links to the "ticket.pageUrl" setting

    static Synced<std::string> serverUrl;  // the cloud server list

    // Takes the settings (after the settings file and the command line): the
    // default address, the ports, the credit service and the computed URLs.
    // Start-up calls it once before anything writes these fields; later calls
    // do nothing. Before it, the fields hold the built-in defaults.
    static void Init();
    // Restores every field to its default and takes the current settings again.
    static void ResetForTests();

    // "http://" + ip + ":" + servletPort + "/gameLzMahjong/".
    static std::string baseUrl();

    // Servlet URLs; the comment says what the caller appends.
    static std::string writeLogUrl();                     // nothing; "1" means on
    static std::string getPicUrl(const std::string& file);
    static std::string uploadTalkUrl();                   // multipart POST
    static std::string downloadTalkUrl();                 // the voice file name
    static std::string virsionUrl();
    static std::string trueNameUrl();                     // "?u=" uid "&t=" name "&i=" id "&p=" phone "&tk=" token "&rf=" code
    static std::string zxAccountUrl();                    // "?u=" uid "&t=" token
    static std::string verifyTrueNameUrl();               // uid "&tk=" token
    static std::string getTrueNameUrl();                  // uid
    static std::string historyUrl();                      // uid
    static std::string resetagentUrl();                   // uid, when binding "&r=" agent code
    static std::string zhanjiUrl();                       // uid "&tk=" token
    static std::string zhanjiDetailUrl();                 // "?id=" uid "&game=" games "&tk=" token
    static std::string getAgent();                        // an id
    static std::string uploadClientLog();                 // multipart POST
    static std::string GetMyRoomsServlet();               // "&c=0" or "&c=" room code
    static std::string GetAARoomsServlet();               // "?a=" reportTo for list 3, nothing for list 4
    static std::string GetRoomPlayersServlet(int roomcode);
    static std::string GetRoomPlayersServlet(const std::string& roomcode);
    static std::string GetMyUsersServlet();
    static std::string GetDkRoomResultServlet();
    static std::string GetRankServlet();
    static std::string QueWawngBangData();                // uid "&tk=" token "&way=2"
    static std::string QRImgDownload();                   // uid "&tk=" token
    static std::string upImgDownload();
    static std::string quitUrl();                         // room code "&t=" quitValue() "&id=" uid "&tk=" token
    static std::string historyGameBoard();                // game number
    static std::string historyGameUrl();                  // game number
    static std::string historyGameLog();

    // The four-digit value of the forced-leave query (setting "quit.value").
    static std::string quitValue();

    // Cloud files, under the "cloud.endpoint" setting read at call time.
    static std::string cloudUrl(const std::string& path);
    // "lanshimj/ipios.txt" on iPhone and in the macOS editor, else "lanshimj/ip.txt".
    static std::string ipUrl();

    // The ticket purchase page (setting "ticket.buyPageUrl"); + uid.
    static std::string buyTicketWxUrl();

    // The remote links by their other names.
    static std::string downAppUrl();
    static std::string priceAppUrl();
    static std::string buyTicketUrl();
    static std::string verifyTicketUrl();
    static std::string newversionGameAppUrl();
    static std::string needTruenameUrl();

private:
    static void Apply();
    static std::mutex initMutex_;
    static std::atomic<bool> initialized_;
};

}  // namespace mj
