// Task: a resumable task (C++20 coroutine) stepped once per frame on the main thread.
//
//   Task Fetch() {
//       co_await WaitForSeconds(1.0f);
//       co_await WaitUntil([&] { return request->done(); });
//       co_await NextFrame();
//   }
//   StartCoroutine(Fetch());
#pragma once

#include <coroutine>
#include <functional>
#include <utility>

namespace mj {

// What a suspended task waits for.
struct TaskWait {
    enum class Kind {
        None,        // not waiting (runnable)
        NextFrame,   // the next frame's task pass
        EndOfFrame,  // the end of the current frame
        Seconds,     // game time reaching `until`
        Until,       // a predicate turning true (checked once per frame)
        Child,       // a nested task finishing
    };
    Kind kind = Kind::None;
    long frame = 0;      // frame in which the wait began
    double until = 0;    // for Seconds
    std::function<bool()> predicate;
};

class Task {
public:
    struct promise_type {
        TaskWait wait;
        std::coroutine_handle<promise_type> child;
        bool finished = false;

        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            finished = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : h_(h) {}
    Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.promise().finished; }
    Handle release() { return std::exchange(h_, {}); }

    // Runs the task until it suspends on a wait that is not yet satisfied, or
    // finishes. Returns true when it has finished.
    static bool Step(Handle h, bool endOfFrame);

    // Awaiting a task runs it as a nested step of the awaiting one.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.promise().finished; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
        ~ChildAwaiter() {
            if (child) child.destroy();
        }
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{release()}; }

private:
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

namespace detail {
long CurrentFrame();
double CurrentTime();

struct WaitAwaiter {
    TaskWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) {
        h.promise().wait = std::move(wait);
        h.promise().wait.frame = CurrentFrame();
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter NextFrame() { return {TaskWait{TaskWait::Kind::NextFrame, 0, 0, {}}}; }
inline detail::WaitAwaiter EndOfFrame() { return {TaskWait{TaskWait::Kind::EndOfFrame, 0, 0, {}}}; }
inline detail::WaitAwaiter WaitForSeconds(double seconds) {
    return {TaskWait{TaskWait::Kind::Seconds, 0, detail::CurrentTime() + seconds, {}}};
}
inline detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return {TaskWait{TaskWait::Kind::Until, 0, 0, std::move(predicate)}};
}

}  // namespace mj
