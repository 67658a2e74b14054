/*
 * Collects actions posted from any thread in one locked queue, which Drain empties and runs on the
 * thread that calls it.
 */
#include "platform/core/main_thread.h"

#include <atomic>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/log.h"

namespace mj {
namespace {

struct Queue {
    std::mutex mutex;
    std::deque<MainThread::Action> actions;
    // Starts as whichever thread first touches the queue, until SetMainThreadToCurrent replaces
    // it.
    std::atomic<std::thread::id> mainThread{std::this_thread::get_id()};
};

Queue& Q() {
    static Queue* q = new Queue();  // outlives late posts from ending threads
    return *q;
}

}  // namespace

void MainThread::Post(Action action) {
    std::lock_guard lock(Q().mutex);
    Q().actions.push_back(std::move(action));
}

void MainThread::Drain() {
    std::deque<Action> batch;
    {
        std::lock_guard lock(Q().mutex);
        // Swapping lets actions run unlocked, so they may Post without deadlock; what they post
        // waits for the next Drain.
        batch.swap(Q().actions);
    }
    for (auto& action : batch) {
        try {
            action();
        } catch (const std::exception& e) {
            Log::Error(std::string("main-thread action failed: ") + e.what());
        }
    }
}

std::size_t MainThread::Pending() {
    std::lock_guard lock(Q().mutex);
    return Q().actions.size();
}

void MainThread::Clear() {
    std::lock_guard lock(Q().mutex);
    Q().actions.clear();
}

bool MainThread::IsMainThread() { return Q().mainThread.load() == std::this_thread::get_id(); }
void MainThread::SetMainThreadToCurrent() { Q().mainThread = std::this_thread::get_id(); }

}  // namespace mj
