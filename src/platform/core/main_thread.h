// The main-thread action queue: post from any thread, run in posting order in the next frame.
#pragma once

#include <cstddef>
#include <functional>

namespace mj {

class MainThread {
public:
    using Action = std::function<void()>;

    // Thread-safe. The action runs on the main thread during the next frame.
    static void Post(Action action);
    // Runs every action posted before this call, in posting order; actions
    // posted while they run wait for the next frame. Main thread only.
    static void Drain();
    static std::size_t Pending();
    static void Clear();

    // The thread that constructed the current engine.
    static bool IsMainThread();
    static void SetMainThreadToCurrent();
};

}  // namespace mj
