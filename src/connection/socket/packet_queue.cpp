/*
 * Sends queued request lines one at a time. SendOldest sets blocked_ as it hands a line over, and
 * an answer reported through setUnlocked clears it and sends the next. curway_ holds only the kind
 * accepted last, not the kind of every waiting line.
 */
#include "connection/socket/packet_queue.h"

#include "connection/socket/test_loom.h"
#include "platform/core/log.h"

namespace mj {

void PacketQueue::addElem(const std::string& msg, const std::string& way) {
    std::lock_guard lock(mutex_);
    if (curway_ == way) return;
    baoArr_.push_back(msg);
    curway_ = way;
    // On an idle queue the new line goes out here and leaves the queue empty but blocked; a second
    // line of another kind then waits.
    if (baoArr_.size() == 1 && !blocked_) SendOldest();
}

void PacketQueue::sendMessage() {
    std::lock_guard lock(mutex_);
    SendOldest();
}

void PacketQueue::SendOldest() {
    // Return before blocking: with nothing sent, no answer would come to unblock the queue.
    if (baoArr_.empty()) return;
    blocked_ = true;
    std::string line = std::move(baoArr_.front());
    baoArr_.pop_front();
    // Runs with mutex_ held. The mutex is recursive, so this thread may re-enter the queue from
    // the call, and the state is already updated by then.
    if (theSocketClient_) theSocketClient_->SocketSendMessage(std::move(line));
}

void PacketQueue::setUnlocked(const std::string& way) {
    std::lock_guard lock(mutex_);
    if (curway_ != way) return;
    blocked_ = false;
    SendOldest();
}

void PacketQueue::setUnlocked() {
    std::lock_guard lock(mutex_);
    blocked_ = false;
    SendOldest();
    curway_.clear();
}

void PacketQueue::SetCurwayEmpty() {
    std::lock_guard lock(mutex_);
    curway_.clear();
}

void PacketQueue::SetBlockFalse() {
    std::lock_guard lock(mutex_);
    blocked_ = false;
}

// Unlike Reset, keeps curway_ and blocked_.
void PacketQueue::clear() {
    std::lock_guard lock(mutex_);
    baoArr_.clear();
}

void PacketQueue::Reset() {
    std::lock_guard lock(mutex_);
    baoArr_.clear();
    curway_.clear();
    blocked_ = false;
}

void PacketQueue::DebugInfo() const {
    std::lock_guard lock(mutex_);
    for (const auto& line : baoArr_) Log::Info("baoList:" + RedactForLog(line));
    Log::Info("curway:" + curway_);
    Log::Info(std::string("blocked:") + (blocked_ ? "True" : "False"));
}

std::vector<std::string> PacketQueue::baoArr() const {
    std::lock_guard lock(mutex_);
    return {baoArr_.begin(), baoArr_.end()};
}

std::string PacketQueue::curway() const {
    std::lock_guard lock(mutex_);
    return curway_;
}

bool PacketQueue::blocked() const {
    std::lock_guard lock(mutex_);
    return blocked_;
}

}  // namespace mj
