// Synced<T>: a value behind its own lock, for texts shared between the receive thread and the main thread.
#pragma once

#include <mutex>
#include <utility>

namespace mj {

// Every access takes the lock and copies; never holds a reference out of the
// lock. Flags and integers shared across threads use std::atomic instead.
template <class T>
class Synced {
public:
    Synced() = default;
    Synced(T value) : value_(std::move(value)) {}
    Synced(const Synced& other) : value_(other.get()) {}
    Synced& operator=(const Synced& other) {
        if (this != &other) set(other.get());
        return *this;
    }
    Synced& operator=(T value) {
        set(std::move(value));
        return *this;
    }

    T get() const {
        std::lock_guard lock(mutex_);
        return value_;
    }
    operator T() const { return get(); }

    void set(T value) {
        std::lock_guard lock(mutex_);
        value_ = std::move(value);
    }

    // Swaps in `value` and returns the old one, in one step.
    T exchange(T value) {
        std::lock_guard lock(mutex_);
        std::swap(value_, value);
        return value;
    }

    // Read-modify-write under the lock: `f(T&)`. `f` must not touch this object.
    template <class F>
    void update(F&& f) {
        std::lock_guard lock(mutex_);
        std::forward<F>(f)(value_);
    }

    bool empty() const
        requires requires(const T& t) { t.empty(); }
    {
        std::lock_guard lock(mutex_);
        return value_.empty();
    }

    friend bool operator==(const Synced& a, const T& b) { return a.get() == b; }

private:
    mutable std::mutex mutex_;
    T value_{};
};

}  // namespace mj
