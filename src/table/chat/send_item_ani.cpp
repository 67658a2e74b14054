/*
 * Sends a throw as chat words, in the form that PlayerPlayItemAni::ShowAni splits on receipt.
 */
#include "table/chat/send_item_ani.h"

#include <string>

#include "platform/core/log.h"
#include "shared/online_game_info.h"
#include "table/chat/room_chat_manager.h"
#include "table/seats/player_node.h"

namespace mj {

void SendItemAni::SendAniJson(int id) {
    if (!toPlayer) toPlayer = Handle<PlayerNode>(GetComponentInParent<PlayerNode>());
    PlayerNode* seat = toPlayer.get();
    RoomChatManager* chat = RoomChatManager::_instance;
    if (!seat || !chat) {
        Log::Warning("thrown item: no seat or no table chat");
        return;
    }
    // Own pos 0, target pos 2 and id 5 give "/ia0a2a5", from which RoomChatManager::Argument takes
    // "a0a2a5".
    chat->SendChatMessage("/ia" + std::to_string(OnlineGameInfo::pos.load()) + "a" + std::to_string(seat->pos) + "a" +
                          std::to_string(id));
}

}  // namespace mj
