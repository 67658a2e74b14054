// Sign-in and lobby records of the socket: the requests the client sends and the messages the server answers with.
//
// Requests are created with their "method" (and "directTo" where the server wants
// it) already set and go out as wire::Line(record); messages are read with
// wire::Parse<Record>(line), every member with the JSON type declared here.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/data/settings.h"
#include "platform/data/wire.h"

namespace mj {

// ---- requests ----

// Signs in with a user name and a login hash ("login").
struct SendLogin {
    wire::Text method = "login";
    wire::Text uname;      // account name, or the user id as text
    wire::Text pass;       // login hash, 32 uppercase hex digits
    wire::Text timestamp;  // the time text that went into the hash
    wire::Text directTo = "main";
    wire::Text username;   // the running platform's name, such as "Android"
    wire::Text head = "1";
    wire::Text credit = "1";
    wire::Text token = Settings::GetString("client.token");  // client token agreed with the server
    wire::Text ver = "0";  // client version; the sender puts "110"
    MJ_WIRE(SendLogin, method, uname, pass, timestamp, directTo, username, head, credit, token, ver)
};

// The player's public WeChat profile, inside "responseWeixinLogin".
struct WeiXinInfo {
    wire::Text openid;
    wire::Text nickname;
    int sex = 0;
    wire::Text language;
    wire::Text city;
    wire::Text province;
    wire::Text country;
    wire::Text headimgurl;
    std::optional<std::vector<std::string>> privilege;
    wire::Text unionid;
    MJ_WIRE(WeiXinInfo, openid, nickname, sex, language, city, province, country, headimgurl, privilege, unionid)
};

// Signs in with a WeChat profile.
struct responseWeixinLogin {
    wire::Text method = "responseWeixinLogin";
    wire::Text directTo = "main";
    WeiXinInfo weixin;
    MJ_WIRE(responseWeixinLogin, method, directTo, weixin)
};

// Opens a room with the chosen rules.
struct createRoom {
    wire::Text name;      // "room_" + uid
    int basecoin = 0;     // senders put 1
    int maxUsers = 0;     // number of seats
    wire::Text password;  // uid as text
    int way = 0;          // rule set
    int dou = 0;
    int pay = 0;          // pay way
    int play = 0;         // room kind; 2 is an agent's room for others
    int ppcode = 0;
    int loc = 0;          // location requirement
    wire::Text method = "createRoom";
    wire::Text directTo = "main";
    MJ_WIRE(createRoom, name, basecoin, maxUsers, password, way, dou, pay, play, ppcode, loc, method, directTo)
};

// Asks about one of the agent's rooms.
struct getRoomInfo {
    wire::Text roomName;
    wire::Text method = "getRoomInfo";
    MJ_WIRE(getRoomInfo, roomName, method)
};

// Binds a user to the agent, or unbinds one.
struct ResponseAgentUser {
    int id = 0;  // the user id
    wire::Text method = "responseAgentUser";
    int way = 0;  // 1 bind, 2 unbind
    MJ_WIRE(ResponseAgentUser, id, method, way)
};

// Joins a room by its code.
struct joinRoomByCode {
    wire::Text method = "joinRoomByCode";
    wire::Text directTo = "main";
    int code = 0;  // room code
    MJ_WIRE(joinRoomByCode, method, directTo, code)
};

// Asks for the current room-card count.
struct regetCard {
    wire::Text method = "regetCard";
    MJ_WIRE(regetCard, method)
};

// ---- messages ----

// Signed in; "card" and "reportTo" are texts here.
struct OnLogin {
    wire::Text method;
    wire::Text directTo;
    int uid = 0;
    wire::Text head;  // head-picture URL
    wire::Text token;
    wire::Text gold;
    wire::Text username;  // display name
    int usersize = 0;
    wire::Text ip;
    int sex = 0;
    wire::Text card;      // room cards
    wire::Text reportTo;  // bound agent number
    int agentid = 0;      // own agent id
    wire::Text email;
    wire::Text phone;
    wire::Text truename;
    wire::Text idcard;  // empty when not verified
    wire::Text flag;    // account flag, a decimal integer as text
    MJ_WIRE(OnLogin, method, directTo, uid, head, token, gold, username, usersize, ip, sex, card, reportTo, agentid,
            email, phone, truename, idcard, flag)
};

// One seat of the running table, in "onReLogin".
struct OtherItem {
    int uid = 0;
    bool isready = false;  // declared a ready hand
    int index = 0;
    int pos = 0;
    int sum = 0;  // score
    int doubletype = 0;
    wire::Text username;
    wire::Text head;
    int credit = 0;
    int iszhuang = 0;      // 1 for the dealer
    wire::Text doorsinfo;  // melds: "code=kind" entries joined by ";"
    int bonelen = 0;       // tiles in the hand
    wire::Text oldbones;   // discards
    bool readyrun = false;      // ready for the hand
    bool readydismiss = false;  // asked to dismiss the room
    int flower = 0;
    MJ_WIRE(OtherItem, uid, isready, index, pos, sum, doubletype, username, head, credit, iszhuang, doorsinfo, bonelen,
            oldbones, readyrun, readydismiss, flower)
};

// Signed in while the player's game still runs: the sign-in data and the whole table; "card" and "reportTo" are integers here.
struct OnReLogin {
    wire::Text method;
    wire::Text directTo;
    int uid = 0;
    wire::Text head;
    wire::Text token;
    wire::Text username;
    wire::Text ip;
    int sex = 0;
    wire::Text gold;
    int roomstatus = 0;  // 0: the hand has not started
    int zjidx = 0;       // dealer seat
    int gamecode = 0;
    int boardNum = 0;    // number of the current hand
    int roomcode = 0;
    wire::Text roomname;
    int maxusers = 0;
    int left = 0;        // tiles left in the wall
    int onedice = 0;
    int twodice = 0;
    int threedice = 0;
    int fourdice = 0;
    int sideIdx = 0;
    int leaveNum = 0;
    int curpos = 0;      // seat whose turn it is
    int curbone = 0;     // last discard of "curpos", 0 for none
    bool canhu = false;  // pending claim options of the player
    bool cangang = false;
    bool canpeng = false;
    bool hasting = false;  // the ting button is offered
    wire::Text bones;      // the player's hand joined by "="
    int fetchnumber = 0;
    int circleTimes = 0;
    int card = 0;
    int reportTo = 0;
    wire::Text anbones;    // concealed-kong choices joined by "="
    wire::List<OtherItem> other;  // every seat of the room
    int pay = 0;           // hand-count code
    int playway = 0;
    int roomway = 0;       // room kind
    wire::Text phone;
    wire::Text truename;
    wire::Text idcard;
    wire::Text flag;
    MJ_WIRE(OnReLogin, method, directTo, uid, head, token, username, ip, sex, gold, roomstatus, zjidx, gamecode,
            boardNum, roomcode, roomname, maxusers, left, onedice, twodice, threedice, fourdice, sideIdx, leaveNum,
            curpos, curbone, canhu, cangang, canpeng, hasting, bones, fetchnumber, circleTimes, card, reportTo,
            anbones, other, pay, playway, roomway, phone, truename, idcard, flag)
};

// WeChat sign-in accepted: the account to sign in with.
struct onWeixinLogined {
    wire::Text method;
    wire::Text uid;   // user id, decimal
    wire::Text pass;  // password to hash for the login
    MJ_WIRE(onWeixinLogined, method, uid, pass)
};

// The account signed in elsewhere.
struct onOtherLogin {
    wire::Text method;
    wire::Text directTo;
    wire::Text newip;  // address of the new login
    wire::Text oldip;  // address of this client's login
    MJ_WIRE(onOtherLogin, method, directTo, newip, oldip)
};

// A player failed to join one of the agent's rooms.
struct onJoinRoomOtherUser {
    wire::Text method;
    int uid = 0;
    wire::Text nick;
    int roomcode = 0;
    MJ_WIRE(onJoinRoomOtherUser, method, uid, nick, roomcode)
};

// A room was created.
struct onCreateRoom {
    wire::Text method;
    wire::Text roomname;
    int roomid = 0;
    int basecoin = 0;
    int roomcode = 0;  // the new room's code
    int play = 0;      // 2: an agent's room for others
    MJ_WIRE(onCreateRoom, method, roomname, roomid, basecoin, roomcode, play)
};

// The current room-card count.
struct onRegetCard {
    wire::Text method;
    int cards = 0;
    MJ_WIRE(onRegetCard, method, cards)
};

// A notice for the lobby's scrolling banner.
struct showNotice {
    wire::Text method;
    wire::Text directTo;
    wire::Text message;
    MJ_WIRE(showNotice, method, directTo, message)
};

}  // namespace mj
