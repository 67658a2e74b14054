// Queue holders of the network root: the table, voice, chat and room-list queues, each drained on the main thread.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "connection/socket/message_queue.h"
#include "platform/core/component.h"

namespace mj {

// Bounds of the queues whose lines are small and read as they come: as many
// lines as the table queue holds before the table reconnects.
inline constexpr MessageQueue::Bound kSmallQueueBound{36, std::size_t{4} << 20};

// A component that owns one message queue, bounded by `Self::kBound` and named
// `Self::kQueueName` in its log. The first holder of a class that wakes claims
// `_instance` (main thread); the receive thread reaches the live holder's queue
// through LiveQueue(), which stays valid after the holder is gone.
template <class Self>
class QueueHolder : public Component {
public:
    inline static Self* _instance = nullptr;

    QueueHolder() = default;
    // A copy gets a queue of its own.
    QueueHolder(const QueueHolder& other) : Component(other) {}

    std::shared_ptr<MessageQueue> messageQueue = std::make_shared<MessageQueue>(Self::kQueueName, Self::kBound);

    // The queue of the holder that owns `_instance`; null when none is awake. Any thread.
    static std::shared_ptr<MessageQueue> LiveQueue() {
        std::lock_guard lock(slotMutex_);
        return slot_;
    }

    void Awake() override {
        if (_instance) return;
        _instance = static_cast<Self*>(this);
        std::lock_guard lock(slotMutex_);
        slot_ = messageQueue;
    }

    void OnDestroy() override {
        if (_instance != this) return;
        _instance = nullptr;
        std::lock_guard lock(slotMutex_);
        slot_.reset();
    }

private:
    inline static std::mutex slotMutex_;
    inline static std::shared_ptr<MessageQueue> slot_;
};

// The table queue: table messages, drained one per frame by the table controller.
// Only the table drains it, so in the lobby it keeps what comes before the table
// opens (the join and the deal arrive before the scene) and nothing without end.
class SocketMessageUI : public QueueHolder<SocketMessageUI> {
public:
    static constexpr const char* kQueueName = "SocketMessageUI";
    // Well above the table's 36-line backlog, which must still be reached with
    // lines as long as the framer passes (1 MiB each).
    static constexpr MessageQueue::Bound kBound{512, std::size_t{64} << 20};
};

// Lines of the older room-list lobby ("onRoomAdd", "onRoomDelete"); nothing fills it.
// Its list takes every line at once and keeps every room, so the bound holds
// a room list's worth of these short lines.
class SocketMessagePersonalRoom : public QueueHolder<SocketMessagePersonalRoom> {
public:
    static constexpr const char* kQueueName = "SocketMessagePersonalRoom";
    static constexpr MessageQueue::Bound kBound{4096, std::size_t{4} << 20};
};

// The chat queue: "onShowWords" lines, drained one per frame by the table chat.
// Lines arriving while no table chat reads the queue are dropped, so chat heard
// in the lobby neither piles up nor replays at the next table.
class SocketMessageChat : public QueueHolder<SocketMessageChat> {
public:
    static constexpr const char* kQueueName = "SocketMessageChat";
    static constexpr MessageQueue::Bound kBound = kSmallQueueBound;
    // Set by the table chat while it is live (main thread); read by the dispatch (receive thread).
    inline static std::atomic<bool> hasReader{false};
};

// The voice queue: "PlayerTalk" lines, handed one per frame to the speaker's seat.
class SocketAudioChatQueue : public QueueHolder<SocketAudioChatQueue> {
public:
    static constexpr const char* kQueueName = "SocketAudioChatQueue";
    static constexpr MessageQueue::Bound kBound = kSmallQueueBound;
    // True while a voice message plays; set and cleared by the seat's playback. Main thread.
    inline static bool locked = false;

    // Takes one line unless `locked`, and hands it to the seats of its speaker.
    void Update() override;
};

}  // namespace mj
