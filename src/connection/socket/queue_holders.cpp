/*
 * Takes at most one voice line per frame from the queue and passes it to the table through a hook.
 */
#include "connection/socket/queue_holders.h"

#include "connection/socket/hooks.h"
#include "connection/records/table_messages.h"
#include "platform/core/log.h"
#include "platform/data/wire.h"

namespace mj {

void SocketAudioChatQueue::Update() {
    if (messageQueue->Empty()) return;
    // Held until Update returns, hook call included; the queue's lock is re-entrant, so Pop can
    // take it again.
    auto lock = messageQueue->Acquire();
    if (locked) return;  // the line waits for a later frame
    std::optional<std::string> line = messageQueue->Pop();
    if (!line) return;

    auto tree = wire::ParseTree(*line);
    if (!tree) {
        Log::Warning("voice line dropped: " + tree.error());
        return;
    }
    if (wire::Method(tree.value()) != "PlayerTalk") return;
    auto talk = wire::Parse<PlayerTalk>(tree.value());
    if (!talk) {
        Log::Warning("voice line dropped: " + talk.error());
        return;
    }
    // A missing `val` is passed as an empty string. An uninstalled hook returns 0, so that case
    // also reaches the log below.
    int seats = ConnectionHooks::tableSeatTalk(talk.value().uid, talk.value().val.value_or(""));
    if (seats == 0) Log::Info("voice line dropped: no seat of uid " + std::to_string(talk.value().uid));
}

}  // namespace mj
