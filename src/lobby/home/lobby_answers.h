// Lobby servlet answers: the row records of the agent and club servlets and the reader of their JSON arrays.
#pragma once

#include <string_view>
#include <vector>

#include "connection/records/table_messages.h"
#include "platform/core/result.h"
#include "platform/data/wire.h"

namespace mj {

// A room ("GetMyRoomsServlet", "GetAARoomServlet").
struct JsonRoomItem {
    wire::Text name;   // sent back as "roomName" / "name" of the room requests
    int roomcode = 0;
    int maxusers = 0;  // seats
    int caotype = 0;
    int playway = 0;
    int payway = 0;    // 1, 2 or 4
    int roomway = 0;   // rule set 0-6
    int playnum = 0;   // players in the room now
    int playing = 0;
    int waiting = 0;
    int loc = 0;       // 1 no location, 2 location required
    int status = 0;    // 0 not playing, anything else playing
    MJ_WIRE(JsonRoomItem, name, roomcode, maxusers, caotype, playway, payway, roomway, playnum, playing, waiting, loc,
            status)
};

// A player in a room ("GetRoomPlayersServlet"): the room's player item of "onReJoinRoom"
// under its own name; "head" is the head picture URL.
struct JsonRoomDetail : JoinOtherItem {
    MJ_WIRE(JsonRoomDetail, uid, isready, index, pos, doubletype, username, head, credit, isowner, sum)
};

// A member of an agent ("GetMyUsersServlet").
struct JsonUser {
    int uid = 0;
    wire::Text name;
    wire::Text head;
    int sex = 0;
    int online = 0;  // 0 offline
    int cards = 0;   // room cards
    MJ_WIRE(JsonUser, uid, name, head, sex, online, cards)
};

// One player's line of a battle report.
struct JsonZhanKuangResultItem {
    int index = 0;
    wire::Text nick;
    int sum = 0;  // score
    int hutimes = 0;
    int gangtimes = 0;
    MJ_WIRE(JsonZhanKuangResultItem, index, nick, sum, hutimes, gangtimes)
};

// A battle report: one room with its players' results ("GetDkRoomResultServlet").
struct JsonZhanKuang {
    int id = 0;
    int uid = 0;
    wire::Text name;        // room name
    wire::Text code;
    wire::Text startTimeT;  // shown as sent
    int type = 0;
    wire::Text info;
    int playnumber = 0;
    wire::List<JsonZhanKuangResultItem> result;  // in the order sent; null when absent
    MJ_WIRE(JsonZhanKuang, id, uid, name, code, startTimeT, type, info, playnumber, result)
};

// A member in the agent's ranking, best first ("GetRankServlet", "way" 1).
struct JsonRank {
    int sum = 0;
    int uid = 0;
    wire::Text name;
    wire::Text head;
    MJ_WIRE(JsonRank, sum, uid, name, head)
};

// Reads a servlet body that is a JSON array of `Row` objects. Members are
// matched by name; keys the record does not declare are skipped, missing
// ones keep their defaults and null leaves a member at its default. A body
// that is not an array of objects, or a member of the wrong JSON type, is an
// error naming the element.
template <class Row>
Result<std::vector<Row>> ReadServletRows(std::string_view body);

extern template Result<std::vector<JsonRoomItem>> ReadServletRows<JsonRoomItem>(std::string_view);
extern template Result<std::vector<JsonRoomDetail>> ReadServletRows<JsonRoomDetail>(std::string_view);
extern template Result<std::vector<JsonUser>> ReadServletRows<JsonUser>(std::string_view);
extern template Result<std::vector<JsonZhanKuang>> ReadServletRows<JsonZhanKuang>(std::string_view);
extern template Result<std::vector<JsonRank>> ReadServletRows<JsonRank>(std::string_view);

// A battle report is listed only when it holds at least one result entry.
inline bool HasResults(const JsonZhanKuang& report) { return report.result && !report.result->empty(); }

}  // namespace mj
