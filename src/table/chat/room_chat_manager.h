// RoomChatManager: the table chat: sends chat words and shows each received "onShowWords" at the speaker's seat.
//
// Words are an emoji ("/e" id), a quick phrase ("/q" n), a thrown item
// ("/i" "a" from "a" to "a" item) or a typed text; the first marker found
// anywhere in the words decides. The receive thread queues the lines into the
// network root's chat queue (SocketMessageChat) only while a chat manager is
// live; this manager takes one line per frame.
#pragma once

#include <memory>
#include <string>

#include "connection/socket/message_queue.h"
#include "platform/core/component.h"

namespace mj {

class PlayerNode;

class RoomChatManager : public Component {
public:
    inline static RoomChatManager* _instance = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Sends "responseTalk" with `message` as its words.
    void SendChatMessage(const std::string& message);
    // Shows one chat record at the seat of player `index`.
    void OnReceiveMsg(int index, const std::string& words);

    // The marker of `words` ("/e", "/q" or "/i", first found in that order), or empty.
    static std::string Marker(const std::string& words);
    // The first non-empty piece of `words` split at `marker`; empty when none.
    static std::string Argument(const std::string& words, const std::string& marker);

private:
    std::shared_ptr<MessageQueue> queue_;
};

}  // namespace mj
