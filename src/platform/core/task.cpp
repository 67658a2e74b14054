/*
 * Advances coroutines by the wait stored in their promise. Step resumes a task while its wait is
 * satisfied and stops at the first one that isn't; a nested task is reached by recursion through
 * its parent's child handle. An exception that escapes a task is logged, and the task then counts
 * as finished.
 */
#include "platform/core/task.h"

#include <exception>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace mj {

void Task::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("task failed: ") + e.what());
    } catch (...) {
        Log::Error("task failed");
    }
}

namespace detail {
long CurrentFrame() { return Engine::Current() ? Engine::Current()->frameCount() : 0; }
double CurrentTime() { return Engine::Current() ? Engine::Current()->time() : 0; }
}  // namespace detail

bool Task::ChildAwaiter::await_suspend(Handle parent) {
    auto& w = parent.promise().wait;
    w = TaskWait{TaskWait::Kind::Child, detail::CurrentFrame(), 0, {}};
    parent.promise().child = child;
    // Runs the child right away, so it reaches its first unsatisfied wait without losing a frame.
    if (Step(child, false)) {
        w.kind = TaskWait::Kind::None;
        return false;  // finished at once: carry on without suspending
    }
    return true;
}

bool Task::Step(Handle h, bool endOfFrame) {
    while (h && !h.promise().finished) {
        TaskWait& w = h.promise().wait;
        bool ready = false;
        switch (w.kind) {
            case TaskWait::Kind::None:
                ready = true;
                break;
            case TaskWait::Kind::NextFrame:
                // A wait begun in frame 10 is ready from frame 11; without the strict comparison a
                // loop around NextFrame() would spin here.
                ready = !endOfFrame && detail::CurrentFrame() > w.frame;
                break;
            case TaskWait::Kind::EndOfFrame:
                ready = endOfFrame;
                break;
            case TaskWait::Kind::Seconds:
                ready = !endOfFrame && detail::CurrentFrame() > w.frame && detail::CurrentTime() >= w.until;
                break;
            case TaskWait::Kind::Until:
                ready = !endOfFrame && w.predicate && w.predicate();
                break;
            case TaskWait::Kind::Child:
                ready = Step(h.promise().child, endOfFrame);
                // The resumed parent destroys the child through ChildAwaiter, so the handle must
                // not stay behind.
                if (ready) h.promise().child = {};
                break;
        }
        if (!ready) return false;
        // Reset before resuming, since the body's next co_await stores its new wait in this same
        // object.
        w = TaskWait{};
        h.resume();
    }
    return true;
}

}  // namespace mj
