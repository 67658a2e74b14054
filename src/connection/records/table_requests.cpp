/*
 * Builds the two request lines that are put together as text instead of from a record, and checks
 * the request records' member lists at compile time, so a list that fails the check stops the
 * build.
 */
#include "connection/records/table_requests.h"

namespace mj {

// Every record's member list is checked here, used or not.
static_assert(wire::detail::CheckRecords<responeUserOutBone, responseUserGrab, responseUserSelfOp, responseBuyMouth,
                                         responseTalk, responseLocation, responseReady, responseTing, responseDismiss,
                                         responseNoDismiss, responseHeart, finishSendPokers, responseDoubt,
                                         responseGetRoomLocation, startRoomAtOnce, continueRoom,
                                         ResponseReleaseRoom>());

// wire::Quote supplies the quotes around both values, which is why the literals leave them out.
std::string JoinRoomLine(std::string_view roomName, std::string_view password) {
    return R"({"method":"joinRoom","directTo":"main","roomName":)" + wire::Quote(roomName) +
           R"(,"password":)" + wire::Quote(password) + "}\r\n";
}

std::string LeaveRoomLine() { return "{\"method\":\"leaveRoom\",\"directTo\":\"main\"}\r\n"; }

}  // namespace mj
