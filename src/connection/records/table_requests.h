// Requests the table and the room send to the server, one record per request, plus the hand-built join and leave lines.
//
// A record is created with its "method" (and "directTo" where the server wants it)
// already set; the sender fills the rest and sends wire::Line(record).
#pragma once

#include <string>
#include <string_view>

#include "platform/data/wire.h"

namespace mj {

// Discards a tile from the own hand (the class name lacks an "s", the method does not).
struct responeUserOutBone {
    int boneVal = 0;  // code of the discarded tile
    wire::Text method = "responseUserOutBone";
    wire::Text directTo = "main";
    MJ_WIRE(responeUserOutBone, boneVal, method, directTo)
};

// Answers a claim offer on another seat's discard.
struct responseUserGrab {
    int way = 0;      // 0 pass, 1 win, 2 kong, 3 pung
    int boneval = 0;  // always 0
    wire::Text method = "responseUserGrab";
    wire::Text directTo = "main";
    MJ_WIRE(responseUserGrab, way, boneval, method, directTo)
};

// Answers the options on the own draw; "boneval" goes last.
struct responseUserSelfOp {
    int way = 0;  // 0 pass, 1 win by self-draw, 2 concealed kong
    wire::Text method = "responseUserSelfOp";
    wire::Text directTo = "main";
    int boneval = 0;  // tile of the concealed kong; 0 for win and pass
    MJ_WIRE(responseUserSelfOp, way, method, directTo, boneval)
};

// Sends the buy-mouth choices.
struct responseBuyMouth {
    wire::Text mouths;  // ten "k=value" entries joined by ";"
    wire::Text method = "responseBuyMouth";
    wire::Text directTo = "main";
    MJ_WIRE(responseBuyMouth, mouths, method, directTo)
};

// Says something at the table: a chat text, an emoji, a quick phrase or a thrown item.
struct responseTalk {
    wire::Text method = "responseTalk";
    wire::Text directTo = "main";
    wire::Text words;
    MJ_WIRE(responseTalk, method, directTo, words)
};

// Reports the player's location.
struct responseLocation {
    wire::Text method = "responseLocation";
    wire::Text directTo = "main";
    wire::Text address = "address";  // place description, or empty
    wire::Text points = "points";    // latitude "=" longitude
    MJ_WIRE(responseLocation, method, directTo, address, points)
};

// The player is ready for the next hand.
struct responseReady {
    wire::Text method = "responseReady";
    wire::Text directTo = "main";
    MJ_WIRE(responseReady, method, directTo)
};

// Declares a ready hand (听).
struct responseTing {
    wire::Text method = "responseTing";
    wire::Text directTo = "main";
    MJ_WIRE(responseTing, method, directTo)
};

// Leaves the room, or asks to dismiss it.
struct responseDismiss {
    wire::Text method = "responseDismiss";
    wire::Text directTo = "main";
    MJ_WIRE(responseDismiss, method, directTo)
};

// Refuses a dismissal.
struct responseNoDismiss {
    wire::Text method = "responseNoDismiss";
    wire::Text directTo = "main";
    MJ_WIRE(responseNoDismiss, method, directTo)
};

// Heartbeat.
struct responseHeart {
    wire::Text method = "responseHeart";
    wire::Text directTo = "main";
    MJ_WIRE(responseHeart, method, directTo)
};

// The deal animation has ended.
struct finishSendPokers {
    wire::Text method = "finishSendPokers";
    wire::Text directTo = "main";
    MJ_WIRE(finishSendPokers, method, directTo)
};

// Reports suspected cheating in this hand.
struct responseDoubt {
    wire::Text method = "responseDoubt";
    MJ_WIRE(responseDoubt, method)
};

// Asks for every seat's location (answered by "onGetRoomLocation").
struct responseGetRoomLocation {
    wire::Text method = "responseGetRoomLocation";
    MJ_WIRE(responseGetRoomLocation, method)
};

// Starts the room before it is full (answered by "onStartRoomAtOnce").
struct startRoomAtOnce {
    wire::Text method = "startRoomAtOnce";
    MJ_WIRE(startRoomAtOnce, method)
};

// Continues the room for another circle.
struct continueRoom {
    wire::Text method = "continueRoom";
    int payway = 0;  // pay option chosen for the next circle
    MJ_WIRE(continueRoom, method, payway)
};

// Releases or clears an agent's room.
struct ResponseReleaseRoom {
    wire::Text name;  // room name
    wire::Text method = "responseReleaseRoom";
    int w = 0;  // 0 release, 1 clear
    MJ_WIRE(ResponseReleaseRoom, name, method, w)
};

// The "joinRoom" request with its "\r\n".
std::string JoinRoomLine(std::string_view roomName, std::string_view password);

// The "leaveRoom" request with its "\r\n".
std::string LeaveRoomLine();

}  // namespace mj
