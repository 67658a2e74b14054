// Replay records: the board and detail answers of a recorded game, its step lines, and the record lists' rows.
#pragma once

#include "platform/data/wire.h"

namespace mj {

// One player's row of a game's board ("GetPlayerBoardSevlet"); row k is recorded seat k.
struct BoardInfo {
    int id = 0;
    int uid = 0;
    wire::Text room;   // before the first "_": the rule set
    wire::Text gameno;
    int dir = 0;       // seat wind 0 东 .. 3 北
    int lin = 0;       // prevailing wind
    int own = 0;
    int score = 0;
    wire::Text mouthscore;  // buy-mouth entries joined by ";"
    wire::Text nickname;
    wire::Text head;        // head picture URL
    MJ_WIRE(BoardInfo, id, uid, room, gameno, dir, lin, own, score, mouthscore, nickname, head)
};

// The score board's row record: the board row under its own name.
struct WinLoseItemUnit : BoardInfo {
    MJ_WIRE(WinLoseItemUnit, id, uid, room, gameno, dir, lin, own, score, mouthscore, nickname, head)
};

struct PlayerDetailResult {
    int pos = 0;
    int hu = 0;
    int score = 0;
    int sum = 0;
    wire::Text bone;
    wire::Text doorsinfo;
    wire::Text hubone;
    int doorsNumber = 0;
    MJ_WIRE(PlayerDetailResult, pos, hu, score, sum, bone, doorsinfo, hubone, doorsNumber)
};

// A game's detail ("GetPlayerDetailSevlet"): "process" holds the recorded server lines.
struct PlayerDetail {
    int id = 0;
    wire::Text gameno;
    wire::Text process;
    wire::List<PlayerDetailResult> result;
    wire::Text date;
    MJ_WIRE(PlayerDetail, id, gameno, process, result, date)
};

// ---- step lines ----

struct RoomInit {  // "zj": the room heading
    wire::Text method;
    int pos = 0;  // the dealer's recorded seat
    wire::Text roomname;
    int circle = 0;
    MJ_WIRE(RoomInit, method, pos, roomname, circle)
};

struct onShowBones {  // a dealt hand
    wire::Text method;
    int pos = 0;
    wire::Text bones;  // codes joined by "="
    MJ_WIRE(onShowBones, method, pos, bones)
};

struct sendFetchBone {  // a draw
    wire::Text method;
    int pos = 0;
    int boneval = 0;
    int left = 0;
    MJ_WIRE(sendFetchBone, method, pos, boneval, left)
};

struct responseOutBone {  // a discard
    wire::Text method;
    int pos = 0;
    int boneval = 0;
    MJ_WIRE(responseOutBone, method, pos, boneval)
};

struct responseGrab {  // a meld on another seat's discard
    wire::Text method;
    int pos = 0;
    int way = 0;
    int boneval = 0;
    MJ_WIRE(responseGrab, method, pos, way, boneval)
};

struct responseSelf {  // a meld from the own hand
    wire::Text method;
    int pos = 0;
    int way = 0;
    int boneval = 0;
    MJ_WIRE(responseSelf, method, pos, way, boneval)
};

struct showWinUser {  // a win
    wire::Text method;
    int pos = 0;
    int huway = 0;  // 1: a win on the pending discard
    int tingdou = 0;
    MJ_WIRE(showWinUser, method, pos, huway, tingdou)
};

// ---- record lists ----

struct HistoryPeople {
    int index = 0;
    wire::Text nick;
    int sum = 0;
    int hutimes = 0;
    int gangtimes = 0;
    MJ_WIRE(HistoryPeople, index, nick, sum, hutimes, gangtimes)
};

// A circle ("GetCircleHistoryServlet").
struct Histroy_Item {
    wire::Text gamecodesC;  // the circle's game numbers joined by "="
    wire::List<HistoryPeople> resultC;
    wire::Text dateT;
    MJ_WIRE(Histroy_Item, gamecodesC, resultC, dateT)
};

// A player's row of a circle game (its "mouthscore" list): the board row under its own name.
struct HistoryItemMouseScore : BoardInfo {
    MJ_WIRE(HistoryItemMouseScore, id, uid, room, gameno, dir, lin, own, score, mouthscore, nickname, head)
};

// A game of a circle ("GetCircleDetailServlet").
struct HistoryItem2 {
    int id = 0;
    int uid = 0;
    wire::Text room;
    wire::Text gameno;
    int dir = 0;  // seat wind 0..3
    int lin = 0;  // prevailing wind 1..4 (0 shows 东)
    int own = 0;
    int score = 0;
    wire::List<HistoryItemMouseScore> mouthscore;
    MJ_WIRE(HistoryItem2, id, uid, room, gameno, dir, lin, own, score, mouthscore)
};

}  // namespace mj
