// PacketQueue: the request queue that keeps at most one room request of each kind pending until its answer.
#pragma once

#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace mj {

class TestLoom;

// Offered on the main thread, unlocked from the receive thread; every
// operation holds the queue's own lock, the hand-over to the sender included.
class PacketQueue {
public:
    explicit PacketQueue(TestLoom* sc) : theSocketClient_(sc) {}
    PacketQueue(const PacketQueue&) = delete;
    PacketQueue& operator=(const PacketQueue&) = delete;

    // Offers request line `msg` of kind `way` (a method name such as "joinRoom").
    // Dropped while `way` is the current kind; sent at once when nothing is pending.
    void addElem(const std::string& msg, const std::string& way);
    // Sends the oldest queued line, if any, and blocks the queue.
    void sendMessage();
    // The answer of kind `way` arrived: when `way` is current, unblocks and sends the next line.
    void setUnlocked(const std::string& way);
    // An answer that ends whatever is pending (error answers): unblocks, sends the next line, forgets the kind.
    void setUnlocked();
    void SetCurwayEmpty();
    void SetBlockFalse();
    void clear();
    // Logs "baoList:" with each queued line, "curway:" and "blocked:".
    void DebugInfo() const;
    // A closed connection: nothing pending, nothing blocked, no current kind.
    void Reset();

    std::vector<std::string> baoArr() const;
    std::string curway() const;
    bool blocked() const;

private:
    void SendOldest();  // needs mutex_

    mutable std::recursive_mutex mutex_;
    std::deque<std::string> baoArr_;
    std::string curway_;
    bool blocked_ = false;
    TestLoom* theSocketClient_;
};

}  // namespace mj
