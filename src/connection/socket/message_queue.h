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

#include "platform/core/log.h"

namespace mj {

// Filled on the receive thread, drained on the main thread. The lock is
// re-entrant: a consumer may hold it across a handler that clears this queue.
//
// A bounded queue keeps at most `lines` lines of at most `bytes` bytes in all:
// a line that would pass either drops the oldest lines first (the newest line
// is always kept). The first drop since the queue was last empty is logged once.
class MessageQueue {
public:
    using Lock = std::unique_lock<std::recursive_mutex>;

    // 0: no bound on that count.
    struct Bound {
        std::size_t lines = 0;
        std::size_t bytes = 0;
    };

    MessageQueue() = default;
    MessageQueue(std::string name, Bound bound) : name_(std::move(name)), bound_(bound) {}

    // Holds the queue's lock until the returned lock is released.
    Lock Acquire() const { return Lock(mutex_); }

    void Push(std::string line) {
        bool firstDrop = false;
        {
            Lock lock(mutex_);
            firstDrop = Add(std::move(line));
        }
        if (firstDrop) LogFull();
    }

    // Adds `line` unless `cancelled` is set once the lock is held; false when
    // not added. Never blocks for good: a holder that waits for the caller's
    // thread to end sets `cancelled` first.
    bool PushUnless(std::string line, const std::atomic<bool>& cancelled) {
        bool firstDrop = false;
        {
            Lock lock(mutex_, std::defer_lock);
            while (!lock.try_lock()) {
                if (cancelled.load()) return false;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            if (cancelled.load()) return false;
            firstDrop = Add(std::move(line));
        }
        if (firstDrop) LogFull();
        return true;
    }

    // The oldest line, removed; empty when there is none.
    std::optional<std::string> Pop() {
        Lock lock(mutex_);
        if (lines_.empty()) return std::nullopt;
        std::string line = std::move(lines_.front());
        lines_.pop_front();
        bytes_ -= line.size();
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
        bytes_ = 0;
        overflowed_ = false;
        return n;
    }

    std::size_t Count() const {
        Lock lock(mutex_);
        return lines_.size();
    }
    // The bytes of the lines waiting.
    std::size_t ByteCount() const {
        Lock lock(mutex_);
        return bytes_;
    }
    bool Empty() const { return Count() == 0; }
    Bound bound() const { return bound_; }

private:
    // Appends under the lock, dropping the oldest to stay in the bound; true on
    // the first drop since the queue was last empty.
    bool Add(std::string line) {
        std::size_t dropped = 0;
        while (!lines_.empty() && ((bound_.lines > 0 && lines_.size() >= bound_.lines) ||
                                   (bound_.bytes > 0 && bytes_ + line.size() > bound_.bytes))) {
            bytes_ -= lines_.front().size();
            lines_.pop_front();
            ++dropped;
        }
        bytes_ += line.size();
        lines_.push_back(std::move(line));
        if (dropped == 0 || overflowed_) return false;
        overflowed_ = true;
        return true;
    }

    void LogFull() const {
        std::string limits;
        if (bound_.lines > 0) limits = std::to_string(bound_.lines) + " lines";
        if (bound_.bytes > 0) {
            if (!limits.empty()) limits += " or ";
            limits += std::to_string(bound_.bytes >> 10) + " KiB";
        }
        Log::Warning(name_ + " full (" + limits + "): the oldest lines are dropped until it empties");
    }

    std::string name_;
    Bound bound_;
    mutable std::recursive_mutex mutex_;
    std::deque<std::string> lines_;
    std::size_t bytes_ = 0;
    bool overflowed_ = false;  // lines were dropped since the queue was last empty
};

}  // namespace mj
