// MessageQueue: a first-in-first-out queue of message lines that is its own lock.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace mj {

// Filled on the receive thread, drained on the main thread. The lock is
// re-entrant: a consumer may hold it across a handler that clears this queue.
class MessageQueue {
public:
    using Lock = std::unique_lock<std::recursive_mutex>;

    // Holds the queue's lock until the returned lock is released.
    Lock Acquire() const { return Lock(mutex_); }

    void Push(std::string line) {
        Lock lock(mutex_);
        lines_.push_back(std::move(line));
    }

    // Adds `line` unless `cancelled` is set once the lock is held; false when
    // dropped. Never blocks for good: a holder that waits for the caller's
    // thread to end sets `cancelled` first.
    bool PushUnless(std::string line, const std::atomic<bool>& cancelled) {
        Lock lock(mutex_, std::defer_lock);
        while (!lock.try_lock()) {
            if (cancelled.load()) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (cancelled.load()) return false;
        lines_.push_back(std::move(line));
        return true;
    }

    // What a bounded push did.
    struct Bounded {
        bool pushed = false;
        std::size_t dropped = 0;  // oldest lines dropped to make room
        bool firstDrop = false;   // the first drop since the queue was last emptied
    };

    // As PushUnless, and when `maxLines` lines are waiting the oldest are
    // dropped to make room (0: no bound).
    Bounded PushBoundedUnless(std::string line, std::size_t maxLines, const std::atomic<bool>& cancelled) {
        Lock lock(mutex_, std::defer_lock);
        while (!lock.try_lock()) {
            if (cancelled.load()) return {};
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (cancelled.load()) return {};
        Bounded out;
        while (maxLines > 0 && lines_.size() >= maxLines) {
            lines_.pop_front();
            ++out.dropped;
        }
        if (out.dropped > 0) {
            out.firstDrop = !overflowed_;
            overflowed_ = true;
        }
        lines_.push_back(std::move(line));
        out.pushed = true;
        return out;
    }

    // The oldest line, removed; empty when there is none.
    std::optional<std::string> Pop() {
        Lock lock(mutex_);
        if (lines_.empty()) return std::nullopt;
        std::string line = std::move(lines_.front());
        lines_.pop_front();
        if (lines_.empty()) overflowed_ = false;
        return line;
    }

    // The oldest line, left in place.
    std::optional<std::string> Peek() const {
        Lock lock(mutex_);
        if (lines_.empty()) return std::nullopt;
        return lines_.front();
    }

    // Empties the queue; returns how many lines it held.
    std::size_t Clear() {
        Lock lock(mutex_);
        std::size_t n = lines_.size();
        lines_.clear();
        overflowed_ = false;
        return n;
    }

    std::size_t Count() const {
        Lock lock(mutex_);
        return lines_.size();
    }
    bool Empty() const { return Count() == 0; }

private:
    mutable std::recursive_mutex mutex_;
    std::deque<std::string> lines_;
    bool overflowed_ = false;  // lines were dropped since the queue was last empty
};

}  // namespace mj
