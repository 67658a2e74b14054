/*
 * Links the chat lines of the socket to the seats, in both directions. While a manager is live it
 * raises SocketMessageChat::hasReader, and Update pops one line per frame, parses it and hands it
 * to OnReceiveMsg. That finds the speaker's seat, and Marker and Argument decide whether an emoji,
 * a quick phrase, a thrown item or plain text is shown. Outgoing words leave through the TestLoom
 * client.
 */
#include "table/chat/room_chat_manager.h"

#include "connection/socket/queue_holders.h"
#include "connection/records/table_messages.h"
#include "connection/records/table_requests.h"
#include "connection/socket/test_loom.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/text.h"
#include "platform/data/wire.h"
#include "table/base/tile_util.h"
#include "table/chat/player_play_item_ani.h"
#include "table/seats/player_node.h"

namespace mj {

void RoomChatManager::Awake() {
    // A second manager stays idle: Update and OnDestroy also test _instance, so it neither takes
    // lines nor switches the reader off.
    if (_instance) return;
    _instance = this;
    SocketMessageChat::hasReader = true;
}

void RoomChatManager::OnDestroy() {
    if (_instance != this) return;
    _instance = nullptr;
    SocketMessageChat::hasReader = false;
    // Lines left when the table closes are not shown at the next one.
    if (auto q = SocketMessageChat::LiveQueue()) q->Clear();
}

void RoomChatManager::Update() {
    if (_instance != this) return;
    std::shared_ptr<MessageQueue> q = SocketMessageChat::LiveQueue();
    if (!q) return;
    std::optional<std::string> line = q->Pop();
    if (!line) return;
    auto record = wire::Parse<onShowWords>(*line);
    if (!record) {
        Log::Error("chat line not read: " + record.error());
        return;
    }
    // The line is already popped, so a record of another method is dropped here.
    if (record.value().method.value_or("") != "onShowWords") return;
    OnReceiveMsg(record.value().index, record.value().words.value_or(""));
}

void RoomChatManager::SendChatMessage(const std::string& message) {
    TestLoom* loom = TestLoom::_instance;
    if (!loom) {
        Log::Warning("chat: no socket client; not sent");
        return;
    }
    responseTalk request;
    request.words = message;
    loom->SocketSendMessage(wire::Line(request));
}

std::string RoomChatManager::Marker(const std::string& words) {
    // The order of this list decides, not the position in the text: "/q3/e5" gives "/e".
    for (const char* marker : {"/e", "/q", "/i"}) {
        if (words.find(marker) != std::string::npos) return marker;
    }
    return {};
}

std::string RoomChatManager::Argument(const std::string& words, const std::string& marker) {
    std::size_t start = 0;
    while (start <= words.size()) {
        std::size_t at = words.find(marker, start);
        if (at == std::string::npos) at = words.size();
        // For "/q12" the first find hits at 0, so the piece is empty and start moves to 2; the
        // next piece runs to the end and gives "12". A bare "/q" runs past the end and gives an
        // empty result.
        if (at > start) return words.substr(start, at - start);
        start = at + marker.size();
    }
    return {};
}

void RoomChatManager::OnReceiveMsg(int index, const std::string& words) {
    PlayerNode* seat = nullptr;
    for (PlayerNode* node : PlayerNode::SeatsInDisplayOrder()) {
        if (node && node->index == index) {
            seat = node;
            break;
        }
    }
    if (!seat) return;
    const std::string marker = Marker(words);
    if (marker.empty()) {
        if (words.empty()) return;
        // Other players' words are shown as they are typed, never as markup.
        if (GameObject* bubble = seat->quickChat.get()) {
            // Must come before ShowMessageChat, so that the text is already plain when it appears.
            if (Text* text = bubble->GetComponentInChildren<Text>(true)) text->SetSupportRichText(false);
        }
        seat->ShowMessageChat(words);
        return;
    }
    const std::string argument = Argument(words, marker);
    if (argument.empty()) {
        Log::Warning("chat marker " + marker + " without its argument; ignored");
        return;
    }
    if (marker == "/e") {
        seat->ShowEmojiChat(argument);
    } else if (marker == "/q") {
        if (!tiles::ParseInt(argument)) {
            Log::Warning("quick phrase that is not a number; ignored");
            return;
        }
        // Only "/i" is left here; a seat without an item player ignores the throw.
        seat->ShowQuickChat(argument);
    } else if (auto* items = seat->gameObject()->GetComponentInChildren<PlayerPlayItemAni>(true)) {
        items->ShowAni(argument);
    }
}

}  // namespace mj
