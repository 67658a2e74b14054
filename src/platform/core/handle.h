// Weak references between scene objects and components: empty once the target is destroyed.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace mj {

// Base of everything the engine owns and a handle may point at.
class EngineObject : public std::enable_shared_from_this<EngineObject> {
public:
    virtual ~EngineObject() = default;
    bool IsDestroyed() const { return destroyed_; }

protected:
    EngineObject() = default;
    EngineObject(const EngineObject&) : std::enable_shared_from_this<EngineObject>() {}
    EngineObject& operator=(const EngineObject&) { return *this; }

private:
    friend class Engine;
    friend class GameObject;
    bool destroyed_ = false;
};

namespace detail {

// While a template is being copied, handles copied along with it are collected
// here and pointed at the copies of their targets afterwards.
struct CloneFixups {
    std::vector<std::function<void()>> fixups;
    std::function<std::shared_ptr<EngineObject>(const EngineObject*)> lookup;
};
CloneFixups*& ActiveCloneFixups();

}  // namespace detail

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {
        if (target) ptr_ = std::static_pointer_cast<T>(target->shared_from_this());
    }
    Handle(const std::shared_ptr<T>& target) : ptr_(target) {}
    Handle(const Handle& other) : ptr_(other.ptr_) { RegisterFixup(); }
    Handle& operator=(const Handle& other) {
        ptr_ = other.ptr_;
        return *this;
    }
    Handle(Handle&&) noexcept = default;
    Handle& operator=(Handle&&) noexcept = default;

    // The target, or null once it is destroyed.
    T* get() const {
        auto locked = ptr_.lock();
        if (!locked || static_cast<const EngineObject*>(locked.get())->IsDestroyed()) return nullptr;
        return locked.get();
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { ptr_.reset(); }

private:
    void RegisterFixup() {
        detail::CloneFixups* fx = detail::ActiveCloneFixups();
        if (!fx) return;
        auto target = ptr_.lock();
        if (!target) return;
        const EngineObject* old = target.get();
        fx->fixups.push_back([this, old, fx] {
            if (auto copy = fx->lookup(old)) {
                if (auto typed = std::dynamic_pointer_cast<T>(copy)) ptr_ = typed;
            }
        });
    }

    std::weak_ptr<T> ptr_;
};

}  // namespace mj
