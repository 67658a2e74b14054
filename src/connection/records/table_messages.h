// Messages the server sends to drive the table and the room, one record per message, with their list items.
//
// Read with wire::Parse<Record>(line): every member of the line must be declared
// here with the same JSON type; absent members keep the defaults below. "pos" is a
// server seat, "index" the player's index in the server's order, "uid" a user id.
#pragma once

#include "platform/data/wire.h"

namespace mj {

// A seat discarded a tile.
struct ShowUserOutBone {
    wire::Text method;
    int pos = 0;
    int bone = 0;  // the discarded tile's code
    int bonelen = 0;
    bool grab = false;
    MJ_WIRE(ShowUserOutBone, method, pos, bone, bonelen, grab)
};

// A seat drew a tile, with the own seat's self-draw options.
struct ShowUserFetchCanOper {
    wire::Text method;
    int pos = 0;
    int boneVal = 0;  // the drawn tile's code
    bool hu = false;      // a win by self-draw is possible
    bool angang = false;  // a concealed kong is possible
    int bonelen = 0;
    int left = 0;         // tiles left in the wall
    wire::Text anbones;   // concealed-kong candidates joined by "="
    int flower = 0;
    MJ_WIRE(ShowUserFetchCanOper, method, pos, boneVal, hu, angang, bonelen, left, anbones, flower)
};

// The own seat may claim the last discard.
struct ShowUserGrabCanOper {
    wire::Text method;
    bool hu = false;
    bool peng = false;
    bool gang = false;
    MJ_WIRE(ShowUserGrabCanOper, method, hu, peng, gang)
};

// A seat formed a meld.
struct ShowUserPG {
    wire::Text method;
    int frompos = 0;  // the seat whose discard was claimed
    int pos = 0;
    int way = 0;      // 2 exposed kong, 3 pung, 4 concealed kong, 5 added kong
    bool setted = false;
    int boneVal = 0;  // the meld's tile code
    int eatboneVal = 0;
    int bonelen = 0;
    MJ_WIRE(ShowUserPG, method, frompos, pos, way, setted, boneVal, eatboneVal, bonelen)
};

// The own seat may declare a ready hand.
struct ShowUserCanTing {
    wire::Text method;
    int bone = 0;
    MJ_WIRE(ShowUserCanTing, method, bone)
};

// A seat declared a ready hand.
struct ShowUserTing {
    wire::Text method;
    int pos = 0;
    MJ_WIRE(ShowUserTing, method, pos)
};

// A seat won.
struct ShowUserHu {
    wire::Text method;
    int frompos = 0;    // the seat that gave the winning tile
    int pos = 0;        // the winner
    wire::Text huarr;   // the winning hand's tiles
    int boneVal = 0;
    int fan = 0;
    int readyGrabNum = 0;
    MJ_WIRE(ShowUserHu, method, frompos, pos, huarr, boneVal, fan, readyGrabNum)
};

// One player's seat in "onStartProcess".
struct PlayersItem {
    int uid = 0;
    int index = 0;
    int pos = 0;
    MJ_WIRE(PlayersItem, uid, index, pos)
};

// Seating before a hand ("onStartProcess").
struct OnStartProcess {
    wire::Text method;
    wire::List<PlayersItem> players;
    MJ_WIRE(OnStartProcess, method, players)
};

// A hand is dealt ("onStartGame").
struct OnStartGame {
    wire::Text method;
    bool isSkyhu = false;
    wire::Text BoardNumb;
    wire::Text bones;   // the own hand's tiles joined by "="
    wire::Text colors;
    bool hu = false;
    int zjidx = 0;      // the dealer's index
    int onedice = 0;
    int twodice = 0;
    int sideIdx = 0;
    int leaveNum = 0;
    int gamecode = 0;   // the hand's game code
    int boardNum = 0;   // the hand's number
    int left = 0;       // tiles left in the wall
    int threedice = 0;
    int fourdice = 0;
    int circleTimes = 0;  // selects the prevailing wind
    wire::Text anbones;
    MJ_WIRE(OnStartGame, method, isSkyhu, BoardNumb, bones, colors, hu, zjidx, onedice, twodice, sideIdx, leaveNum,
            gamecode, boardNum, left, threedice, fourdice, circleTimes, anbones)
};

// The turn timer ("onShowTime").
struct OnShowTime {
    wire::Text method;
    int count = 0;  // seconds shown
    int pos = 0;    // the seat whose turn it is
    int way = 0;
    int status = 0;
    MJ_WIRE(OnShowTime, method, count, pos, way, status)
};

// A player is ready.
struct onShowReady {
    wire::Text method;
    int index = 0;
    int number = 0;
    MJ_WIRE(onShowReady, method, index, number)
};

// A player asked to dismiss the room, or to leave it.
struct onShowDismiss {
    wire::Text method;
    int index = 0;
    int number = 0;
    MJ_WIRE(onShowDismiss, method, index, number)
};

// A player's buy-mouth choice.
struct onShowBuy {
    wire::Text method;
    int index = 0;
    wire::Text mouths;  // "k=value" entries joined by ";"
    MJ_WIRE(onShowBuy, method, index, mouths)
};

// A player joined the room ("onUserJoin"); "head" is an integer here.
struct OnUserJoin {
    wire::Text method;
    int uid = 0;
    wire::Text uname;
    int head = 0;  // avatar value
    int credit = 0;
    int pos = 0;
    MJ_WIRE(OnUserJoin, method, uid, uname, head, credit, pos)
};

// A player left the room; "head" is an integer here.
struct onUserLeave {
    wire::Text method;
    int uid = 0;
    wire::Text uname;
    int head = 0;  // avatar value
    int credit = 0;
    int pos = 0;   // the seat whose name plate goes
    MJ_WIRE(onUserLeave, method, uid, uname, head, credit, pos)
};

// A player already in the room, in "onRoomJoin"; "head" is a text here.
struct onRoomJoinItem {
    int uid = 0;
    bool isready = false;
    int index = 0;
    int pos = 0;
    int doubletype = 0;
    wire::Text username;
    wire::Text head;  // avatar
    int credit = 0;
    bool readyrun = false;
    bool readydismiss = false;
    bool isowner = false;  // the room's owner
    MJ_WIRE(onRoomJoinItem, uid, isready, index, pos, doubletype, username, head, credit, readyrun, readydismiss,
            isowner)
};

// The own player entered a room ("onRoomJoin").
struct OnRoomJoin {
    wire::Text method;
    int status = 0;
    int way = 0;       // rule set
    int dou = 0;
    int pay = 0;       // pay option
    int maxusers = 0;  // number of seats
    int loc = 0;       // location requirement
    int playway = 0;
    int roomstatus = 0;
    wire::List<onRoomJoinItem> other;  // everyone in the room, the own player included
    MJ_WIRE(OnRoomJoin, method, status, way, dou, pay, maxusers, loc, playway, roomstatus, other)
};
using onRoomJoin = OnRoomJoin;

// A player already in the room, in "onReJoinRoom"; "head" is a text here.
struct JoinOtherItem {
    int uid = 0;
    bool isready = false;
    int index = 0;
    int pos = 0;
    int doubletype = 0;
    wire::Text username;
    wire::Text head;
    int credit = 0;
    bool isowner = false;
    int sum = 0;
    MJ_WIRE(JoinOtherItem, uid, isready, index, pos, doubletype, username, head, credit, isowner, sum)
};

// The own player re-entered a room after a reconnection; "card" and "reportTo" are integers here.
struct onReJoinRoom {
    wire::Text method;
    wire::Text directTo;
    int uid = 0;
    wire::Text head;
    int sex = 0;
    wire::Text token;
    wire::Text gold;
    wire::Text username;
    wire::Text roomname;
    int roomcode = 0;
    wire::Text ip;
    int roomway = 0;   // rule set
    int payway = 0;    // pay option
    int maxusers = 0;
    int card = 0;      // room cards
    int reportTo = 0;  // bound agent number
    wire::List<JoinOtherItem> other;
    MJ_WIRE(onReJoinRoom, method, directTo, uid, head, sex, token, gold, username, roomname, roomcode, ip, roomway,
            payway, maxusers, card, reportTo, other)
};

// One player's location, in "onGetRoomLocation".
struct InfoItem {
    int uid = 0;
    int index = 0;
    wire::Text location;  // a place, or latitude "=" longitude
    MJ_WIRE(InfoItem, uid, index, location)
};

// Every seat's location, the answer to "responseGetRoomLocation".
struct onGetRoomLocation {
    wire::List<InfoItem> info;
    wire::Text method;
    MJ_WIRE(onGetRoomLocation, info, method)
};

// One seat's hand at the end of a hand, in "onGameEnd".
struct ResultItem {
    int pos = 0;
    int hu = 0;
    int sum = 0;    // total
    int score = 0;  // this hand's score
    wire::Text bone;       // the hand's tiles
    wire::Text hubone;     // the winning tiles
    int doorsNumber = 0;
    wire::Text doorsinfo;  // the melds
    MJ_WIRE(ResultItem, pos, hu, sum, score, bone, hubone, doorsNumber, doorsinfo)
};

// One player's score at the end of a hand, in "onGameEnd".
struct ScoreItem {
    int index = 0;
    int uid = 0;
    wire::Text mouths;  // the 16 buy-mouth entries joined by ";"
    int score = 0;
    MJ_WIRE(ScoreItem, index, uid, mouths, score)
};

// A hand ended ("onGameEnd").
struct OnGameEnd {
    wire::Text method;
    int roomway = 0;  // the room's rule set
    wire::List<ResultItem> result;  // one per seat
    wire::List<ScoreItem> score;    // one per player
    MJ_WIRE(OnGameEnd, method, roomway, result, score)
};

// A voice message.
struct PlayerTalk {
    wire::Text method;
    int uid = 0;       // the speaker
    wire::Text val;    // the voice clip's name
    MJ_WIRE(PlayerTalk, method, uid, val)
};

// A chat message.
struct onShowWords {
    wire::Text method;
    int index = 0;  // the speaker
    wire::Text words;
    MJ_WIRE(onShowWords, method, index, words)
};

// Continuing the room failed.
struct onContinueGameError {
    wire::Text method;
    wire::Text message;
    MJ_WIRE(onContinueGameError, method, message)
};

// A player reported suspected cheating (dropped on arrival).
struct doubtTheGame {
    wire::Text method;
    wire::Text username;
    MJ_WIRE(doubtTheGame, method, username)
};

// The room continues for another circle (only "method").
struct onContinueGame {
    wire::Text method;
    MJ_WIRE(onContinueGame, method)
};

// The room's circle ended (only "method").
struct onRoomCircleEnd {
    wire::Text method;
    MJ_WIRE(onRoomCircleEnd, method)
};

// The own seat may discard now ("readyOutBone", only "method").
struct ReadyOutBone {
    wire::Text method;
    MJ_WIRE(ReadyOutBone, method)
};

}  // namespace mj
