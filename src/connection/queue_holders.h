// Queue holders of the network root: the table, voice, chat and room-list queues, each drained on the main thread.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "connection/message_queue.h"
#include "platform/component.h"

namespace mj {

// A component that owns one message queue. The first holder of a class that
// wakes claims `_instance` (main thread); the receive thread reaches the live
// holder's queue through LiveQueue(), which stays valid after the holder is gone.
template <class Self>
class QueueHolder : public Component {
public:
    inline static Self* _instance = nullptr;

    QueueHolder() = default;
    // A copy gets a queue of its own.
    QueueHolder(const QueueHolder& other) : Component(other) {}

    std::shared_ptr<MessageQueue> messageQueue = std::make_shared<MessageQueue>();
    // Lines the dispatch keeps waiting; beyond them the oldest go (0: no bound).
    static constexpr std::size_t kMaxLines = 0;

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
class SocketMessageUI : public QueueHolder<SocketMessageUI> {};

// Lines of the older room-list lobby ("onRoomAdd", "onRoomDelete"); nothing fills it.
class SocketMessagePersonalRoom : public QueueHolder<SocketMessagePersonalRoom> {};

// The chat queue: "onShowWords" lines, drained one per frame by the table chat.
// Lines arriving while no table chat reads the queue are dropped, so chat heard
// in the lobby neither piles up nor replays at the next table.
class SocketMessageChat : public QueueHolder<SocketMessageChat> {
public:
    // As many lines as the table queue holds before it reconnects.
    static constexpr std::size_t kMaxLines = 36;
    // Set by the table chat while it is live (main thread); read by the dispatch (receive thread).
    inline static std::atomic<bool> hasReader{false};
};

// The voice queue: "PlayerTalk" lines, handed one per frame to the speaker's seat.
class SocketAudioChatQueue : public QueueHolder<SocketAudioChatQueue> {
public:
    // As many lines as the table queue holds before it reconnects.
    static constexpr std::size_t kMaxLines = 36;
    // True while a voice message plays; set and cleared by the seat's playback. Main thread.
    inline static bool locked = false;

    // Takes one line unless `locked`, and hands it to the seats of its speaker.
    void Update() override;
};

}  // namespace mj
