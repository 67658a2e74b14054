#include "connection/records/login_records.h"

namespace mj {

// Every record's member list is checked here, used or not.
static_assert(wire::detail::CheckRecords<SendLogin, WeiXinInfo, responseWeixinLogin, createRoom, getRoomInfo,
                                         ResponseAgentUser, joinRoomByCode, regetCard, OnLogin, OtherItem, OnReLogin,
                                         onWeixinLogined, onOtherLogin, onJoinRoomOtherUser, onCreateRoom,
                                         onRegetCard, showNotice>());

}  // namespace mj
