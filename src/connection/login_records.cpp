#include "connection/login_records.h"

namespace mj {
namespace {

// Every record's member list is checked here, used or not.
template <class... R>
constexpr bool Checked() {
    (wire::detail::CheckRecord<R>(), ...);
    return true;
}
static_assert(Checked<SendLogin, WeiXinInfo, responseWeixinLogin, createRoom, getRoomInfo, ResponseAgentUser,
                      joinRoomByCode, regetCard, OnLogin, OtherItem, OnReLogin, onWeixinLogined, onOtherLogin,
                      onJoinRoomOtherUser, onCreateRoom, onRegetCard, showNotice>());

}  // namespace
}  // namespace mj
