#include "connection/table_messages.h"

namespace mj {
namespace {

// Every record's member list is checked here, used or not.
template <class... R>
constexpr bool Checked() {
    (wire::detail::CheckRecord<R>(), ...);
    return true;
}
static_assert(Checked<ShowUserOutBone, ShowUserFetchCanOper, ShowUserGrabCanOper, ShowUserPG, ShowUserCanTing,
                      ShowUserTing, ShowUserHu, PlayersItem, OnStartProcess, OnStartGame, OnShowTime, onShowReady,
                      onShowDismiss, onShowBuy, OnUserJoin, onUserLeave, onRoomJoinItem, OnRoomJoin, JoinOtherItem,
                      onReJoinRoom, InfoItem, onGetRoomLocation, ResultItem, ScoreItem, OnGameEnd, PlayerTalk,
                      onShowWords, onContinueGameError, doubtTheGame, onContinueGame, onRoomCircleEnd,
                      ReadyOutBone>());

}  // namespace
}  // namespace mj
