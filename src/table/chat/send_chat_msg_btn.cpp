/*
 * Sends the typed text through the live RoomChatManager; the panel stays open when there is
 * nothing to send or no manager.
 */
#include "table/chat/send_chat_msg_btn.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "table/chat/room_chat_manager.h"

namespace mj {

void SendChatMsgBtn::Awake() {
    RegisterMethod("SendMessage", [this] { SendMessage(); });
}

void SendChatMsgBtn::SendMessage() {
    InputField* field = input.get();
    RoomChatManager* chat = RoomChatManager::_instance;
    if (!field || !chat) {
        Log::Error("输入异常文字，出错");
        if (field) field->SetText("");
        return;
    }
    // Only a zero-length text is refused; spaces alone are sent.
    if (field->text().empty()) {
        Log::Error("input值为空");
        return;
    }
    chat->SendChatMessage(field->text());
    field->SetText("");
    if (GameObject* p = panel.get()) p->SetActive(false);
}

}  // namespace mj
