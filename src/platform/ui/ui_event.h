// UiEvent: listener lists of the widgets (click, value changed, end edit), with copy-aware persistent calls.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/log.h"

namespace mj {

// A field whose value is runtime state: a copy of the component starts from
// the default instead of copying it.
template <class T>
struct Transient {
    T value{};
    Transient() = default;
    Transient(const Transient&) {}
    Transient& operator=(const Transient&) { return *this; }
};

namespace detail {
inline std::string EventArgText() { return {}; }
inline std::string EventArgText(bool v) { return v ? "true" : "false"; }
inline std::string EventArgText(const std::string& v) { return v; }
template <class T>
std::string EventArgText(const T& v) {
    if constexpr (requires(std::ostream& o) { o << v; }) {
        std::ostringstream out;
        out << v;
        return out.str();
    } else {
        return {};
    }
}
}  // namespace detail

// Two kinds of listeners:
// - runtime listeners (AddListener): functions, not carried into copies of
//   the widget, removed by RemoveAllListeners;
// - persistent calls (AddPersistentCall): a method registered by name on a
//   component; copies of a template call the copy of that component.
// Listeners run in the order they were added, persistent calls first.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    UiEvent() = default;
    UiEvent(const UiEvent& other) : persistent_(other.persistent_) {}
    UiEvent& operator=(const UiEvent& other) {
        persistent_ = other.persistent_;
        listeners_.clear();
        return *this;
    }

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        listeners_.push_back({nextId_, std::move(listener)});
        return nextId_++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    // Calls `method` on `target` (Component::CallMethod) with `argument`, or,
    // when none is given, with the event's value as text ("true"/"false" for bools).
    void AddPersistentCall(Component* target, std::string method, std::optional<std::string> argument = std::nullopt) {
        persistent_.push_back({Handle<Component>(target), std::move(method), std::move(argument)});
    }
    void RemoveAllPersistentCalls() { persistent_.clear(); }
    int persistentCallCount() const { return static_cast<int>(persistent_.size()); }

    // A listener that throws is logged; the others still run.
    void Invoke(Args... args) const {
        auto calls = persistent_;
        for (auto& call : calls) {
            Component* target = call.target.get();
            if (!target) continue;
            std::string arg = call.argument ? *call.argument : detail::EventArgText(args...);
            try {
                if (!target->CallMethod(call.method, arg)) Log::Warning("no method " + call.method + " on " + target->name());
            } catch (const std::exception& e) {
                Log::Error("listener " + call.method + " failed: " + e.what());
            }
        }
        auto listeners = listeners_;
        for (auto& entry : listeners) {
            try {
                entry.fn(args...);
            } catch (const std::exception& e) {
                Log::Error(std::string("listener failed: ") + e.what());
            }
        }
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    struct PersistentCall {
        Handle<Component> target;
        std::string method;
        std::optional<std::string> argument;
    };
    std::vector<PersistentCall> persistent_;
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

}  // namespace mj
