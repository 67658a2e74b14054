#include "connection/records/table_messages.h"

namespace mj {

// Every record's member list is checked here, used or not.
static_assert(wire::detail::CheckRecords<ShowUserOutBone, ShowUserFetchCanOper, ShowUserGrabCanOper, ShowUserPG,
                                         ShowUserCanTing, ShowUserTing, ShowUserHu, PlayersItem, OnStartProcess,
                                         OnStartGame, OnShowTime, onShowReady, onShowDismiss, onShowBuy, OnUserJoin,
                                         onUserLeave, onRoomJoinItem, OnRoomJoin, JoinOtherItem, onReJoinRoom,
                                         InfoItem, onGetRoomLocation, ResultItem, ScoreItem, OnGameEnd, PlayerTalk,
                                         onShowWords, onContinueGameError, doubtTheGame, onContinueGame,
                                         onRoomCircleEnd, ReadyOutBone>());

}  // namespace mj
