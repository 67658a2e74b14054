/*
 * Connects a component to the frame loop: switching it on and off, calling its methods by name,
 * and starting tasks and timed calls. Tasks and timers live in the engine under this component's
 * identity, so these methods mostly check a condition and forward. Starting work uses
 * Engine::Get(), which aborts without an engine, while stopping and querying use Engine::Current()
 * and do nothing when there is none.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace mj {

const std::string& Component::name() const {
    // The result is a reference, so a component without an owner needs a string that outlives the
    // call.
    static const std::string empty;
    return owner_ ? owner_->name() : empty;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && !IsDestroyed() && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is stored even when no hook may run yet; Engine::WakeComponent reads it later and
    // then calls OnEnable.
    if (!owner_ || IsDestroyed() || !awoken_ || !owner_->activeInHierarchy()) return;
    if (enabled && !enableCalled_) {
        // Set before the hook runs, so an OnEnable that calls SetEnabled(false) gets its matching
        // OnDisable at once.
        enableCalled_ = true;
        OnEnable();
    } else if (!enabled && enableCalled_) {
        enableCalled_ = false;
        OnDisable();
    }
}

TaskId Component::StartCoroutine(Task task) {
    if (IsDestroyed() || !owner_ || !owner_->activeInHierarchy()) {
        Log::Warning("a task cannot start on an inactive or destroyed object: " + name());
        return {};
    }
    return Engine::Get().StartTask(this, std::move(task));
}

void Component::StopCoroutine(TaskId id) {
    if (Engine* e = Engine::Current()) e->StopTask(this, id);
}

void Component::StopAllCoroutines() {
    if (Engine* e = Engine::Current()) e->KillTasksOf(this);
}

void Component::RegisterMethod(const std::string& name, Method method) { methods_[name] = std::move(method); }

void Component::RegisterMethod(const std::string& name, std::function<void()> method) {
    // Both overloads share one map, so the argument is dropped here and a later registration of
    // the name replaces an earlier one.
    methods_[name] = [m = std::move(method)](const std::string&) { m(); };
}

bool Component::HasMethod(const std::string& name) const { return methods_.count(name) > 0; }

bool Component::CallMethod(const std::string& name, const std::string& argument) {
    auto it = methods_.find(name);
    if (it == methods_.end()) return false;
    Method m = it->second;  // the method may re-register itself
    m(argument);
    return true;
}

void Component::Invoke(const std::string& name, float delaySeconds) {
    // The name is looked up when the call is due, so the method may be registered after this.
    Invoke(name, delaySeconds, [this, name] {
        if (!CallMethod(name)) Log::Warning("timed call of an unknown method: " + name);
    });
}

void Component::Invoke(const std::string& name, float delaySeconds, std::function<void()> fn) {
    Engine& e = Engine::Get();
    e.AddTimedCall({std::static_pointer_cast<Component>(shared_from_this()), name, e.time() + delaySeconds, -1,
                    std::move(fn)});
}

void Component::InvokeRepeating(const std::string& name, float delaySeconds, float repeatSeconds) {
    Engine& e = Engine::Get();
    // A negative repeat means "once" to the engine, so an interval of zero or less becomes 0.0001
    // seconds, which in practice fires once a frame.
    e.AddTimedCall({std::static_pointer_cast<Component>(shared_from_this()), name, e.time() + delaySeconds,
                    repeatSeconds > 0 ? repeatSeconds : 0.0001, [this, name] {
                        if (!CallMethod(name)) Log::Warning("timed call of an unknown method: " + name);
                    }});
}

void Component::CancelInvoke(const std::string& name) {
    if (Engine* e = Engine::Current()) e->CancelTimedCalls(this, &name);
}

void Component::CancelInvoke() {
    if (Engine* e = Engine::Current()) e->CancelTimedCalls(this, nullptr);
}

bool Component::IsInvoking(const std::string& name) const {
    Engine* e = Engine::Current();
    return e && e->HasTimedCall(this, name);
}

}  // namespace mj
