/*
 * Lets preset buttons, bound by method name, send their words through the live RoomChatManager.
 */
#include "table/chat/send_chat_message.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "table/chat/room_chat_manager.h"

namespace mj {

void SendChatMessage::Awake() {
    RegisterMethod("SendChatMsg", [this](const std::string& msg) { SendChatMsg(msg); });
}

void SendChatMessage::SendChatMsg(const std::string& msg) {
    if (RoomChatManager* chat = RoomChatManager::_instance) {
        chat->SendChatMessage(msg);
    } else {
        Log::Warning("chat: no table chat");
    }
    // Runs on both paths, so the panel closes even when nothing could be sent.
    if (GameObject* panel = chatPanel.get()) panel->SetActive(false);
}

}  // namespace mj
